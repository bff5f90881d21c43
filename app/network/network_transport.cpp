#include "network/network_transport.h"

#include "network/tls_trust.h"
#include "services/backend_client.h"
#include "services/large_pages.h"

#include "build_config.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace qel::backend {

QByteArray userAgent() {
    static const QByteArray agent = "Corvane-QEL/" + QByteArray(build::kVersion) + " (" +
                                    QSysInfo::prettyProductName().toUtf8() + "; Qt " + qVersion() + ")";
    return agent;
}

namespace {

// Deletes the reply once the request's coroutine is done with it, unless its manager
// (and with it the reply) is already gone.
class ReplyGuard {
public:
    explicit ReplyGuard(QNetworkReply* reply) : _reply(reply) {}
    ~ReplyGuard() {
        if (_reply) {
            _reply->deleteLater();
        }
    }
    ReplyGuard(const ReplyGuard&) = delete;
    ReplyGuard& operator=(const ReplyGuard&) = delete;

private:
    QPointer<QNetworkReply> _reply;
};

// What a reply may hold unread before Qt's network thread stops reading the socket.
constexpr qint64 kReplyBufferBytes = 256 * 1024;

// Moves what the reply has received so far to the end of `answer`. The first time, room is
// made for the whole body when the server said how long it is (up to a sane bound, so that a
// wrong length costs nothing but address space).
void takeAvailable(QNetworkReply& reply, QByteArray& answer) {
    const qint64 available = reply.bytesAvailable();
    if (available <= 0)
        return;
    if (answer.capacity() == 0) {
        constexpr qint64 kLargestReservation = 512LL * 1024 * 1024;
        const qint64 length = reply.header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (length > 0 && length <= kLargestReservation) {
            answer.reserve(length + kAnswerPadding);
            preferLargePages(answer.data(), answer.capacity());
        }
    }
    const qsizetype before = answer.size();
    answer.resize(before + available);
    const qint64 read = reply.read(answer.data() + before, available);
    answer.resize(before + std::max<qint64>(read, 0));
}

QString durationText(std::chrono::milliseconds duration) {
    const qint64 ms = duration.count();
    return ms % 1000 == 0 ? QStringLiteral("%1 s").arg(ms / 1000) : QStringLiteral("%1 ms").arg(ms);
}

QString sizeText(qint64 bytes) {
    constexpr qint64 kMiB = 1024 * 1024;
    return bytes % kMiB == 0 ? QStringLiteral("%1 MiB").arg(bytes / kMiB)
                             : QStringLiteral("%1 bytes").arg(bytes);
}

// Watches one request against its limits. When one is reached it notes why and aborts the
// reply. The abort is queued: aborting finishes the reply, which resumes the waiting coroutine,
// and that must not happen inside a handler of this watch, whose owner (the coroutine's frame)
// may be gone when the abort returns.
class RequestWatch {
public:
    RequestWatch(QNetworkReply* reply, const RequestLimits& limits) : _reply(reply), _limits(limits) {
        if (_limits.idleTimeout.count() > 0) {
            _idle.setSingleShot(true);
            _idle.setInterval(_limits.idleTimeout);
            QObject::connect(&_idle, &QTimer::timeout, [this] {
                end(QStringLiteral("no progress from the backend for ") + durationText(_limits.idleTimeout));
            });
            _idle.start();
            const auto moved = [this](qint64 done, qint64) {
                if (done > 0 && !_ended)
                    _idle.start();
            };
            _connections.append(QObject::connect(reply, &QNetworkReply::uploadProgress, &_idle, moved));
            _connections.append(QObject::connect(reply, &QNetworkReply::downloadProgress, &_idle, moved));
            _connections.append(
                QObject::connect(reply, &QNetworkReply::metaDataChanged, &_idle, [moved] { moved(1, 0); }));
        }
        if (_limits.totalTimeout.count() > 0) {
            _total.setSingleShot(true);
            _total.setInterval(_limits.totalTimeout);
            QObject::connect(&_total, &QTimer::timeout, [this] {
                end(QStringLiteral("the backend's answer took longer than ") +
                    durationText(_limits.totalTimeout));
            });
            _total.start();
        }
        if (_limits.maxAnswerBytes > 0) {
            // Refused as soon as the server announces a longer answer.
            _connections.append(QObject::connect(reply, &QNetworkReply::metaDataChanged, &_idle, [this] {
                const QVariant length = _reply->header(QNetworkRequest::ContentLengthHeader);
                if (length.isValid() && length.toLongLong() > _limits.maxAnswerBytes)
                    refuseSize();
            }));
        }
    }
    ~RequestWatch() {
        for (const QMetaObject::Connection& connection : std::as_const(_connections))
            QObject::disconnect(connection);
    }
    RequestWatch(const RequestWatch&) = delete;
    RequestWatch& operator=(const RequestWatch&) = delete;

    // Whether `answer` may grow by `more` bytes; if not, the request is ended.
    bool mayGrow(qsizetype size, qint64 more) {
        if (_ended)
            return false;
        if (_limits.maxAnswerBytes > 0 && size + more > _limits.maxAnswerBytes) {
            refuseSize();
            return false;
        }
        return true;
    }

    // Why the request was ended, when a limit ended it.
    const std::optional<QString>& ended() const { return _ended; }
    const std::optional<FailureCause>& cause() const { return _cause; }

private:
    void refuseSize() {
        end(QStringLiteral("the answer is larger than ") + sizeText(_limits.maxAnswerBytes),
            FailureCause::TooLarge);
    }

    void end(const QString& why, FailureCause cause = FailureCause::TimedOut) {
        if (_ended)
            return;
        _ended = why;
        _cause = cause;
        _idle.stop();
        _total.stop();
        if (_reply)
            QMetaObject::invokeMethod(_reply.data(), &QNetworkReply::abort, Qt::QueuedConnection);
    }

    QPointer<QNetworkReply> _reply;
    RequestLimits _limits;
    QTimer _idle;
    QTimer _total;
    QList<QMetaObject::Connection> _connections;
    std::optional<QString> _ended;
    std::optional<FailureCause> _cause;
};

// What a request that got no HTTP answer means to the user.
FailureCause causeOf(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::SslHandshakeFailedError:
        return FailureCause::Untrusted;
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return FailureCause::Unreadable;
    case QNetworkReply::TimeoutError:
        return FailureCause::TimedOut;
    case QNetworkReply::OperationCanceledError:
        return FailureCause::Cancelled;
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
        return FailureCause::InvalidAddress;
    default:
        return FailureCause::Unreachable;
    }
}

// One request over `network`; every way it can fail is a GatewayError (see NetworkTransport::exchange).
QCoro::Task<RawAnswer> fetchOver(QNetworkAccessManager& network, QByteArray method, QString url, Headers headers,
                                 QByteArray body, RequestLimits limits) {
    const QUrl target(url);
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() || (scheme != u"http" && scheme != u"https") || target.host().isEmpty()) {
        throw GatewayError(QStringLiteral("the backend address is not an http or https URL"),
                           FailureCause::InvalidAddress);
    }

    QNetworkRequest request(target);
    // The backend's logs say which program and version asked.
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    // Credentials and bearer tokens must not follow a redirect to another host or scheme.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    if (scheme == u"https") {
        // The manager's owner may go while the trust list is being read.
        const QPointer<QNetworkAccessManager> manager(&network);
        request.setSslConfiguration(co_await backendTlsConfiguration());
        if (!manager)
            throw GatewayError(QStringLiteral("the request was cancelled"), FailureCause::Cancelled);
    }
    for (const auto& [name, value] : headers) {
        // A value from outside (a token, a tenant id) must not be able to add header lines.
        if (value.contains('\r') || value.contains('\n') || value.contains('\0')) {
            throw GatewayError(QStringLiteral("the %1 header value holds a line break or NUL character")
                                   .arg(QString::fromLatin1(name)),
                               FailureCause::InvalidAddress);
        }
        request.setRawHeader(name, value);
    }

    QNetworkReply* const reply = method == "POST" ? network.post(request, body) : network.get(request);
    const ReplyGuard guard(reply);
    // Qt's network thread hands a reply's data to this thread in posted events, all of which
    // run in one go; unbounded, a fast server fills tens of megabytes ahead and copying them
    // holds the window still for a tenth of a second and more. A small buffer keeps each turn
    // of the event loop short, and costs nothing in speed: the reading keeps up.
    reply->setReadBufferSize(kReplyBufferBytes);
    RequestWatch watch(reply, limits);
    // Read as it arrives: the reply's own buffer then never holds more than a few pieces, and
    // the body is one buffer rather than a list of pieces joined (and copied) at the end.
    RawAnswer answer;
    const auto take = [reply, &answer, &watch] {
        if (watch.mayGrow(answer.body.size(), reply->bytesAvailable()))
            takeAvailable(*reply, answer.body);
        else
            reply->skip(reply->bytesAvailable());
    };
    const QMetaObject::Connection reading = QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    const auto stopReading = qScopeGuard([&reading] { QObject::disconnect(reading); });
    co_await reply;

    if (watch.ended())
        throw GatewayError(*watch.ended(), *watch.cause());
    // Only the body counts, whatever the HTTP status; a request that got no HTTP answer at
    // all (refused, reset, TLS verification failed) is a failure.
    const QNetworkReply::NetworkError error = reply->error();
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    const bool transportFailed =
        error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
    if (!answered || transportFailed) {
        throw GatewayError(reply->errorString(), causeOf(error));
    }
    take();
    if (watch.ended())
        throw GatewayError(*watch.ended(), *watch.cause());
    if (answer.body.capacity() - answer.body.size() < kAnswerPadding)
        answer.body.reserve(answer.body.size() + kAnswerPadding);
    answer.contentType = reply->rawHeader("Content-Type");
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    co_return answer;
}

} // namespace

NetworkTransport::NetworkTransport() : _manager(std::make_unique<QNetworkAccessManager>()) {
    prepareBackendTls();
}

NetworkTransport::~NetworkTransport() {
    abortAll();
}

QCoro::Task<Exchange> NetworkTransport::exchange(QByteArray method, QString url, Headers headers, QByteArray body,
                                                 RequestLimits limits) {
    // A failure leaves this library as text: an exception thrown here and caught in the
    // application's library would depend on both agreeing on the type's identity.
    std::optional<QString> failure;
    FailureCause cause = FailureCause::Unreachable;
    try {
        RawAnswer answer = co_await fetchOver(*_manager, std::move(method), std::move(url), std::move(headers),
                                              std::move(body), limits);
        co_return Exchange{std::move(answer), std::nullopt};
    } catch (const GatewayError& error) {
        failure = QString::fromStdString(error.what());
        cause = error.cause();
    }
    co_return Exchange{RawAnswer{}, std::move(failure), cause};
}

void NetworkTransport::abortAll() {
    for (QNetworkReply* reply : _manager->findChildren<QNetworkReply*>()) {
        if (reply->isRunning())
            reply->abort();
    }
}

} // namespace qel::backend
