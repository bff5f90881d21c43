#include "services/backend_client.h"
#include "services/large_pages.h"

#include "services/tls_trust.h"

#include <QCoroNetworkReply>
#include <QJsonArray>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace qel::backend {

namespace {

void appendJsonString(QByteArray& out, const QString& value) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    const QByteArray utf8 = value.toUtf8();
    for (const char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += kHex[(c >> 4) & 0xF];
                out += kHex[c & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

struct MediaType {
    QByteArray type; // lower case, without parameters
    std::optional<QByteArray> charset;
};

MediaType parseContentType(const QByteArray& header) {
    const QList<QByteArray> parts = header.split(';');
    MediaType media;
    media.type = parts.value(0).trimmed().toLower();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts.at(i).trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset") {
            continue;
        }
        QByteArray value = parameter.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) {
            value = value.mid(1, value.size() - 2);
        }
        media.charset = value;
        break;
    }
    return media;
}

// The decoder for the charset of a Content-Type header value.
QStringDecoder decoderFor(const QByteArray& contentType) {
    const MediaType media = parseContentType(contentType);
    QByteArray encoding;
    if (media.charset) {
        encoding = *media.charset;
    } else if (media.type == "application/json") {
        encoding = "UTF-8";
    } else {
        encoding = "ISO-8859-1";
    }
    // Stateless: an incomplete sequence at the end of the body counts as malformed too.
    QStringDecoder decoder(encoding.constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid()) {
        throw GatewayError(QStringLiteral("the answer's charset is not supported: ") +
                           QString::fromLatin1(encoding.left(64)));
    }
    return decoder;
}

bool isUtf8(const QStringDecoder& decoder) {
    return qstrcmp(decoder.name(), "UTF-8") == 0;
}

[[noreturn]] void throwMalformed(const QStringDecoder& decoder) {
    throw GatewayError(
        QStringLiteral("the answer is not valid %1 text").arg(QString::fromLatin1(decoder.name())));
}

// Checks that `body` is well-formed UTF-8 without building the decoded text: large answers
// are decoded through one small buffer, in pieces that never split a character.
void requireValidUtf8(QStringDecoder& decoder, const QByteArray& body) {
    constexpr qsizetype kPiece = 64 * 1024;
    std::vector<QChar> buffer(static_cast<size_t>(decoder.requiredSpace(kPiece)));
    qsizetype position = 0;
    while (position < body.size()) {
        qsizetype end = std::min(position + kPiece, body.size());
        // Move the cut back to the start of a character (at most three continuation bytes).
        for (int back = 0; back < 3 && end < body.size() && (static_cast<uchar>(body.at(end)) & 0xC0) == 0x80;
             ++back) {
            --end;
        }
        decoder.appendToBuffer(buffer.data(), QByteArrayView(body.constData() + position, end - position));
        if (decoder.hasError()) {
            throwMalformed(decoder);
        }
        position = end;
    }
}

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

private:
    void refuseSize() {
        end(QStringLiteral("the answer is larger than ") + sizeText(_limits.maxAnswerBytes));
    }

    void end(const QString& why) {
        if (_ended)
            return;
        _ended = why;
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
};

} // namespace

QCoro::Task<RawAnswer> fetch(QNetworkAccessManager& network, QByteArray method, QString url, Headers headers,
                             QByteArray body, RequestLimits limits) {
    const QUrl target(url);
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() || (scheme != u"http" && scheme != u"https") || target.host().isEmpty()) {
        throw GatewayError(QStringLiteral("the backend address is not an http or https URL"));
    }

    QNetworkRequest request(target);
    // Credentials and bearer tokens must not follow a redirect to another host or scheme.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    if (scheme == u"https") {
        // The manager's owner may go while the trust list is being read.
        const QPointer<QNetworkAccessManager> manager(&network);
        request.setSslConfiguration(co_await backendTlsConfiguration());
        if (!manager)
            throw GatewayError(QStringLiteral("the request was cancelled"));
    }
    for (const auto& [name, value] : headers) {
        // A value from outside (a token, a tenant id) must not be able to add header lines.
        if (value.contains('\r') || value.contains('\n') || value.contains('\0')) {
            throw GatewayError(QStringLiteral("the %1 header value holds a line break or NUL character")
                                   .arg(QString::fromLatin1(name)));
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
        throw GatewayError(*watch.ended());
    // Only the body counts, whatever the HTTP status; a request that got no HTTP answer at
    // all (refused, reset, TLS verification failed) is a failure.
    const QNetworkReply::NetworkError error = reply->error();
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    const bool transportFailed =
        error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
    if (!answered || transportFailed) {
        throw GatewayError(reply->errorString());
    }
    take();
    if (watch.ended())
        throw GatewayError(*watch.ended());
    if (answer.body.capacity() - answer.body.size() < kAnswerPadding)
        answer.body.reserve(answer.body.size() + kAnswerPadding);
    answer.contentType = reply->rawHeader("Content-Type");
    co_return answer;
}

namespace {

QCoro::Task<Envelope> send(QNetworkAccessManager& network, QByteArray method, QString url, Headers headers,
                           QByteArray body, RequestLimits limits) {
    const RawAnswer answer = co_await fetch(network, std::move(method), std::move(url), std::move(headers),
                                            std::move(body), limits);
    co_return readEnvelope(parseBody(answer.body, answer.contentType));
}

} // namespace

QJsonObject Envelope::dataObject() const {
    if (!data.isObject()) {
        throw GatewayError(QStringLiteral("\"data\" in the answer is not an object"));
    }
    return data.toObject();
}

QByteArray jsonObjectText(std::initializer_list<std::pair<const char*, QString>> members) {
    QByteArray out;
    out += '{';
    bool first = true;
    for (const auto& [key, value] : members) {
        if (!first) {
            out += ',';
        }
        first = false;
        appendJsonString(out, QString::fromUtf8(key));
        out += ':';
        appendJsonString(out, value);
    }
    out += '}';
    return out;
}

bool declaresUtf8(const QByteArray& contentType) {
    try {
        return isUtf8(decoderFor(contentType));
    } catch (const GatewayError&) {
        return false;
    }
}

QJsonDocument parseBody(const QByteArray& body, const QByteArray& contentType) {
    QStringDecoder decoder = decoderFor(contentType);
    QByteArray utf8;
    if (isUtf8(decoder)) {
        // Parsed as received once known to be well-formed.
        requireValidUtf8(decoder, body);
        utf8 = body;
    } else {
        QString text = decoder.decode(body);
        if (decoder.hasError()) {
            throwMalformed(decoder);
        }
        utf8 = text.toUtf8();
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(utf8, &error);
    if (error.error != QJsonParseError::NoError) {
        throw GatewayError(QStringLiteral("the answer is not valid JSON (%1 at offset %2)")
                               .arg(error.errorString())
                               .arg(error.offset));
    }
    return document;
}

Envelope readEnvelope(const QJsonDocument& document) {
    if (!document.isObject()) {
        throw GatewayError(QStringLiteral("the answer is not a JSON object"));
    }
    const QJsonObject root = document.object();
    const auto present = [&root](const char* key) {
        const QJsonValue value = root.value(QLatin1String(key));
        return value.isNull() ? QJsonValue(QJsonValue::Undefined) : value;
    };
    Envelope envelope;
    const QJsonValue success = root.value(QLatin1String("success"));
    envelope.success = success.isBool() && success.toBool();
    envelope.data = present("data");
    envelope.message = present("message");
    return envelope;
}

QString messageText(const QJsonValue& value) {
    if (value.isString()) {
        return value.toString();
    }
    // The compact JSON text of the value, taken from a one-element array "[...]".
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

std::optional<QString> optionalText(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) {
        return std::nullopt;
    }
    if (!value.isString()) {
        throw GatewayError(QStringLiteral("\"%1\" in the answer is not a text").arg(QLatin1String(key)));
    }
    return value.toString();
}

std::optional<QJsonObject> optionalObject(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) {
        return std::nullopt;
    }
    if (!value.isObject()) {
        throw GatewayError(QStringLiteral("\"%1\" in the answer is not an object").arg(QLatin1String(key)));
    }
    return value.toObject();
}

QCoro::Task<Envelope> getJson(QNetworkAccessManager& network, QString url, Headers headers,
                              RequestLimits limits) {
    co_return co_await send(network, QByteArrayLiteral("GET"), std::move(url), std::move(headers),
                            QByteArray(), limits);
}

QCoro::Task<Envelope> postJson(QNetworkAccessManager& network, QString url, QByteArray body,
                               RequestLimits limits) {
    Headers headers{{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}};
    co_return co_await send(network, QByteArrayLiteral("POST"), std::move(url), std::move(headers),
                            std::move(body), limits);
}

} // namespace qel::backend
