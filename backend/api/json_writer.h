#pragma once

// Writes compact JSON text into a buffer of its own. Used for the record lists, which can hold
// hundreds of thousands of records (an answer of tens of megabytes): writing them directly is
// many times faster than building QJsonObjects first. Every value goes through a raw pointer into
// one growing buffer, with no temporary strings; the small writes are inline.

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1String>
#include <QStringView>

#include <charconv>
#include <cstring>

namespace qel::backend {

class JsonWriter {
public:
    // Writes into `buffer`'s memory (what it holds is dropped): a caller that knows about how much
    // it writes passes a buffer with that much room.
    explicit JsonWriter(QByteArray buffer = {});

    // Everything written so far; the writer starts again empty.
    QByteArray take();

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    // The key of the next member; keys are ASCII names chosen by this program (nothing in them
    // is escaped).
    void key(QLatin1String name) {
        char* out = room(name.size() + 4);
        if (m_needComma)
            *out++ = ',';
        *out++ = '"';
        std::memcpy(out, name.data(), size_t(name.size()));
        out += name.size();
        *out++ = '"';
        *out++ = ':';
        m_pos = out;
        m_needComma = false;
    }

    void string(QStringView text);
    void utf8String(QByteArrayView utf8) {
        const char* bytes = utf8.data();
        const qsizetype size = utf8.size();
        qsizetype plain = 0;
        while (plain < size && !needsEscape(bytes[plain]))
            ++plain;
        if (plain < size) {
            escapedString(utf8, plain);
            return;
        }
        verbatimString(utf8);
    }
    // A string known to need no escaping: no control characters, quotes or backslashes.
    void verbatimString(QByteArrayView text) {
        char* out = valueRoom(text.size() + 2);
        *out++ = '"';
        if (!text.isEmpty())
            std::memcpy(out, text.data(), size_t(text.size()));
        out += text.size();
        *out++ = '"';
        m_pos = out;
    }
    void integer(qint64 value) {
        char* out = valueRoom(20);
        m_pos = std::to_chars(out, out + 20, value).ptr;
    }
    void real(double value); // NaN and infinities become null, as JSON has no form for them
    void boolean(bool value) { literal(value ? QByteArrayView("true") : QByteArrayView("false")); }
    void null() { literal("null"); }
    // An already encoded JSON value.
    void raw(const QByteArray& json) { literal(json); }

private:
    static bool needsEscape(char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == '"' || u == '\\';
    }

    // Room for `bytes` more, moved on by nothing yet.
    char* room(qsizetype bytes) {
        if (m_end - m_pos < bytes)
            grow(bytes);
        return m_pos;
    }
    // Room for a value of up to `bytes` and the comma before it, which is written.
    char* valueRoom(qsizetype bytes) {
        char* out = room(bytes + 1);
        if (m_needComma)
            *out++ = ',';
        m_needComma = true;
        return out;
    }
    void literal(QByteArrayView text) {
        char* out = valueRoom(text.size());
        std::memcpy(out, text.data(), size_t(text.size()));
        m_pos = out + text.size();
    }
    void open(char bracket) {
        char* out = valueRoom(1);
        *out++ = bracket;
        m_pos = out;
        m_needComma = false;
    }
    void close(char bracket) {
        *room(1) = bracket;
        ++m_pos;
        m_needComma = true;
    }
    qsizetype usedBytes() const { return m_pos ? m_pos - m_buffer.constData() : 0; }
    void grow(qsizetype bytes);
    void escapedString(QByteArrayView utf8, qsizetype plainPrefix);

    QByteArray m_buffer; // its size is the capacity; the text ends at m_pos
    char* m_pos = nullptr;
    char* m_end = nullptr;
    // A value was written last (not a key, nor the opening of a container): the next value or
    // key needs a comma first.
    bool m_needComma = false;
};

} // namespace qel::backend
