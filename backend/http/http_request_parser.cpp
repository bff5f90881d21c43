/*
 * Turns a growing byte buffer into requests in two stages, head and then body, with m_inBody
 * recording the stage between calls. next() cuts the head off the buffer, parses it line by line
 * and lets checkFraming() fix the body length before waiting for that many bytes. After Complete,
 * the caller must take the request before calling next() again, because the next head overwrites
 * it. A failure is final: the flag set by fail() makes every later next() return Failed.
 */
#include "http/http_request_parser.h"

namespace qel::backend {

namespace {

bool isTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return QByteArray("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(const QByteArray& text) {
    if (text.isEmpty())
        return false;
    for (char c : text)
        if (!isTokenChar(c))
            return false;
    return true;
}

bool isDigits(const QByteArray& text) {
    if (text.isEmpty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool hasControlCharacters(const QByteArray& text) {
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Compared as unsigned, since bytes from 0x80 up would be negative in a signed char and
        // count as control characters. Tab is let through.
        if ((u < 0x20 && c != '\t') || u == 0x7f)
            return true;
    }
    return false;
}

} // namespace

HttpRequestParser::Status HttpRequestParser::next() {
    if (m_failed)
        return Status::Failed;

    if (!m_inBody) {
        // Empty lines before a request line are allowed and ignored.
        while (m_buffer.startsWith("\r\n"))
            m_buffer.remove(0, 2);
        const qsizetype end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            if (m_buffer.size() > m_limits.maxHeaderBytes)
                return fail(431, "Request header fields too large.");
            return Status::NeedMore;
        }
        // A whole head can arrive in one piece, so the limit is checked here too. The blank line
        // counts: with a limit of 16384, end may be at most 16380.
        if (end + 4 > m_limits.maxHeaderBytes)
            return fail(431, "Request header fields too large.");
        m_request = HttpRequest{};
        const bool headOk = parseHead(m_buffer.left(end));
        m_buffer.remove(0, end + 4);
        if (!headOk || !checkFraming())
            return Status::Failed;
        m_inBody = true;
    }

    // The buffer now starts at the body. With length 0 this passes at once, so a request without a
    // body completes in the same call as its head.
    if (m_buffer.size() < m_bodyLength)
        return Status::NeedMore;
    m_request.body = m_buffer.left(m_bodyLength);
    // Bytes past the body belong to the next request and stay buffered for the next call.
    m_buffer.remove(0, m_bodyLength);
    m_inBody = false;
    m_continuePending = false;
    return Status::Complete;
}

HttpRequest HttpRequestParser::takeRequest() {
    return std::move(m_request);
}

bool HttpRequestParser::takeContinueRequest() {
    // When the whole body is already buffered, the client did not wait, so no interim answer is
    // due.
    if (!m_continuePending || !m_inBody || m_buffer.size() >= m_bodyLength)
        return false;
    m_continuePending = false;
    return true;
}

bool HttpRequestParser::parseHead(const QByteArray& head) {
    const QList<QByteArray> lines = head.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Splitting at LF leaves a CR on each properly ended line. The last line is exempt because
        // next() cut the head off just before its CRLF; a bare LF anywhere earlier is refused.
        if (!lines[i].endsWith('\r') && i + 1 < lines.size()) {
            fail(400, "Header lines must end with CRLF.");
            return false;
        }
    }
    auto withoutCr = [](const QByteArray& line) { return line.endsWith('\r') ? line.chopped(1) : line; };
    if (!parseRequestLine(withoutCr(lines.front())))
        return false;
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (!parseHeaderLine(withoutCr(lines[i])))
            return false;
    return true;
}

bool HttpRequestParser::parseRequestLine(const QByteArray& line) {
    const QList<QByteArray> parts = line.split(' ');
    // Splitting at single spaces means a doubled space gives a fourth, empty part and is refused.
    // Targets such as "*" or a full URL fail the leading slash test.
    if (parts.size() != 3 || !isToken(parts[0]) || !parts[1].startsWith('/') ||
        hasControlCharacters(parts[1])) {
        fail(400, "Malformed request line.");
        return false;
    }
    const QByteArray& version = parts[2];
    if (version == "HTTP/1.1") {
        m_request.minorVersion = 1;
    } else if (version == "HTTP/1.0") {
        m_request.minorVersion = 0;
    } else if (version.startsWith("HTTP/")) {
        fail(505, "Only HTTP/1.0 and HTTP/1.1 are supported.");
        return false;
    } else {
        fail(400, "Malformed request line.");
        return false;
    }
    m_request.method = parts[0];
    // Split at the first question mark, without decoding: "/a?b=1?c" gives path "/a" and query
    // "b=1?c".
    const qsizetype question = parts[1].indexOf('?');
    m_request.path = question < 0 ? parts[1] : parts[1].left(question);
    m_request.query = question < 0 ? QByteArray() : parts[1].mid(question + 1);
    return true;
}

bool HttpRequestParser::parseHeaderLine(const QByteArray& line) {
    // Folded continuation lines are obsolete and refused, as are names with surrounding blanks.
    const qsizetype colon = line.indexOf(':');
    const QByteArray name = colon < 0 ? QByteArray() : line.left(colon);
    // A line without a colon gets an empty name, which isToken() refuses as well.
    if (!isToken(name)) {
        fail(400, "Malformed header field.");
        return false;
    }
    // Only the first colon separates, so "Host: a:8080" keeps "a:8080" as its value.
    const QByteArray value = line.mid(colon + 1).trimmed();
    if (hasControlCharacters(value)) {
        fail(400, "Malformed header field.");
        return false;
    }
    m_request.headers.append({name.toLower(), value});
    return true;
}

bool HttpRequestParser::checkFraming() {
    if (m_request.minorVersion == 1 && !m_request.hasHeader("host")) {
        fail(400, "Missing Host header.");
        return false;
    }
    if (m_request.hasHeader("transfer-encoding")) {
        fail(501, "Transfer-Encoding is not supported; send the body with a Content-Length.");
        return false;
    }
    QByteArray length;
    for (const auto& [name, value] : m_request.headers) {
        if (name != "content-length")
            continue;
        // Fifteen digits always fit in qint64, so the conversion below cannot overflow. Repeated
        // fields must match as text: "5" twice is accepted, "5" and "05" are not, because
        // differing lengths would leave the end of the body ambiguous.
        if (!isDigits(value) || value.size() > 15 || (!length.isNull() && value != length)) {
            fail(400, "Invalid Content-Length.");
            return false;
        }
        length = value;
    }
    m_bodyLength = length.isNull() ? 0 : length.toLongLong();
    if (m_bodyLength > m_limits.maxBodyBytes) {
        // The announced length goes into the error so that the caller knows how much body belongs
        // to the refused request.
        fail(413, "Request body too large (limit " + QByteArray::number(m_limits.maxBodyBytes) + " bytes).",
             m_bodyLength);
        return false;
    }
    m_continuePending = m_bodyLength > 0 && m_request.header("expect").toLower() == "100-continue";
    return true;
}

HttpRequestParser::Status HttpRequestParser::fail(int status, const QByteArray& message,
                                                  qint64 announcedBodyBytes) {
    m_failed = true;
    m_error = HttpParseError{status, message, announcedBodyBytes};
    return Status::Failed;
}

} // namespace qel::backend
