/*
 * Reads text fields from a parsed JSON object, collecting type errors instead of stopping at them.
 */
#include "api/json_body.h"

#include <QJsonDocument>

namespace qel::backend {

std::optional<JsonBody> JsonBody::parse(const QByteArray& body) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return JsonBody(document.object());
}

QString JsonBody::text(const char* key) {
    const QJsonValue value = m_object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return {};
    // The key is noted and the read goes on, so a caller can fetch its fields first and check
    // wronglyTyped() once afterwards.
    if (!value.isString()) {
        m_wronglyTyped.append(QLatin1String(key));
        return {};
    }
    return value.toString();
}

} // namespace qel::backend
