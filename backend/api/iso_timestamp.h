#pragma once

// ISO 8601 text for instants, in the server's local time with its UTC offset, for example
// "2026-12-15T10:25:00+04:00" ("Z" where the offset is zero).

#include <QByteArray>
#include <QHash>

namespace qel::backend {

class IsoTimestampFormatter {
public:
    QByteArray format(qint64 secondsSinceEpoch);

private:
    int offsetAt(qint64 secondsSinceEpoch);

    // Asking the time zone database is by far the slowest step, and offsets only change on
    // quarter-hour boundaries, so the offset is looked up once per quarter hour.
    QHash<qint64, int> m_offsetByQuarterHour;
};

} // namespace qel::backend
