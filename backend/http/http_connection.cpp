#include "http/http_connection.h"

#include "common/server_log.h"

#include <QTcpSocket>

namespace qel::backend {

namespace {

// A refused body up to this size is read and dropped so that the client, still uploading,
// receives the answer instead of a reset connection. Larger ones are cut off.
constexpr qint64 kMaxDiscardedBytes = 16 * 1024 * 1024;

} // namespace

HttpConnection::HttpConnection(QTcpSocket* socket, HttpHandler& handler, const HttpLimits& limits,
                               int idleTimeoutMs, QObject* parent)
    : QObject(parent), m_socket(socket), m_handler(handler), m_parser(limits),
      m_peer(socket->peerAddress().toString()) {
    m_socket->setParent(this);
    m_idleTimer.setSingleShot(true);
    m_idleTimer.setInterval(idleTimeoutMs);
    connect(&m_idleTimer, &QTimer::timeout, this, [this] {
        m_socket->abort();
        deleteLater();
    });
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::readAvailable);
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    m_idleTimer.start();
    if (m_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &HttpConnection::readAvailable, Qt::QueuedConnection);
}

void HttpConnection::readAvailable() {
    const QByteArray data = m_socket->readAll();
    if (m_closing) {
        discard(data.size());
        return;
    }
    m_idleTimer.start();
    m_parser.feed(data);
    for (;;) {
        switch (m_parser.next()) {
        case HttpRequestParser::Status::NeedMore:
            if (m_parser.takeContinueRequest())
                m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
            return;
        case HttpRequestParser::Status::Failed:
            refuse(m_parser.error());
            return;
        case HttpRequestParser::Status::Complete: {
            const HttpRequest request = m_parser.takeRequest();
            const HttpResponse response = m_handler.handle(request);
            const bool keepAlive = request.keepAlive() && !response.closeConnection;
            send(&request, response, keepAlive);
            if (!keepAlive) {
                closeAfterWriting();
                return;
            }
            break;
        }
        }
    }
}

void HttpConnection::discard(qint64 bytes) {
    m_bytesToDiscard -= bytes;
    if (m_bytesToDiscard <= 0)
        m_socket->disconnectFromHost();
}

void HttpConnection::send(const HttpRequest* request, const HttpResponse& response, bool keepAlive) {
    // Head and body go separately so that a large body is not copied once more.
    m_socket->write(response.head(keepAlive));
    m_socket->write(response.body);
    // The query string is left out: it is not used, and a careless client could put secrets there.
    const QString target =
        request ? QString::fromLatin1(request->method + ' ' + request->path) : QStringLiteral("-");
    serverLog(QStringLiteral("%1 %2 %3").arg(m_peer, target).arg(response.status));
}

void HttpConnection::refuse(const HttpParseError& error) {
    HttpResponse response = m_handler.protocolError(error.status, QString::fromUtf8(error.message));
    response.closeConnection = true;
    send(nullptr, response, false);
    const qint64 pending = error.announcedBodyBytes - m_parser.bufferedBytes();
    if (pending > 0 && pending <= kMaxDiscardedBytes) {
        m_closing = true;
        m_bytesToDiscard = pending;
        m_idleTimer.start();
        return;
    }
    closeAfterWriting();
}

void HttpConnection::closeAfterWriting() {
    m_closing = true;
    m_idleTimer.start();
    m_socket->disconnectFromHost();
}

} // namespace qel::backend
