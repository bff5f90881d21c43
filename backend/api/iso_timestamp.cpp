/*
 * Formats epoch seconds by adding the cached UTC offset and splitting the sum into a day and a
 * second of that day.
 */
#include "api/iso_timestamp.h"

#include <QDate>
#include <QDateTime>

#include <cstdio>
#include <cstdlib>

namespace qel::backend {

namespace {

constexpr qint64 kSecondsPerDay = 86400;
constexpr qint64 kJulianDayOfEpoch = 2440588; // 1970-01-01

// Rounds down where C++ division rounds towards zero, for a positive divisor: -1 / 900 is 0 with
// remainder -1, so the result is -1. Instants before 1970 need this.
qint64 floorDiv(qint64 value, qint64 divisor) {
    return value / divisor - ((value % divisor) < 0 ? 1 : 0);
}

} // namespace

int IsoTimestampFormatter::offsetAt(qint64 secondsSinceEpoch) {
    const qint64 bucket = floorDiv(secondsSinceEpoch, 900);
    const auto cached = m_offsetByQuarterHour.constFind(bucket);
    if (cached != m_offsetByQuarterHour.constEnd())
        return *cached;
    // Asks for the start of the quarter hour, so the cached value does not depend on which second
    // came first: 1000 falls in bucket 1 and asks for 900.
    const int offset = QDateTime::fromSecsSinceEpoch(bucket * 900).offsetFromUtc();
    m_offsetByQuarterHour.insert(bucket, offset);
    return offset;
}

QByteArray IsoTimestampFormatter::format(qint64 secondsSinceEpoch) {
    const int offset = offsetAt(secondsSinceEpoch);
    const qint64 local = secondsSinceEpoch + offset;
    const qint64 day = floorDiv(local, kSecondsPerDay);
    const qint64 secondOfDay = local - day * kSecondsPerDay;
    const QDate date = QDate::fromJulianDay(kJulianDayOfEpoch + day);

    char text[40];
    int length =
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", date.year(), date.month(),
                      date.day(), int(secondOfDay / 3600), int(secondOfDay / 60 % 60), int(secondOfDay % 60));
    if (offset == 0) {
        text[length++] = 'Z';
    } else {
        // The sign is printed separately, so the parts come from the absolute value: -12600 gives
        // 210 minutes and "-03:30".
        const int minutes = std::abs(offset) / 60;
        length += std::snprintf(text + length, sizeof text - size_t(length), "%c%02d:%02d",
                                offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    }
    return QByteArray(text, length);
}

} // namespace qel::backend
