#pragma once

// Reading the JSON object of a request body. Text fields must be JSON strings; a missing field
// or null reads as empty text.

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace qel::backend {

class JsonBody {
public:
    // Empty when the body is not a JSON object.
    static std::optional<JsonBody> parse(const QByteArray& body);

    QString text(const char* key);
    // Keys of fields that held something other than text, in the order they were read.
    const QStringList& wronglyTyped() const { return m_wronglyTyped; }

private:
    explicit JsonBody(QJsonObject object) : m_object(std::move(object)) {}

    QJsonObject m_object;
    QStringList m_wronglyTyped;
};

} // namespace qel::backend
