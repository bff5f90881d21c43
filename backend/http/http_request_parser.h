#pragma once

// Incremental HTTP/1.1 request parser for one connection: bytes go in as they arrive, complete
// requests come out in order. Bodies must be framed by Content-Length.

#include "http/http_message.h"

#include <QByteArray>

namespace qel::backend {

struct HttpLimits {
    qsizetype maxHeaderBytes = 16 * 1024; // request line and header fields together
    qint64 maxBodyBytes = 1024 * 1024;
};

struct HttpParseError {
    int status = 400;
    QByteArray message;
    // Body bytes the client announced and will still send (only for a refused body size).
    qint64 announcedBodyBytes = 0;
};

class HttpRequestParser {
public:
    explicit HttpRequestParser(const HttpLimits& limits) : m_limits(limits) {}

    enum class Status { NeedMore, Complete, Failed };

    void feed(const QByteArray& bytes) { m_buffer += bytes; }
    // Looks for the next complete request in the buffered bytes.
    Status next();
    HttpRequest takeRequest();
    const HttpParseError& error() const { return m_error; }
    qsizetype bufferedBytes() const { return m_buffer.size(); }
    // True once per request whose client waits for "100 Continue" before sending the body.
    bool takeContinueRequest();
    // Whether the head of the current request is complete and its body is still arriving, and
    // how long that body is.
    bool inBody() const { return m_inBody; }
    qint64 bodyLength() const { return m_bodyLength; }

private:
    bool parseHead(const QByteArray& head);
    bool parseRequestLine(const QByteArray& line);
    bool parseHeaderLine(const QByteArray& line);
    bool checkFraming();
    Status fail(int status, const QByteArray& message, qint64 announcedBodyBytes = 0);

    HttpLimits m_limits;
    QByteArray m_buffer;
    HttpRequest m_request;
    HttpParseError m_error;
    qint64 m_bodyLength = 0;
    bool m_inBody = false;
    bool m_failed = false;
    bool m_continuePending = false;
};

} // namespace qel::backend
