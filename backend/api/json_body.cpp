#include "api/json_body.h"

#include <QJsonDocument>
#include <QSet>
#include <QStringDecoder>

namespace qel::backend {

namespace {

// Walks a JSON text that Qt's parser has already accepted, so its syntax is known to be right:
// collects the members of the top-level object and notices a key repeated in any object.
class Scanner {
public:
    explicit Scanner(const QByteArray& json)
        : m_at(json.constData()), m_end(json.constData() + json.size()) {}

    // False when some object repeats a key (or the text is not what Qt accepted).
    bool readTopObject(QHash<QString, JsonBody::Field>* fields) {
        if (m_end - m_at >= 3 && QByteArrayView(m_at, 3) == "\xEF\xBB\xBF")
            m_at += 3; // a byte order mark before the text, which Qt's parser allows
        skipBlanks();
        return m_at < m_end && *m_at == '{' && readObject(fields, 0);
    }

private:
    // Deeper than Qt's parser accepts; a guard, never reached for an accepted text.
    static constexpr int kMaxDepth = 2048;

    void skipBlanks() {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r'))
            ++m_at;
    }

    bool readObject(QHash<QString, JsonBody::Field>* fields, int depth) {
        ++m_at; // '{'
        QSet<QString> keys;
        skipBlanks();
        if (m_at < m_end && *m_at == '}') {
            ++m_at;
            return true;
        }
        while (m_at < m_end) {
            skipBlanks();
            if (m_at >= m_end || *m_at != '"')
                return false;
            const QString key = readString();
            if (keys.contains(key))
                return false;
            keys.insert(key);
            skipBlanks();
            if (m_at >= m_end || *m_at != ':')
                return false;
            ++m_at;
            skipBlanks();
            JsonBody::Field field;
            if (!readValue(fields ? &field : nullptr, depth + 1))
                return false;
            if (fields)
                fields->insert(key, field);
            skipBlanks();
            if (m_at < m_end && *m_at == ',') {
                ++m_at;
                continue;
            }
            if (m_at < m_end && *m_at == '}') {
                ++m_at;
                return true;
            }
            return false;
        }
        return false;
    }

    bool readArray(int depth) {
        ++m_at; // '['
        skipBlanks();
        if (m_at < m_end && *m_at == ']') {
            ++m_at;
            return true;
        }
        while (m_at < m_end) {
            skipBlanks();
            if (!readValue(nullptr, depth + 1))
                return false;
            skipBlanks();
            if (m_at < m_end && *m_at == ',') {
                ++m_at;
                continue;
            }
            if (m_at < m_end && *m_at == ']') {
                ++m_at;
                return true;
            }
            return false;
        }
        return false;
    }

    // Reads one value; `field` (top-level members only) receives its kind and, for a string, its
    // text.
    bool readValue(JsonBody::Field* field, int depth) {
        if (m_at >= m_end || depth > kMaxDepth)
            return false;
        JsonBody::Field value;
        value.kind = JsonBody::Field::Kind::Other;
        bool ok = true;
        switch (*m_at) {
        case '{':
            ok = readObject(nullptr, depth);
            break;
        case '[':
            ok = readArray(depth);
            break;
        case '"':
            value.kind = JsonBody::Field::Kind::Text;
            value.text = readString();
            break;
        default: { // a number, true, false or null
            const char* start = m_at;
            while (m_at < m_end && *m_at != ',' && *m_at != '}' && *m_at != ']' && *m_at != ' ' &&
                   *m_at != '\t' && *m_at != '\n' && *m_at != '\r')
                ++m_at;
            if (QByteArrayView(start, m_at - start) == "null")
                value.kind = JsonBody::Field::Kind::Null;
            ok = m_at > start;
        }
        }
        if (field)
            *field = std::move(value);
        return ok;
    }

    // At the opening quote; returns the decoded text and leaves m_at after the closing quote.
    QString readString() {
        ++m_at;
        QString text;
        const char* run = m_at;
        auto flushRun = [&] {
            if (m_at > run) {
                // Stateless, and converting a leading byte order mark rather than skipping it.
                QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                                QStringConverter::Flag::Stateless);
                text += utf8.decode(QByteArrayView(run, m_at - run));
            }
        };
        while (m_at < m_end && *m_at != '"') {
            if (*m_at != '\\') {
                ++m_at;
                continue;
            }
            flushRun();
            if (m_end - m_at < 2)
                break;
            const char escaped = m_at[1];
            m_at += 2;
            switch (escaped) {
            case 'b':
                text += QChar(u'\b');
                break;
            case 'f':
                text += QChar(u'\f');
                break;
            case 'n':
                text += QChar(u'\n');
                break;
            case 'r':
                text += QChar(u'\r');
                break;
            case 't':
                text += QChar(u'\t');
                break;
            case 'u':
                if (m_end - m_at >= 4) {
                    bool ok = false;
                    const ushort unit = QByteArrayView(m_at, 4).toUShort(&ok, 16);
                    if (ok)
                        text += QChar(unit); // surrogate halves pair up as they are appended
                    m_at += 4;
                }
                break;
            default: // '"', '\\' and '/' stand for themselves
                text += QLatin1Char(escaped);
                break;
            }
            run = m_at;
        }
        flushRun();
        if (m_at < m_end)
            ++m_at; // the closing quote
        return text;
    }

    const char* m_at;
    const char* m_end;
};

} // namespace

std::optional<JsonBody> JsonBody::parse(const QByteArray& body, QString* problem) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        *problem = QStringLiteral("The request body must be a JSON object.");
        return std::nullopt;
    }
    QHash<QString, Field> fields;
    if (!Scanner(body).readTopObject(&fields)) {
        *problem = QStringLiteral("The request body must not name a key twice.");
        return std::nullopt;
    }
    return JsonBody(std::move(fields));
}

QString JsonBody::text(const char* key) {
    const auto found = m_fields.constFind(QLatin1String(key));
    if (found == m_fields.constEnd() || found->kind == Field::Kind::Null)
        return {};
    if (found->kind != Field::Kind::Text) {
        m_wronglyTyped.append(QLatin1String(key));
        return {};
    }
    return found->text;
}

} // namespace qel::backend
