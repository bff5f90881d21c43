#pragma once

// ISO 8601 text for instants, in the server's local time with its UTC offset, for example
// "2026-12-15T10:25:00+04:00" ("Z" where the offset is zero).

#include <QByteArray>
#include <QHash>

namespace qel::backend {

class IsoTimestampFormatter {
public:
    static constexpr int kMaxLength = 40;

    // Writes the text to `out` (room for kMaxLength bytes) and gives its length.
    int format(qint64 secondsSinceEpoch, char* out);
    QByteArray format(qint64 secondsSinceEpoch);

private:
    struct Offset {
        qint64 quarterHour = 0;
        int seconds = 0;
        char suffix[8] = {}; // "Z" or "+hh:mm"
        int suffixLength = 0;
    };
    const Offset& offsetAt(qint64 secondsSinceEpoch);

    // Asking the time zone database is by far the slowest step, and offsets only change on
    // quarter-hour boundaries, so the offset is looked up once per quarter hour; records come
    // in id order, and neighbours are mostly in the same quarter hour as the last one.
    QHash<qint64, int> m_offsetByQuarterHour;
    Offset m_last;
    bool m_haveLast = false;
};

} // namespace qel::backend
