#pragma once

// Reading the JSON object of a request body. Text fields must be JSON strings; a missing field
// or null reads as empty text.
//
// A body that names a key twice, in any object, is refused: parsers disagree on which of the
// two counts (Qt's takes the last), so a check and the code after it could read different
// values. Texts are read exactly as sent, a byte order mark at their start included (Qt's UTF-8
// decoding would drop it, and a username check would never see it).

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace qel::backend {

class JsonBody {
public:
    // Empty when the body is not one JSON object or repeats a key; `problem` then receives the
    // message for the refusal.
    static std::optional<JsonBody> parse(const QByteArray& body, QString* problem);

    QString text(const char* key);
    // Keys of fields that held something other than text, in the order they were read.
    const QStringList& wronglyTyped() const { return m_wronglyTyped; }

    struct Field {
        enum class Kind { Text, Null, Other } kind = Kind::Null;
        QString text;
    };

private:
    explicit JsonBody(QHash<QString, Field> fields) : m_fields(std::move(fields)) {}

    QHash<QString, Field> m_fields; // the members of the top-level object
    QStringList m_wronglyTyped;
};

} // namespace qel::backend
