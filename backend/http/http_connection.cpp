#include "http/http_connection.h"

#include "common/server_log.h"

#include <QPointer>
#include <QSslSocket>
#include <QTcpSocket>

#include <algorithm>

namespace qel::backend {

namespace {

// A refused body up to this size is read and dropped so that the client, still uploading,
// receives the answer instead of a reset connection. Larger ones are cut off.
constexpr qint64 kMaxDiscardedBytes = 16 * 1024 * 1024;

// Bytes taken from the socket at a time, and what Qt may buffer for it beyond that. Whatever
// the connection does not take stays in the kernel, where TCP flow control holds the client.
constexpr qint64 kReadChunkBytes = 16 * 1024;
constexpr qint64 kSocketReadBufferBytes = 64 * 1024;

} // namespace

HttpConnection::HttpConnection(QTcpSocket* socket, HttpHandler& handler, const HttpLimits& httpLimits,
                               const ConnectionLimits& limits, BodyBudget& bodyBudget, QObject* parent)
    : QObject(parent), m_socket(socket), m_handler(handler), m_limits(limits), m_bodyBudget(bodyBudget),
      m_parser(httpLimits), m_context{socket->peerAddress()}, m_peer(socket->peerAddress().toString()) {
    m_socket->setParent(this);
    m_socket->setReadBufferSize(kSocketReadBufferBytes);
    // Every answer goes out in one write; holding its last segment back until the client
    // acknowledges the previous one (Nagle) only adds the client's delayed-acknowledgement wait.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_clock.start();
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &HttpConnection::deadlinePassed);
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::onReadyRead);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &HttpConnection::onBytesWritten);
    if (auto* tls = qobject_cast<QSslSocket*>(m_socket))
        connect(tls, &QSslSocket::encryptedBytesWritten, this, &HttpConnection::onBytesWritten);
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    updateDeadline();
    if (m_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &HttpConnection::onReadyRead, Qt::QueuedConnection);
}

HttpConnection::~HttpConnection() {
    releaseBody();
}

void HttpConnection::onReadyRead() {
    if (!m_closing) {
        serve();
        return;
    }
    // Nothing more is read into memory once the answer that ends the connection is out.
    const qint64 dropped = m_socket->skip(m_socket->bytesAvailable());
    if (m_discarding) {
        m_bytesToDiscard -= dropped;
        if (m_bytesToDiscard <= 0) {
            m_discarding = false;
            m_socket->disconnectFromHost();
        }
    }
}

void HttpConnection::onBytesWritten() {
    // Progress: the client reads. Waiting for the next request, for room to send, or for the
    // last answer to go out starts over.
    if (m_phase == Phase::Idle || m_phase == Phase::Sending || m_phase == Phase::Closing)
        m_phaseStartMs = m_clock.elapsed();
    if (m_phase == Phase::Sending && unsentBytes() <= m_limits.maxUnsentBytes)
        serve();
    else
        updateDeadline();
}

void HttpConnection::serve() {
    while (!m_closing && !m_handling && unsentBytes() <= m_limits.maxUnsentBytes) {
        const HttpRequestParser::Status status = m_parser.next();
        if (status == HttpRequestParser::Status::Complete) {
            releaseBody();
            dispatch(m_parser.takeRequest());
            continue;
        }
        if (status == HttpRequestParser::Status::Failed) {
            const HttpParseError error = m_parser.error();
            refuse(error.status, error.message, error.announcedBodyBytes);
            break;
        }
        if (m_parser.inBody() && !admitBody())
            break;
        if (m_parser.takeContinueRequest())
            m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
        if (!readChunk())
            break;
    }
    updateDeadline();
}

bool HttpConnection::admitBody() {
    const qint64 length = m_parser.bodyLength();
    if (m_bodyReserved > 0 || length <= ConnectionLimits::kUncountedBodyBytes)
        return true;
    if (m_bodyBudget.reserve(length)) {
        m_bodyReserved = length;
        return true;
    }
    serverLog(QStringLiteral("%1: body of %2 bytes refused, the memory for pending bodies is taken")
                  .arg(m_peer)
                  .arg(length),
              LogLevel::Warning);
    refuse(503, "The server is busy receiving other requests; try again shortly.", length);
    return false;
}

bool HttpConnection::readChunk() {
    const QByteArray chunk = m_socket->read(kReadChunkBytes);
    if (chunk.isEmpty())
        return false;
    m_parser.feed(chunk);
    return true;
}

HttpRequestContext HttpConnection::contextOf(const HttpRequest& request) const {
    HttpRequestContext context = m_context;
    const bool fromTrustedProxy = std::any_of(
        m_limits.trustedProxies.cbegin(), m_limits.trustedProxies.cend(), [this](const QHostAddress& proxy) {
            return proxy.isEqual(m_context.peer, QHostAddress::ConvertV4MappedToIPv4);
        });
    if (fromTrustedProxy) {
        const QHostAddress client(QString::fromLatin1(request.header("x-real-ip").trimmed()));
        if (!client.isNull())
            context.peer = client;
    }
    return context;
}

void HttpConnection::dispatch(HttpRequest request) {
    m_handling = true;
    const quint64 id = ++m_requestId;
    const bool keepAlive = request.keepAlive();
    // The query string is left out of the log: it is not used, and a careless client could put
    // secrets there.
    const QByteArray target = request.method + ' ' + request.path;
    QPointer<HttpConnection> self(this);
    m_dispatching = true;
    m_handler.handle(request, contextOf(request),
                     [self, id, target, keepAlive](const HttpResponse& response) {
                         if (self)
                             self->answer(id, target, response, keepAlive);
                     });
    m_dispatching = false;
}

void HttpConnection::answer(quint64 requestId, const QByteArray& target, const HttpResponse& response,
                            bool requestKeepAlive) {
    if (!m_handling || requestId != m_requestId || m_closing)
        return;
    m_handling = false;
    const bool keepAlive = requestKeepAlive && !response.closeConnection;
    send(target, response, keepAlive);
    if (!keepAlive)
        closeAfterWriting();
    // An answer given inside handle() lets serve()'s loop go on; a later one resumes it here.
    if (!m_dispatching)
        serve();
}

void HttpConnection::send(const QByteArray& target, const HttpResponse& response, bool keepAlive) {
    // One write per answer: written separately, a kept-alive client acknowledged the head late
    // (delayed ACK) and the body waited for that, some 40 ms per answer. Copying the body once
    // more costs far less than that even for the largest lists.
    QByteArray bytes = response.head(keepAlive);
    bytes.reserve(bytes.size() + response.body.size());
    bytes += response.body;
    m_socket->write(bytes);
    serverLog(QStringLiteral("%1 %2 %3").arg(m_peer, QString::fromLatin1(target)).arg(response.status));
}

void HttpConnection::refuse(int status, const QByteArray& message, qint64 announcedBodyBytes) {
    HttpResponse response = m_handler.protocolError(status, QString::fromUtf8(message));
    response.closeConnection = true;
    send("-", response, false);
    const qint64 pending = announcedBodyBytes - m_parser.bufferedBytes();
    m_closing = true;
    if (pending > 0 && pending <= kMaxDiscardedBytes) {
        m_discarding = true;
        m_bytesToDiscard = pending;
        updateDeadline();
        onReadyRead();
        return;
    }
    closeAfterWriting();
}

void HttpConnection::closeAfterWriting() {
    m_closing = true;
    releaseBody();
    updateDeadline();
    m_socket->disconnectFromHost();
}

void HttpConnection::releaseBody() {
    if (m_bodyReserved > 0)
        m_bodyBudget.release(m_bodyReserved);
    m_bodyReserved = 0;
}

qint64 HttpConnection::unsentBytes() const {
    qint64 bytes = m_socket->bytesToWrite();
    if (const auto* tls = qobject_cast<const QSslSocket*>(m_socket))
        bytes += tls->encryptedBytesToWrite();
    return bytes;
}

HttpConnection::Phase HttpConnection::currentPhase() const {
    if (m_closing)
        return Phase::Closing;
    if (m_handling)
        return Phase::Handling;
    if (unsentBytes() > m_limits.maxUnsentBytes)
        return Phase::Sending;
    if (m_parser.inBody())
        return Phase::Body;
    if (m_parser.bufferedBytes() > 0)
        return Phase::Head;
    return Phase::Idle;
}

int HttpConnection::timeoutOf(Phase phase) const {
    switch (phase) {
    case Phase::Head:
        return m_limits.headTimeoutMs;
    case Phase::Body:
        return m_limits.bodyTimeoutMs;
    case Phase::Handling:
        return -1; // the handler's work is bounded by its own limits
    case Phase::Idle:
    case Phase::Sending:
    case Phase::Closing:
        break;
    }
    return m_limits.idleTimeoutMs;
}

void HttpConnection::updateDeadline() {
    const Phase phase = currentPhase();
    if (phase != m_phase) {
        m_phase = phase;
        m_phaseStartMs = m_clock.elapsed();
    }
    const int timeout = timeoutOf(phase);
    if (timeout < 0) {
        m_deadline.stop();
        return;
    }
    const qint64 remaining = m_phaseStartMs + timeout - m_clock.elapsed();
    m_deadline.start(int(qBound(qint64(0), remaining, qint64(timeout))));
}

void HttpConnection::deadlinePassed() {
    // Timer and clock may disagree by a millisecond; only a phase that really ran out counts.
    updateDeadline();
    if (m_deadline.isActive() && m_deadline.remainingTime() > 0)
        return;
    if (m_phase == Phase::Head || m_phase == Phase::Body) {
        refuse(408, "The request did not arrive in time.");
        return;
    }
    if (m_phase == Phase::Sending)
        serverLog(QStringLiteral("%1: connection closed, its answers were not read for %2 ms")
                      .arg(m_peer)
                      .arg(m_limits.idleTimeoutMs));
    m_socket->abort();
    deleteLater();
}

} // namespace qel::backend
