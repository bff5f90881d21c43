/*
 * Turns seconds since the epoch into local ISO 8601 text. The offset for the instant is found
 * first, through two levels of cache, then added to the seconds, and the sum is split into a date
 * and a time of day as if it were UTC. Both caches change during formatting, so threads sharing
 * one formatter would have to take turns.
 */
#include "api/iso_timestamp.h"

#include <QDate>
#include <QDateTime>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qel::backend {

namespace {

constexpr qint64 kSecondsPerDay = 86400;
constexpr qint64 kJulianDayOfEpoch = 2440588; // 1970-01-01

// Rounds down for a positive divisor, where plain division rounds towards zero: -1 by 900 gives
// -1, not 0. Instants before 1970 depend on this.
qint64 floorDiv(qint64 value, qint64 divisor) {
    return value / divisor - ((value % divisor) < 0 ? 1 : 0);
}

// Needs a value from 0 to 99 and writes no terminator.
char* twoDigits(char* out, int value) {
    out[0] = char('0' + value / 10);
    out[1] = char('0' + value % 10);
    return out + 2;
}

struct CivilDate {
    qint64 year;
    int month;
    int day;
};

// The proleptic Gregorian date of a day counted from 1970-01-01 (H. Hinnant's days-to-civil
// algorithm; its years count a year 0, so it agrees with QDate for years from 1 on).
CivilDate civilFromDays(qint64 days) {
    // Day 0 gives era 4, day 135080 of that era, year 369 in it and day 306 of a year starting in
    // March. That is shifted month 10, hence 1 January 1970.
    const qint64 z = days + 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 dayOfEra = z - era * 146097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 shiftedMonth = (5 * dayOfYear + 2) / 153; // March is 0
    const int day = int(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = int(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    // January and February close the shifted year, so they belong to the next calendar year.
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

} // namespace

// The result refers to m_last, so the next call overwrites it.
const IsoTimestampFormatter::Offset& IsoTimestampFormatter::offsetAt(qint64 secondsSinceEpoch) {
    const qint64 bucket = floorDiv(secondsSinceEpoch, 900);
    if (m_haveLast && m_last.quarterHour == bucket)
        return m_last;
    auto cached = m_offsetByQuarterHour.constFind(bucket);
    if (cached == m_offsetByQuarterHour.constEnd())
        cached =
            m_offsetByQuarterHour.insert(bucket, QDateTime::fromSecsSinceEpoch(bucket * 900).offsetFromUtc());
    m_last.quarterHour = bucket;
    // Compare before m_last.seconds is overwritten. Without m_haveLast, a first offset of 0 would
    // match the initial value and return an empty suffix.
    const bool sameOffset = m_haveLast && m_last.seconds == *cached; // its text is still right
    m_last.seconds = *cached;
    m_haveLast = true;
    if (sameOffset)
        return m_last;
    if (m_last.seconds == 0) {
        m_last.suffix[0] = 'Z';
        m_last.suffixLength = 1;
    } else {
        // Whole minutes: an offset with seconds (some historical zones) loses them.
        const int minutes = std::abs(m_last.seconds) / 60;
        // An offset of -12600 seconds is 210 minutes and gives "-03:30". The remainder by 100
        // holds the hours to two digits, so text and terminator fit the eight bytes.
        m_last.suffixLength = std::snprintf(m_last.suffix, sizeof m_last.suffix, "%c%02d:%02d",
                                            m_last.seconds < 0 ? '-' : '+', minutes / 60 % 100, minutes % 60);
    }
    return m_last;
}

int IsoTimestampFormatter::format(qint64 secondsSinceEpoch, char* text) {
    const Offset& offset = offsetAt(secondsSinceEpoch);
    const qint64 local = secondsSinceEpoch + offset.seconds;
    // Rounding down keeps the second of the day within 0 to 86399: local second -1 is day -1,
    // second 86399, or 1969-12-31T23:59:59.
    const qint64 day = floorDiv(local, kSecondsPerDay);
    const int secondOfDay = int(local - day * kSecondsPerDay);
    const CivilDate date = civilFromDays(day);

    int length;
    // Writing the year as two pairs of digits works only in this range.
    if (date.year >= 1 && date.year <= 9999) {
        char* out = text;
        out = twoDigits(out, int(date.year / 100));
        out = twoDigits(out, int(date.year % 100));
        *out++ = '-';
        out = twoDigits(out, date.month);
        *out++ = '-';
        out = twoDigits(out, date.day);
        *out++ = 'T';
        out = twoDigits(out, secondOfDay / 3600);
        *out++ = ':';
        out = twoDigits(out, secondOfDay / 60 % 60);
        *out++ = ':';
        out = twoDigits(out, secondOfDay % 60);
        length = int(out - text);
    } else {
        // Years without four digits (or before year 1, which QDate numbers without a year 0).
        const QDate qdate = QDate::fromJulianDay(kJulianDayOfEpoch + day);
        length = std::snprintf(text, kMaxLength, "%04d-%02d-%02dT%02d:%02d:%02d", qdate.year(), qdate.month(),
                               qdate.day(), secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60);
    }
    // The suffix overwrites the terminator snprintf may have left; the text ends without one, so
    // callers must use the returned length.
    std::memcpy(text + length, offset.suffix, size_t(offset.suffixLength));
    return length + offset.suffixLength;
}

QByteArray IsoTimestampFormatter::format(qint64 secondsSinceEpoch) {
    char text[kMaxLength];
    // The inner call fills the array before the QByteArray constructor copies from it.
    return QByteArray(text, format(secondsSinceEpoch, text));
}

} // namespace qel::backend
