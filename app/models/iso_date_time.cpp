#include "models/iso_date_time.h"

namespace qel {

namespace {

template <typename Char> class Cursor {
public:
    Cursor(const Char* text, qsizetype size) : _at(text), _end(text + size) {}

    bool atEnd() const { return _at == _end; }
    // Takes `count` ASCII digits as a number; false (taking nothing) unless all are there.
    bool digits(int count, int& value) {
        if (_end - _at < count)
            return false;
        int number = 0;
        for (int i = 0; i < count; ++i) {
            const auto c = static_cast<char16_t>(_at[i]);
            if (c < u'0' || c > u'9')
                return false;
            number = number * 10 + (c - u'0');
        }
        _at += count;
        value = number;
        return true;
    }
    // Takes one character if it is one of `choices`.
    bool oneOf(std::initializer_list<char16_t> choices, char16_t* taken = nullptr) {
        if (atEnd())
            return false;
        const auto c = static_cast<char16_t>(*_at);
        for (const char16_t choice : choices) {
            if (c == choice) {
                ++_at;
                if (taken)
                    *taken = c;
                return true;
            }
        }
        return false;
    }
    bool isDigit() const {
        if (atEnd())
            return false;
        const auto c = static_cast<char16_t>(*_at);
        return c >= u'0' && c <= u'9';
    }
    // Milliseconds from a fraction of at least one digit; digits past the third are dropped.
    bool fraction(int& milliseconds) {
        if (!isDigit())
            return false;
        int value = 0;
        int taken = 0;
        while (isDigit()) {
            if (taken < 3) {
                value = value * 10 + (static_cast<char16_t>(*_at) - u'0');
                ++taken;
            }
            ++_at;
        }
        for (; taken < 3; ++taken)
            value *= 10;
        milliseconds = value;
        return true;
    }

private:
    const Char* _at;
    const Char* _end;
};

template <typename Char> std::optional<IsoDateTimeParts> parse(const Char* text, qsizetype size) {
    Cursor<Char> in(text, size);
    int year = 0;
    int month = 0;
    int day = 0;
    if (!in.digits(4, year) || !in.oneOf({u'-'}) || !in.digits(2, month) || !in.oneOf({u'-'}) ||
        !in.digits(2, day))
        return std::nullopt;
    if (!QDate::isValid(year, month, day))
        return std::nullopt;

    IsoDateTimeParts parts{QDate(year, month, day), QTime(0, 0), std::nullopt};
    if (in.atEnd())
        return parts;

    int hour = 0;
    int minute = 0;
    int second = 0;
    int milliseconds = 0;
    if (!in.oneOf({u'T', u't', u' '}) || !in.digits(2, hour) || !in.oneOf({u':'}) || !in.digits(2, minute))
        return std::nullopt;
    if (in.oneOf({u':'})) {
        if (!in.digits(2, second))
            return std::nullopt;
        if (in.oneOf({u'.', u','}) && !in.fraction(milliseconds))
            return std::nullopt;
    }
    if (!QTime::isValid(hour, minute, second, milliseconds))
        return std::nullopt;
    parts.time = QTime(hour, minute, second, milliseconds);

    char16_t sign = 0;
    if (in.oneOf({u'Z', u'z'})) {
        parts.offsetSeconds = 0;
    } else if (in.oneOf({u'+', u'-'}, &sign)) {
        int offsetHours = 0;
        int offsetMinutes = 0;
        if (!in.digits(2, offsetHours))
            return std::nullopt;
        // The minutes, with or without a colon before them, are optional.
        Cursor<Char> beforeMinutes = in;
        in.oneOf({u':'});
        if (!in.digits(2, offsetMinutes)) {
            in = beforeMinutes;
            offsetMinutes = 0;
        }
        if (offsetHours > 23 || offsetMinutes > 59)
            return std::nullopt;
        const int offset = (offsetHours * 60 + offsetMinutes) * 60;
        parts.offsetSeconds = sign == u'-' ? -offset : offset;
    }
    if (!in.atEnd())
        return std::nullopt;
    return parts;
}

} // namespace

std::optional<IsoDateTimeParts> parseIsoDateTimeParts(const char* text, qsizetype size) {
    return parse(text, size);
}

std::optional<IsoDateTimeParts> parseIsoDateTimeParts(const char16_t* text, qsizetype size) {
    return parse(text, size);
}

QDateTime localDateTime(QDate date, QTime time) {
    return QDateTime(date, time, Qt::LocalTime);
}

QDateTime toDateTime(const IsoDateTimeParts& parts) {
    if (!parts.offsetSeconds)
        return localDateTime(parts.date, parts.time);
    return QDateTime(parts.date, parts.time, Qt::UTC).addSecs(-*parts.offsetSeconds);
}

} // namespace qel
