#pragma once

// Accepts plain and TLS connections and gives each to an HttpConnection, up to
// ConnectionLimits::maxConnections at once.

#include "http/connection_limits.h"
#include "http/http_handler.h"
#include "http/http_request_parser.h"

#include <QHostAddress>
#include <QObject>
#include <QSslServer>
#include <QTcpServer>

namespace qel::backend {

class HttpServer : public QObject {
    Q_OBJECT
public:
    HttpServer(HttpHandler& handler, const HttpLimits& httpLimits, const ConnectionLimits& limits,
               QObject* parent = nullptr);

    // Port 0 lets the system choose a free port; port() tells which.
    bool listenPlain(const QHostAddress& address, quint16 port);
    bool listenTls(const QHostAddress& address, quint16 port, const QSslConfiguration& configuration);
    quint16 plainPort() const { return m_plain.isListening() ? m_plain.serverPort() : 0; }
    quint16 tlsPort() const { return m_tls.isListening() ? m_tls.serverPort() : 0; }
    QString errorString() const { return m_error; }

    int connectionCount() const { return m_connections; }

private:
    void acceptPending(QTcpServer* server);
    void refuseConnection(QTcpSocket* socket);

    HttpHandler& m_handler;
    HttpLimits m_httpLimits;
    ConnectionLimits m_limits;
    BodyBudget m_bodyBudget;
    QTcpServer m_plain;
    QSslServer m_tls;
    QString m_error;
    int m_connections = 0;
};

} // namespace qel::backend
