#pragma once

// The backend's reading rules, written once over any JSON object representation.
//
// Two readers use them: fromJson on a QJsonObject (saved sessions, sign-in answers, tests)
// and the answer reader that builds whole lists from the raw bytes of a data answer. Both
// give a `JsonRules<Object>` an object adapter with one operation, `find(key)`, returning a
// value adapter with:
//
//   JsonKind kind() const;
//   bool boolean() const;          // for Boolean
//   qint64 integer() const;        // for Integer: a number written without fraction or
//                                  //   exponent that fits 64 bits
//   double number() const;         // for Double: any other number
//   QString string() const;        // for String
//   template <typename F> auto withText(F f) const;  // for String: f(text, size) with the
//                                  //   text as UTF-8 (const char*) or UTF-16 (const char16_t*)
//   QDateTime dateTime() const;    // for String: the text read as an ISO 8601 date-time
//                                  //   (toDateTime of its parts), invalid when it is none
//
// A missing key and a null value both count as missing. Keys are JsonKeys: literals whose
// length is known when compiled.

#include "models/iso_date_time.h"
#include "models/models.h"

#include <QLocale>
#include <QString>

#include <cmath>
#include <limits>
#include <optional>

namespace qel::json {

enum class JsonKind : quint8 { Missing, Null, Boolean, Integer, Double, String, Array, Object };

// A key of the backend's format: ASCII, written as a literal. Its first 24 bytes are also kept
// as three little-endian words (zero past the end), worked out when compiled, so that a reader
// holding keys in padded buffers can compare a key in three loads.
struct JsonKey {
    // consteval, not constexpr: a constexpr key passed to a look-up was packed at run time, at
    // every look-up, which was a tenth of the time a large load spends reading its records.
    template <size_t N>
    consteval JsonKey(const char (&text)[N])
        : data(text), size(N - 1), words{word(text, 0), word(text, 1), word(text, 2)} {}
    QLatin1StringView view() const { return QLatin1StringView(data, size); }

    const char* data;
    qsizetype size;
    quint64 words[3];

private:
    template <size_t N> static constexpr quint64 word(const char (&text)[N], size_t index) {
        quint64 value = 0;
        for (size_t i = 0; i < 8; ++i) {
            const size_t at = index * 8 + i;
            if (at < N - 1)
                value |= quint64(static_cast<unsigned char>(text[at])) << (8 * i);
        }
        return value;
    }
};

QString kindName(JsonKind kind);

// A JSON number that Qt's reader would hold as a double, in the integer rule: an integral
// value within 64 bits is that integer (17.0 reads like 17), anything else has no integer form.
inline std::optional<qint64> integralValue(double number) {
    // 2^63 is exactly representable; every integral double below it fits a qint64.
    constexpr double int64Limit = 9223372036854775808.0;
    if (std::isfinite(number) && std::trunc(number) == number && number >= -int64Limit && number < int64Limit)
        return static_cast<qint64>(number);
    return std::nullopt;
}

// Decimal integer text: an optional sign and ASCII digits, nothing else, within 64 bits.
template <typename Char> std::optional<qint64> parseIntegerText(const Char* text, qsizetype size) {
    qsizetype at = 0;
    bool negative = false;
    if (at < size && (text[at] == Char('+') || text[at] == Char('-'))) {
        negative = text[at] == Char('-');
        ++at;
    }
    if (at == size)
        return std::nullopt;
    // Accumulated as a negative number, whose range reaches one further.
    qint64 value = 0;
    constexpr qint64 minimum = std::numeric_limits<qint64>::min();
    for (; at < size; ++at) {
        const auto c = static_cast<char16_t>(text[at]);
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        if (value < (minimum + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == minimum)
            return std::nullopt;
        value = -value;
    }
    return value;
}

// Decimal real text: an optional sign, digits with an optional fraction (or a fraction alone),
// an optional exponent, nothing else. Words such as "NaN" or "Infinity" and values beyond the
// double range are not numbers here: an amount or a weight must stay a finite figure.
template <typename Char> std::optional<double> parseRealText(const Char* text, qsizetype size) {
    const auto isDigit = [&](qsizetype i) {
        return i < size && static_cast<char16_t>(text[i]) >= u'0' && static_cast<char16_t>(text[i]) <= u'9';
    };
    qsizetype at = 0;
    if (at < size && (text[at] == Char('+') || text[at] == Char('-')))
        ++at;
    qsizetype digits = 0;
    while (isDigit(at)) {
        ++at;
        ++digits;
    }
    if (at < size && text[at] == Char('.')) {
        ++at;
        while (isDigit(at)) {
            ++at;
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (at < size && (text[at] == Char('e') || text[at] == Char('E'))) {
        ++at;
        if (at < size && (text[at] == Char('+') || text[at] == Char('-')))
            ++at;
        if (!isDigit(at))
            return std::nullopt;
        while (isDigit(at))
            ++at;
    }
    if (at != size)
        return std::nullopt;
    // The text is plain ASCII now; Qt's C locale does the rounding, as it always has.
    QString latin1(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        latin1[i] = QChar(static_cast<char16_t>(text[i]));
    bool ok = false;
    const double number = QLocale::c().toDouble(latin1, &ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// The moment a list is read, for the date-time fallbacks ("now", "now plus two hours").
class ReadingMoment {
public:
    explicit ReadingMoment(QDateTime now) : _now(std::move(now)) {}
    const QDateTime& now() const { return _now; }
    // `now` plus `seconds`, worked out once per reading rather than once per record.
    const QDateTime& nowPlus(qint64 seconds) const {
        if (!_later || _laterSeconds != seconds) {
            _later = _now.addSecs(seconds);
            _laterSeconds = seconds;
        }
        return *_later;
    }

private:
    QDateTime _now;
    mutable std::optional<QDateTime> _later;
    mutable qint64 _laterSeconds = 0;
};

template <typename Object> class JsonRules {
public:
    explicit JsonRules(const Object& object) : _object(object) {}

    // Text(default): a present value must be a string.
    QString text(JsonKey key, const QString& defaultValue = QString()) const {
        const auto& value = _object.find(key);
        if (isMissing(value.kind()))
            return defaultValue;
        requireString(key, value.kind());
        return value.string();
    }

    OptionalText optionalText(JsonKey key) const {
        const auto& value = _object.find(key);
        if (isMissing(value.kind()))
            return std::nullopt;
        requireString(key, value.kind());
        return value.string();
    }

    // A text key whose value is not kept: it is only type-checked.
    void checkText(JsonKey key) const {
        const auto& value = _object.find(key);
        if (!isMissing(value.kind()))
            requireString(key, value.kind());
    }

    // Integer(default): the value's text form parsed as a decimal integer.
    qint64 integer(JsonKey key, qint64 defaultValue) const {
        const auto& value = _object.find(key);
        switch (value.kind()) {
        case JsonKind::Integer:
            return value.integer();
        case JsonKind::Double:
            return integralValue(value.number()).value_or(defaultValue);
        case JsonKind::String:
            return value
                .withText([](const auto* text, qsizetype size) { return parseIntegerText(text, size); })
                .value_or(defaultValue);
        default:
            return defaultValue;
        }
    }

    // Real(default): a number as it is, a string parsed as a decimal real.
    double real(JsonKey key, double defaultValue) const {
        const auto& value = _object.find(key);
        switch (value.kind()) {
        case JsonKind::Integer:
            return static_cast<double>(value.integer());
        case JsonKind::Double:
            return std::isfinite(value.number()) ? value.number() : defaultValue;
        case JsonKind::String:
            return value.withText([](const auto* text, qsizetype size) { return parseRealText(text, size); })
                .value_or(defaultValue);
        default:
            return defaultValue;
        }
    }

    enum class StringOne { Rejected, Accepted };

    // Flag: true for true or the number 1 (and, when accepted, the string "1").
    bool flag(JsonKey key, StringOne stringOne = StringOne::Rejected) const {
        const auto& value = _object.find(key);
        switch (value.kind()) {
        case JsonKind::Boolean:
            return value.boolean();
        case JsonKind::Integer:
            return value.integer() == 1;
        case JsonKind::Double:
            return value.number() == 1.0;
        case JsonKind::String:
            return stringOne == StringOne::Accepted && value.withText([](const auto* text, qsizetype size) {
                return size == 1 && text[0] == '1';
            });
        default:
            return false;
        }
    }

    // Date-time: Text(empty) read as ISO 8601; an empty or unparsable text gives `fallback`.
    QDateTime dateTime(JsonKey key, const QDateTime& fallback) const {
        const auto& value = _object.find(key);
        if (isMissing(value.kind()))
            return fallback;
        requireString(key, value.kind());
        const QDateTime parsed = value.dateTime();
        return parsed.isValid() ? parsed : fallback;
    }

    // Numbers and flags never fail to read, so a numeric or flag key whose value is not kept
    // is not read at all; this names it in the record's reading order.
    void skipNumberOrFlag(JsonKey) const {}

private:
    static bool isMissing(JsonKind kind) { return kind == JsonKind::Missing || kind == JsonKind::Null; }

    static void requireString(JsonKey key, JsonKind kind) {
        if (kind != JsonKind::String)
            throw JsonTypeError(
                QStringLiteral("%1: expected a string, got %2").arg(key.view(), kindName(kind)));
    }

    const Object& _object;
};

} // namespace qel::json
