#include "http/http_server.h"

#include "common/server_log.h"
#include "http/http_connection.h"

#include <QTimer>

namespace qel::backend {

namespace {

// A refused connection gets this long to take its answer before it is cut off.
constexpr int kRefusalLingerMs = 2'000;

} // namespace

HttpServer::HttpServer(HttpHandler& handler, const HttpLimits& httpLimits, const ConnectionLimits& limits,
                       QObject* parent)
    : QObject(parent), m_handler(handler), m_httpLimits(httpLimits), m_limits(limits),
      m_bodyBudget(limits.maxPendingBodyBytes) {
    // Connections are taken as soon as they are pending, so this only matters for TLS sockets
    // still in their handshake, which the TLS server may count as pending.
    m_plain.setMaxPendingConnections(limits.maxConnections);
    m_tls.setMaxPendingConnections(limits.maxConnections);
    connect(&m_plain, &QTcpServer::pendingConnectionAvailable, this, [this] { acceptPending(&m_plain); });
    connect(&m_tls, &QTcpServer::pendingConnectionAvailable, this, [this] { acceptPending(&m_tls); });
    // A socket whose TLS handshake fails never becomes pending; release it here.
    connect(&m_tls, &QSslServer::errorOccurred, this,
            [this](QSslSocket* socket, QAbstractSocket::SocketError) {
                if (socket->parent() == &m_tls)
                    socket->deleteLater();
            });
    connect(&m_tls, &QSslServer::sslErrors, this, [](QSslSocket*, const QList<QSslError>& errors) {
        for (const QSslError& error : errors)
            serverLog(QStringLiteral("TLS error: %1").arg(error.errorString()));
    });
}

bool HttpServer::listenPlain(const QHostAddress& address, quint16 port) {
    if (m_plain.listen(address, port))
        return true;
    m_error = QStringLiteral("HTTP port %1: %2").arg(port).arg(m_plain.errorString());
    return false;
}

bool HttpServer::listenTls(const QHostAddress& address, quint16 port,
                           const QSslConfiguration& configuration) {
    m_tls.setSslConfiguration(configuration);
    // The handshake is part of what a client must send before its first request head.
    m_tls.setHandshakeTimeout(m_limits.headTimeoutMs);
    if (m_tls.listen(address, port))
        return true;
    m_error = QStringLiteral("HTTPS port %1: %2").arg(port).arg(m_tls.errorString());
    return false;
}

void HttpServer::acceptPending(QTcpServer* server) {
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        if (m_connections >= m_limits.maxConnections) {
            refuseConnection(socket);
            continue;
        }
        ++m_connections;
        auto* connection = new HttpConnection(socket, m_handler, m_httpLimits, m_limits, m_bodyBudget, this);
        connect(connection, &QObject::destroyed, this, [this] { --m_connections; });
    }
}

void HttpServer::refuseConnection(QTcpSocket* socket) {
    serverLog(QStringLiteral("%1: connection refused, %2 are open (--max-connections)")
                  .arg(socket->peerAddress().toString())
                  .arg(m_connections),
              LogLevel::Warning);
    socket->setParent(this);
    HttpResponse response = m_handler.protocolError(
        503, QStringLiteral("The server has too many connections; try again shortly."));
    response.closeConnection = true;
    response.headers.append({QByteArray("Retry-After"), QByteArray("1")});
    socket->write(response.head(false));
    socket->write(response.body);
    socket->disconnectFromHost();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(kRefusalLingerMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
}

} // namespace qel::backend
