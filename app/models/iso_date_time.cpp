#include "models/iso_date_time.h"

#include <QFileInfo>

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

namespace {

constexpr qint64 kHourMs = 60 * 60 * 1000;
// Wider than any offset from UTC (14 hours): the instants a local time can stand for lie
// within this distance of its wall-clock reading.
constexpr qint64 kReachMs = 15 * kHourMs;

// The local offset from UTC in force at an instant, in milliseconds.
qint64 offsetAt(qint64 instantMs) {
    return qint64(QDateTime::fromMSecsSinceEpoch(instantMs, Qt::LocalTime).offsetFromUtc()) * 1000;
}

} // namespace

QDateTime LocalTimeConverter::convert(QDate date, QTime time) {
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    // The wall-clock reading as if it were UTC.
    const qint64 wall = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    const qint64 hour = wall >= 0 ? wall / kHourMs : (wall - kHourMs + 1) / kHourMs;

    auto known = _hourOffsets.constFind(hour);
    if (known == _hourOffsets.constEnd()) {
        // One offset from well before to well after the hour: no change of clocks near it.
        const qint64 before = offsetAt(hour * kHourMs - kReachMs);
        const qint64 after = offsetAt((hour + 1) * kHourMs + kReachMs);
        known = _hourOffsets.insert(hour, before == after ? std::optional<qint64>(before) : std::nullopt);
    }
    if (*known)
        return QDateTime::fromMSecsSinceEpoch(wall - **known, Qt::LocalTime);

    // Near a change: the reading stands for the instants whose offset brings them to it.
    const qint64 offsetBefore = offsetAt(wall - kReachMs);
    const qint64 offsetAfter = offsetAt(wall + kReachMs);
    const qint64 first = wall - offsetBefore;
    if (offsetAt(first) == offsetBefore)
        return QDateTime::fromMSecsSinceEpoch(first, Qt::LocalTime);
    const qint64 second = wall - offsetAfter;
    if (offsetAt(second) == offsetAfter)
        return QDateTime::fromMSecsSinceEpoch(second, Qt::LocalTime);
    // Skipped by the change (the clocks went forward over it): read with the offset in force
    // before, as a clock that was not put forward would show it. That is the reading moved on by
    // the length of the gap (02:30 on a spring-forward night of one hour is 03:30), as Qt 6.7 and
    // later resolve such a time (this Qt calls it invalid).
    return QDateTime::fromMSecsSinceEpoch(first, Qt::LocalTime);
}

void readSystemTimeZoneOnce() {
#if !defined(_WIN32)
    if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
#endif
}

QDateTime localDateTime(QDate date, QTime time) {
    LocalTimeConverter converter;
    return converter.convert(date, time);
}

QDateTime toDateTime(const IsoDateTimeParts& parts, LocalTimeConverter& localTimes) {
    if (!parts.offsetSeconds)
        return localTimes.convert(parts.date, parts.time);
    return QDateTime(parts.date, parts.time, Qt::UTC).addSecs(-*parts.offsetSeconds);
}

QDateTime toDateTime(const IsoDateTimeParts& parts) {
    LocalTimeConverter converter;
    return toDateTime(parts, converter);
}

} // namespace qel
