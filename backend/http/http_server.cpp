#include "http/http_server.h"

#include "common/server_log.h"
#include "http/http_connection.h"

namespace qel::backend {

HttpServer::HttpServer(HttpHandler& handler, const HttpLimits& limits, QObject* parent)
    : QObject(parent), m_handler(handler), m_limits(limits) {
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
    m_tls.setHandshakeTimeout(kIdleTimeoutMs);
    if (m_tls.listen(address, port))
        return true;
    m_error = QStringLiteral("HTTPS port %1: %2").arg(port).arg(m_tls.errorString());
    return false;
}

void HttpServer::acceptPending(QTcpServer* server) {
    while (QTcpSocket* socket = server->nextPendingConnection())
        new HttpConnection(socket, m_handler, m_limits, kIdleTimeoutMs, this);
}

} // namespace qel::backend
