#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

namespace qel::backend {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpRequest {
    QByteArray method;
    QByteArray path;  // the request target without its query
    QByteArray query; // text after '?', if any
    int minorVersion = 1;
    HttpHeaders headers; // names in lower case
    QByteArray body;

    // The value of the first header with this lower-case name, or an empty array.
    QByteArray header(const QByteArray& lowerCaseName) const;
    bool hasHeader(const QByteArray& lowerCaseName) const;
    // Whether the client lets the connection stay open after the answer.
    bool keepAlive() const;
};

struct HttpResponse {
    int status = 200;
    QByteArray contentType = "application/json; charset=utf-8";
    QByteArray body;
    HttpHeaders headers; // extra headers
    bool closeConnection = false;

    // Status line and headers (with Content-Length and Connection), up to the body.
    QByteArray head(bool keepAlive) const;
};

QByteArray reasonPhrase(int status);

} // namespace qel::backend
