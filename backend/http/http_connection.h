#pragma once

// One client connection (plain or TLS): reads requests, hands them to the handler in order and
// writes the answers. Deletes itself when the connection ends.

#include "http/http_handler.h"
#include "http/http_request_parser.h"

#include <QObject>
#include <QTimer>

class QTcpSocket;

namespace qel::backend {

class HttpConnection : public QObject {
    Q_OBJECT
public:
    HttpConnection(QTcpSocket* socket, HttpHandler& handler, const HttpLimits& limits, int idleTimeoutMs,
                   QObject* parent = nullptr);

private:
    void readAvailable();
    void discard(qint64 bytes);
    void send(const HttpRequest* request, const HttpResponse& response, bool keepAlive);
    void refuse(const HttpParseError& error);
    void closeAfterWriting();

    QTcpSocket* m_socket;
    HttpHandler& m_handler;
    HttpRequestParser m_parser;
    QTimer m_idleTimer;
    QString m_peer;
    bool m_closing = false;
    qint64 m_bytesToDiscard = 0; // body of a refused request that the client still sends
};

} // namespace qel::backend
