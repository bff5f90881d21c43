#include "api/json_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qel::backend {

namespace {

constexpr qsizetype kInitialBytes = 4096;

// The shortest text that reads back as `value`, in the form QByteArray::number(value, 'g',
// QLocale::FloatingPointShortest) has always given these answers: the shorter of the decimal
// and the exponent forms (the decimal one when they are as long), exponents with a sign and at
// least two digits, and zero without a sign. Returns the end of the text; needs 32 bytes.
char* writeShortestReal(char* out, double value) {
    if (value == 0) {
        *out = '0';
        return out + 1;
    }
    char scientific[32];
    const char* end =
        std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific).ptr;
    const char* p = scientific;
    if (*p == '-')
        *out++ = *p++;
    // "d[.ddd]e±XX": the digits without the point, and the exponent.
    char digits[24];
    int count = 0;
    const char* e = p;
    for (; *e != 'e'; ++e)
        if (*e != '.')
            digits[count++] = *e;
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);

    const int exponentDigits = std::abs(exponent) >= 100 ? 3 : 2;
    const int exponentLength = count + (count > 1 ? 1 : 0) + 2 + exponentDigits;
    const int point = exponent + 1; // digits before the decimal point
    const int decimalLength = point <= 0 ? 2 - point + count : (point >= count ? point : count + 1);
    if (decimalLength > exponentLength) {
        std::memcpy(out, p, size_t(end - p));
        return out + (end - p);
    }
    if (point <= 0) {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, -point, '0');
        std::memcpy(out, digits, size_t(count));
        return out + count;
    }
    if (point >= count) {
        std::memcpy(out, digits, size_t(count));
        return std::fill_n(out + count, point - count, '0');
    }
    std::memcpy(out, digits, size_t(point));
    out += point;
    *out++ = '.';
    std::memcpy(out, digits + point, size_t(count - point));
    return out + (count - point);
}

} // namespace

JsonWriter::JsonWriter(QByteArray buffer) : m_buffer(std::move(buffer)) {
    if (m_buffer.capacity() == 0)
        return;
    m_buffer.resize(m_buffer.capacity()); // within its room: no new memory
    m_pos = m_buffer.data();
    m_end = m_pos + m_buffer.size();
}

QByteArray JsonWriter::take() {
    const qsizetype used = usedBytes();
    QByteArray text = std::move(m_buffer);
    text.resize(used);
    // Room left over from growing by doubling is given back when it is a good part of the whole.
    if (text.capacity() - used > used / 8)
        text.squeeze();
    m_buffer = QByteArray();
    m_pos = m_end = nullptr;
    m_needComma = false;
    return text;
}

void JsonWriter::grow(qsizetype bytes) {
    const qsizetype used = usedBytes();
    const qsizetype capacity = std::max({used + bytes, 2 * m_buffer.size(), kInitialBytes});
    // QByteArray's resize leaves the new bytes uninitialised and grows in place where it can.
    m_buffer.resize(capacity);
    m_pos = m_buffer.data() + used;
    m_end = m_buffer.data() + m_buffer.size();
}

void JsonWriter::string(QStringView text) {
    utf8String(text.toUtf8());
}

void JsonWriter::escapedString(QByteArrayView utf8, qsizetype plainPrefix) {
    static constexpr char kHex[] = "0123456789abcdef";
    // Every byte takes at most six ("\u00XX").
    char* out = valueRoom(6 * utf8.size() + 2);
    *out++ = '"';
    std::memcpy(out, utf8.data(), size_t(plainPrefix));
    out += plainPrefix;
    for (qsizetype i = plainPrefix; i < utf8.size(); ++i) {
        const auto u = static_cast<unsigned char>(utf8[i]);
        if (!needsEscape(char(u))) {
            *out++ = char(u);
            continue;
        }
        *out++ = '\\';
        switch (u) {
        case '"':
            *out++ = '"';
            break;
        case '\\':
            *out++ = '\\';
            break;
        case '\n':
            *out++ = 'n';
            break;
        case '\r':
            *out++ = 'r';
            break;
        case '\t':
            *out++ = 't';
            break;
        default:
            *out++ = 'u';
            *out++ = '0';
            *out++ = '0';
            *out++ = kHex[u >> 4];
            *out++ = kHex[u & 0xf];
        }
    }
    *out++ = '"';
    m_pos = out;
}

void JsonWriter::real(double value) {
    if (!std::isfinite(value)) {
        null();
        return;
    }
    char* out = valueRoom(32);
    m_pos = writeShortestReal(out, value);
}

} // namespace qel::backend
