/*
 * Builds the JSON answers for success and refusal. Success bodies go through JsonWriter, refusals
 * through QJsonDocument, and both end in jsonResponse, which sets the same headers on each.
 */
#include "api/envelope.h"

#include <QJsonDocument>

namespace qel::backend {

namespace {

HttpResponse jsonResponse(int status, QByteArray body) {
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    // Answers carry tokens and tenant data: keep them out of caches.
    response.headers = {{"Cache-Control", "no-store"}, {"X-Content-Type-Options", "nosniff"}};
    return response;
}

} // namespace

HttpResponse successEnvelope(const QJsonObject& data, const QString& message, int status) {
    const QByteArray dataJson = QJsonDocument(data).toJson(QJsonDocument::Compact);
    // The data is already serialised, so it goes in as it is. Capturing dataJson by reference
    // works because the callback runs before this call returns.
    return successEnvelope([&dataJson](JsonWriter& json) { json.raw(dataJson); }, message, status);
}

HttpResponse successEnvelope(const std::function<void(JsonWriter&)>& writeData, const QString& message,
                             int status, QByteArray buffer) {
    JsonWriter json(std::move(buffer));
    json.beginObject();
    json.key(QLatin1String("success"));
    json.boolean(true);
    json.key(QLatin1String("data"));
    // The callback must write exactly one JSON value here, because it completes the "data" key.
    writeData(json);
    json.key(QLatin1String("message"));
    json.string(message);
    json.endObject();
    return jsonResponse(status, json.take());
}

HttpResponse failureEnvelope(int status, const QString& message) {
    // QJsonObject sorts its keys, so "message" comes before "success" in the text.
    const QJsonObject body{{"success", false}, {"message", message}};
    return jsonResponse(status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

} // namespace qel::backend
