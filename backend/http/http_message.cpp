/*
 * Answers questions about a parsed request's headers and renders the head of a response. Lookups
 * compare names byte for byte and take the first match, so they rely on the stored names being in
 * lower case. A request's keepAlive() reads the client's wish through header(), and head() joins
 * the caller's decision with the response's own closeConnection.
 */
#include "http/http_message.h"

namespace qel::backend {

namespace {

// Only the list items are lowered, so `token` must already be in lower case. "Upgrade, Close"
// gives the items "upgrade" and "close" after trimming.
bool hasToken(const QByteArray& commaList, const QByteArray& token) {
    for (const QByteArray& item : commaList.split(','))
        if (item.trimmed().toLower() == token)
            return true;
    return false;
}

} // namespace

QByteArray HttpRequest::header(const QByteArray& lowerCaseName) const {
    for (const auto& [name, value] : headers)
        if (name == lowerCaseName)
            return value;
    return {};
}

bool HttpRequest::hasHeader(const QByteArray& lowerCaseName) const {
    for (const auto& header : headers)
        if (header.first == lowerCaseName)
            return true;
    return false;
}

bool HttpRequest::keepAlive() const {
    const QByteArray connection = header("connection");
    // The default depends on the version: without a Connection header a 1.0 request gives false
    // and a 1.1 request true.
    if (minorVersion == 0)
        return hasToken(connection, "keep-alive");
    return !hasToken(connection, "close");
}

QByteArray HttpResponse::head(bool keepAlive) const {
    QByteArray out;
    out += "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    if (!contentType.isEmpty())
        out += "Content-Type: " + contentType + "\r\n";
    // Written even for an empty body, as 0: on a connection that stays open, the client finds the
    // end of the answer by this count.
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += keepAlive && !closeConnection ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    for (const auto& [name, value] : headers)
        out += name + ": " + value + "\r\n";
    out += "\r\n";
    return out;
}

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 413:
        return "Content Too Large";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Unknown";
    }
}

} // namespace qel::backend
