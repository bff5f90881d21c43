/*
 * Sends a backend request and turns its answer into an Envelope, or throws GatewayError. getJson
 * and postJson go through send, which awaits fetch for the raw answer, then has parseBody decode
 * and parse the bytes by the charset of the Content-Type and readEnvelope pick out the envelope's
 * members. Nothing is kept between calls; the transport is held by reference across the awaits, so
 * it must outlive each task. The remaining functions write request bodies and read single members
 * out of an answer's JSON.
 */
#include "services/backend_client.h"

#include "network/network_transport.h"
#include "services/platform_charsets.h"

#include <QJsonArray>
#include <QJsonParseError>
#include <QStringDecoder>

#include <algorithm>
#include <vector>

namespace qel::backend {

namespace {

// Appends the value as a quoted JSON string. Escaping works on UTF-8 bytes, since every character
// JSON requires to be escaped is a single ASCII byte; the bytes of longer characters pass through
// unchanged.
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
    // Empty when the header names no charset, which lets charsetOf choose a default by type.
    std::optional<QByteArray> charset;
};

// Parameter names are matched without regard to case, and the first charset wins. For example,
// Application/JSON; Charset="utf-8" gives the type application/json and the charset utf-8, without
// its quotes.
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

// The charset of a Content-Type header value.
QByteArray charsetOf(const QByteArray& contentType) {
    const MediaType media = parseContentType(contentType);
    if (media.charset)
        return *media.charset;
    // Without a named charset, JSON is read as UTF-8 and any other type as ISO-8859-1.
    return media.type == "application/json" ? QByteArray("UTF-8") : QByteArray("ISO-8859-1");
}

[[noreturn]] void throwUnsupported(const QByteArray& charset) {
    // The charset comes from the answer's header, so only its first 64 bytes go into the message.
    throw GatewayError(QStringLiteral("the answer's charset is not supported: ") +
                       QString::fromLatin1(charset.left(64)));
}

// The decoder for the charset of a Content-Type header value; not valid where Qt cannot decode
// the charset by itself (platform_charsets.h).
QStringDecoder decoderFor(const QByteArray& charset) {
    // Stateless: an incomplete sequence at the end of the body counts as malformed too.
    return QStringDecoder(charset.constData(), QStringConverter::Flag::Stateless);
}

bool isUtf8(const QStringDecoder& decoder) {
    // Compares the decoder's own name, not the header's spelling, so that utf-8 and UTF-8 are
    // treated alike.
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
    // Sized once for a full piece. Moving a cut back only shortens a piece, so each one fits, and
    // each overwrites the text of the one before.
    std::vector<QChar> buffer(static_cast<size_t>(decoder.requiredSpace(kPiece)));
    qsizetype position = 0;
    while (position < body.size()) {
        qsizetype end = std::min(position + kPiece, body.size());
        // Move the cut back to the start of a character (at most three continuation bytes).
        for (int back = 0; back < 3 && end < body.size() && (static_cast<uchar>(body.at(end)) & 0xC0) == 0x80;
             ++back) {
            // With a three-byte character at offsets 65534 to 65536, the first cut at 65536 falls
            // on its last byte and moves back to 65534. The decoder is stateless, so a split
            // character would be reported as malformed.
            --end;
        }
        decoder.appendToBuffer(buffer.data(), QByteArrayView(body.constData() + position, end - position));
        if (decoder.hasError()) {
            throwMalformed(decoder);
        }
        position = end;
    }
}

} // namespace

QCoro::Task<RawAnswer> fetch(NetworkTransport& transport, QByteArray method, QString url, Headers headers,
                             QByteArray body, RequestLimits limits) {
    Exchange exchange = co_await transport.exchange(std::move(method), std::move(url), std::move(headers),
                                                    std::move(body), limits);
    // Only a failure reported by the transport throws here. The HTTP status is not examined; it
    // travels on in the answer.
    if (exchange.failure)
        throw GatewayError(*exchange.failure, exchange.cause);
    co_return std::move(exchange.answer);
}

// Any exception can be described: one that is not a GatewayError keeps its text and counts as
// Unreadable with status 0.
BackendFailure BackendFailure::from(const std::exception& failure) {
    BackendFailure described{FailureCause::Unreadable, 0, QString::fromUtf8(failure.what())};
    if (const auto* gateway = dynamic_cast<const GatewayError*>(&failure)) {
        described.cause = gateway->cause();
        described.httpStatus = gateway->httpStatus();
    }
    return described;
}

namespace {

QCoro::Task<Envelope> send(NetworkTransport& transport, QByteArray method, QString url, Headers headers,
                           QByteArray body, RequestLimits limits) {
    // Awaited outside the try block, so a transport failure keeps its own cause and status; only
    // errors in reading the answer get the answer's status added.
    const RawAnswer answer = co_await fetch(transport, std::move(method), std::move(url), std::move(headers),
                                            std::move(body), limits);
    try {
        co_return readEnvelope(parseBody(answer.body, answer.contentType));
    } catch (const GatewayError& unreadable) {
        // An error page in place of the answer: its status says more than the parser does.
        throw GatewayError(QString::fromUtf8(unreadable.what()), unreadable.cause(), answer.status);
    }
}

} // namespace

QJsonObject Envelope::dataObject() const {
    if (!data.isObject()) {
        throw GatewayError(QStringLiteral("\"data\" in the answer is not an object"));
    }
    return data.toObject();
}

// Members are written in the order given and every value becomes a JSON string: a with 1 and b
// with 2 give {"a":"1","b":"2"}. An empty list gives {}, and repeated keys are not merged.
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

// True also when UTF-8 is only implied, as for application/json without a charset; false for
// text/html without one.
bool declaresUtf8(const QByteArray& contentType) {
    try {
        const QStringDecoder decoder = decoderFor(charsetOf(contentType));
        return decoder.isValid() && isUtf8(decoder);
    } catch (const GatewayError&) {
        return false;
    }
}

QJsonDocument parseBody(const QByteArray& body, const QByteArray& contentType) {
    const QByteArray charset = charsetOf(contentType);
    QStringDecoder decoder = decoderFor(charset);
    QByteArray utf8;
    if (!decoder.isValid()) {
        // Asked first so that an unknown charset and a malformed text give different errors.
        if (!platformDecodes(charset))
            throwUnsupported(charset);
        const std::optional<QString> text = platformDecode(charset, body);
        if (!text)
            throw GatewayError(QStringLiteral("the answer is not valid %1 text").arg(QString::fromLatin1(charset)));
        utf8 = text->toUtf8();
    } else if (isUtf8(decoder)) {
        // Parsed as received once known to be well-formed.
        requireValidUtf8(decoder, body);
        utf8 = body;
    } else {
        QString text = decoder.decode(body);
        if (decoder.hasError()) {
            throwMalformed(decoder);
        }
        // QJsonDocument reads UTF-8 only, so other charsets are converted back. The offset in a
        // parse error then counts bytes of this converted text, not of the body received.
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
        // A null member is turned into an undefined one, so callers see no difference between null
        // and missing.
        return value.isNull() ? QJsonValue(QJsonValue::Undefined) : value;
    };
    Envelope envelope;
    const QJsonValue success = root.value(QLatin1String("success"));
    // Only a JSON true counts as success; a missing member, the number 1 or the text "true" gives
    // false.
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

// Missing and null both give nullopt, while an empty text is returned as a value. Any other type
// throws, so a malformed answer is not mistaken for an absent member.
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

QCoro::Task<Envelope> getJson(NetworkTransport& transport, QString url, Headers headers,
                              RequestLimits limits) {
    co_return co_await send(transport, QByteArrayLiteral("GET"), std::move(url), std::move(headers),
                            QByteArray(), limits);
}

QCoro::Task<Envelope> postJson(NetworkTransport& transport, QString url, QByteArray body,
                               RequestLimits limits) {
    // The body is sent as given; it must already be JSON text, such as jsonObjectText builds.
    Headers headers{{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}};
    co_return co_await send(transport, QByteArrayLiteral("POST"), std::move(url), std::move(headers),
                            std::move(body), limits);
}

} // namespace qel::backend
