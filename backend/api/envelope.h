#pragma once

// Every answer of the API is one JSON object {"success", "data", "message"}; a refusal has no
// "data".

#include "api/json_writer.h"
#include "http/http_message.h"

#include <QJsonObject>
#include <QString>

#include <functional>

namespace qel::backend {

HttpResponse successEnvelope(const QJsonObject& data, const QString& message, int status = 200);
// The same, with "data" written by `writeData` straight into the answer's body (large lists),
// in the memory of `buffer`.
HttpResponse successEnvelope(const std::function<void(JsonWriter&)>& writeData, const QString& message,
                             int status = 200, QByteArray buffer = {});
HttpResponse failureEnvelope(int status, const QString& message);

} // namespace qel::backend
