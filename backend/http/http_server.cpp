#include "http/http_server.h"

#include "common/client_address.h"
#include "common/server_log.h"
#include "http/http_connection.h"

#include <QTimer>

namespace qel::backend {

namespace {

// A refused connection gets this long to take its answer before it is cut off.
constexpr int kRefusalLingerMs = 2'000;

} // namespace

void ScreeningSslServer::incomingConnection(qintptr descriptor) {
    QSslServer::incomingConnection(descriptor);
    // The socket the base class just made is its newest child.
    const QObjectList& made = children();
    auto* socket = made.isEmpty() ? nullptr : qobject_cast<QSslSocket*>(made.constLast());
    if (!socket || socket->socketDescriptor() != descriptor || !admit || admit(socket))
        return;
    socket->abort();
    socket->deleteLater();
}

HttpServer::HttpServer(HttpHandler& handler, const HttpLimits& httpLimits, const ConnectionLimits& limits,
                       QObject* parent)
    : QObject(parent), m_handler(handler), m_httpLimits(httpLimits), m_limits(limits),
      m_bodyBudget(limits.maxPendingBodyBytes) {
    // Connections are taken as soon as they are pending, so this only matters for TLS sockets
    // still in their handshake, which the TLS server may count as pending.
    m_plain.setMaxPendingConnections(limits.maxConnections);
    m_tls.setMaxPendingConnections(limits.maxConnections);
    m_tls.admit = [this](QSslSocket* socket) { return admitFromAddress(socket); };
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
            serverLog(QStringLiteral("%1: connection refused, %2 are open (--max-connections)")
                          .arg(socket->peerAddress().toString())
                          .arg(m_connections),
                      LogLevel::Warning);
            refuseConnection(socket,
                             QStringLiteral("The server has too many connections; try again shortly."));
            continue;
        }
        // TLS connections were counted against their address before their handshake.
        if (server == &m_plain && !admitFromAddress(socket)) {
            refuseConnection(socket,
                             QStringLiteral("Too many connections from your address; try again shortly."));
            continue;
        }
        ++m_connections;
        auto* connection = new HttpConnection(socket, m_handler, m_httpLimits, m_limits, m_bodyBudget, this);
        connect(connection, &QObject::destroyed, this, [this] { --m_connections; });
    }
}

bool HttpServer::admitFromAddress(QTcpSocket* socket) {
    const QString address = clientAddressKey(socket->peerAddress());
    int& open = m_perAddress[address];
    if (open >= m_limits.maxConnectionsPerAddress) {
        // One line when an address reaches its cap, not one per refused connection: a client
        // that keeps opening connections would otherwise fill the log.
        if (!m_refusingAddresses.contains(address)) {
            m_refusingAddresses.insert(address);
            serverLog(QStringLiteral("%1: connections refused beyond %2 from this address "
                                     "(--max-connections-per-address)")
                          .arg(address)
                          .arg(m_limits.maxConnectionsPerAddress),
                      LogLevel::Warning);
        }
        return false;
    }
    ++open;
    connect(socket, &QObject::destroyed, this, [this, address] {
        const auto found = m_perAddress.find(address);
        if (found == m_perAddress.end())
            return;
        if (--*found <= 0)
            m_perAddress.erase(found);
        m_refusingAddresses.remove(address);
    });
    return true;
}

void HttpServer::refuseConnection(QTcpSocket* socket, const QString& message) {
    socket->setParent(this);
    HttpResponse response = m_handler.protocolError(503, message);
    response.closeConnection = true;
    response.headers.append({QByteArray("Retry-After"), QByteArray("1")});
    socket->write(response.head(false) + response.body);
    socket->disconnectFromHost();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(kRefusalLingerMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
}

} // namespace qel::backend
