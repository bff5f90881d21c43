/*
 * Writes JSON front to back into the caller's byte array. Each value and key first passes
 * beforeValue, which uses a stack of flags, one per open container, to place the commas. Begin and
 * end calls must be paired, since nothing here checks the nesting.
 */
#include "api/json_writer.h"

#include <QLocale>

#include <cmath>

namespace qel::backend {

// A value right after a key gets no comma, as the key has already placed it. At the top level the
// stack is empty and nothing is written.
void JsonWriter::beforeValue() {
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_first.isEmpty()) {
        if (!m_first.back())
            m_out += ',';
        m_first.back() = false;
    }
}

void JsonWriter::beginObject() {
    beforeValue();
    m_out += '{';
    m_first.append(true);
}

void JsonWriter::endObject() {
    m_first.removeLast();
    m_out += '}';
}

void JsonWriter::beginArray() {
    beforeValue();
    m_out += '[';
    m_first.append(true);
}

void JsonWriter::endArray() {
    m_first.removeLast();
    m_out += ']';
}

void JsonWriter::key(QLatin1String name) {
    beforeValue();
    m_out += '"';
    m_out.append(name.data(), name.size());
    m_out += "\":";
    m_afterKey = true;
}

void JsonWriter::string(QStringView text) {
    utf8String(text.toUtf8());
}

void JsonWriter::utf8String(QByteArrayView utf8) {
    beforeValue();
    static constexpr char kHex[] = "0123456789abcdef";
    m_out += '"';
    // Runs of characters that need no escape are copied in one go.
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        // The cast matters: where char is signed, the bytes of multi-byte UTF-8 characters would
        // be negative and count as control characters. As it is, they are copied unchanged.
        const auto u = static_cast<unsigned char>(utf8[i]);
        if (u >= 0x20 && u != '"' && u != '\\')
            continue;
        m_out.append(utf8.data() + runStart, i - runStart);
        runStart = i + 1;
        switch (u) {
        case '"':
            m_out += "\\\"";
            break;
        case '\\':
            m_out += "\\\\";
            break;
        case '\n':
            m_out += "\\n";
            break;
        case '\r':
            m_out += "\\r";
            break;
        case '\t':
            m_out += "\\t";
            break;
        default:
            m_out += "\\u00";
            m_out += kHex[u >> 4];
            m_out += kHex[u & 0xf];
        }
    }
    // Copies the rest after the last escape, or the whole text if there was none.
    m_out.append(utf8.data() + runStart, utf8.size() - runStart);
    m_out += '"';
}

void JsonWriter::integer(qint64 value) {
    beforeValue();
    m_out += QByteArray::number(value);
}

void JsonWriter::real(double value) {
    beforeValue();
    if (!std::isfinite(value)) {
        m_out += "null";
        return;
    }
    // The shortest form that reads back as the same double, so 0.1 is written as 0.1.
    m_out += QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

void JsonWriter::boolean(bool value) {
    beforeValue();
    m_out += value ? "true" : "false";
}

void JsonWriter::null() {
    beforeValue();
    m_out += "null";
}

void JsonWriter::raw(const QByteArray& json) {
    beforeValue();
    m_out += json;
}

} // namespace qel::backend
