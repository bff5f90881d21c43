#pragma once

// Accepts plain and TLS connections and gives each to an HttpConnection, up to
// ConnectionLimits::maxConnections at once and maxConnectionsPerAddress from one client address.

#include "http/connection_limits.h"
#include "http/http_handler.h"
#include "http/http_request_parser.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QSet>
#include <QSslServer>
#include <QTcpServer>

#include <functional>

namespace qel::backend {

// A TLS server that lets its owner turn a connection away before the handshake: a connection
// in its handshake already takes one of the server's pending places.
class ScreeningSslServer : public QSslServer {
public:
    using QSslServer::QSslServer;
    // Called with each new socket before its handshake; false closes it at once.
    std::function<bool(QSslSocket*)> admit;

protected:
    void incomingConnection(qintptr descriptor) override;
};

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
    // Counts the socket against its address until it is destroyed; false when the address has
    // no room left.
    bool admitFromAddress(QTcpSocket* socket);
    void refuseConnection(QTcpSocket* socket, const QString& message);

    HttpHandler& m_handler;
    HttpLimits m_httpLimits;
    ConnectionLimits m_limits;
    BodyBudget m_bodyBudget;
    // Before the servers: sockets still in their TLS handshake belong to m_tls and give back
    // their place here when it destroys them.
    QHash<QString, int> m_perAddress;
    QSet<QString> m_refusingAddresses; // logged as over their cap, until they drop below it
    QTcpServer m_plain;
    ScreeningSslServer m_tls;
    QString m_error;
    int m_connections = 0;
};

} // namespace qel::backend
