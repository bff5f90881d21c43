#pragma once

// HTTP access to the cloud backend: JSON requests, answer bodies decoded by the charset of
// their content type, and the answer envelope {"success", "data", "message"}.
//
// Every failure is a GatewayError whose text goes to the debug log. Texts therefore name
// what went wrong but never carry a request body, a header value or any other credential.

#include <QByteArray>
#include <QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include "services/request_limits.h"
#include "services/transport.h"

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <utility>

namespace qel::backend {

// A failure of a request, with its cause. Without one, the answer came but could not be
// read: most of the failures thrown here are about what the answer holds.
class GatewayError : public std::runtime_error {
public:
    explicit GatewayError(const QString& message, FailureCause cause = FailureCause::Unreadable,
                          int httpStatus = 0)
        : std::runtime_error(message.toStdString()), _cause(cause), _httpStatus(httpStatus) {}

    FailureCause cause() const { return _cause; }
    // The HTTP status of the answer that could not be read; 0 when none came or it is unknown.
    int httpStatus() const { return _httpStatus; }

private:
    FailureCause _cause;
    int _httpStatus;
};


// The answer envelope. A key counts as missing when it is absent or null.
struct Envelope {
    bool success = false; // only the JSON value true counts
    QJsonValue data;      // undefined when missing
    QJsonValue message;   // undefined when missing

    bool hasData() const { return !data.isUndefined(); }
    // The payload; a present "data" that is not an object is a failure of the request.
    QJsonObject dataObject() const;
};

// A JSON object text whose members appear in the given order, every value a JSON string,
// encoded as UTF-8. (QJsonObject would sort the keys.)
QByteArray jsonObjectText(std::initializer_list<std::pair<const char*, QString>> members);

// The body decoded by the charset of the Content-Type header (the named charset when there
// is one, an unknown name being a failure; UTF-8 for "application/json" without one;
// ISO-8859-1 otherwise) and parsed as JSON, once. Malformed text in that encoding and
// text that is not JSON are failures.
QJsonDocument parseBody(const QByteArray& body, const QByteArray& contentType);

// Whether a body with this Content-Type is read as UTF-8 (the parseBody rules); false for any
// other charset and for one that is not supported.
bool declaresUtf8(const QByteArray& contentType);

// Reads the envelope of a parsed answer; an answer that is not a JSON object is a failure.
Envelope readEnvelope(const QJsonDocument& document);

// The text form of a "message" of any JSON type: a string as it is, anything else as its
// compact JSON text (42, true, {"code":7}).
QString messageText(const QJsonValue& value);

// Typed payload members; missing (absent or null) gives nullopt, a value of another type
// is a failure naming the key.
std::optional<QString> optionalText(const QJsonObject& object, const char* key);
std::optional<QJsonObject> optionalObject(const QJsonObject& object, const char* key);

// Sends one request through `transport` (see NetworkTransport::exchange) and returns the answer whatever
// its HTTP status. A request that gets no HTTP answer, one that runs into a limit of `limits`
// (silence, total time, answer size) and one whose transport ends it meanwhile are GatewayErrors.
QCoro::Task<RawAnswer> fetch(NetworkTransport& transport, QByteArray method, QString url, Headers headers,
                             QByteArray body, RequestLimits limits = {});

// GET `url` with `headers`; the answer's envelope whatever the HTTP status.
QCoro::Task<Envelope> getJson(NetworkTransport& transport, QString url, Headers headers,
                              RequestLimits limits = {});
// POST `body` to `url` as "application/json"; the answer's envelope whatever the HTTP status.
QCoro::Task<Envelope> postJson(NetworkTransport& transport, QString url, QByteArray body,
                               RequestLimits limits = {});

} // namespace qel::backend
