#pragma once

// The ISO 8601 date-times of the backend's records, parsed by hand: a date, optionally a blank
// or T and a time (hh:mm, optional :ss, optional fraction after the seconds), then optionally
// a zone designator Z, +hh:mm, +hhmm or +hh. Nothing else is accepted (no blanks around it, no
// week or ordinal dates). A text with a zone is a UTC date-time; one without is local time.
//
// The parser works on UTF-8 bytes and on UTF-16 alike, so the backend answer reader parses
// the bytes it holds without making a QString first.

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>

#include <optional>

namespace qel {

struct IsoDateTimeParts {
    QDate date;
    QTime time;                       // milliseconds at most; further fraction digits dropped
    std::optional<int> offsetSeconds; // set when the text carries a zone designator
};

// The parts of `text`, or nothing when it is not such a date-time or names an impossible
// calendar date, time or offset (30 February, hour 25, +04:60): those are not rolled over.
std::optional<IsoDateTimeParts> parseIsoDateTimeParts(const char* text, qsizetype size);
std::optional<IsoDateTimeParts> parseIsoDateTimeParts(const char16_t* text, qsizetype size);

// Local wall-clock times as QDateTimes (Qt::LocalTime), decided by the instants' offsets rather
// than by mktime, whose answer for a time that occurs twice depends on the calls before it:
//  - a time that occurs once is that instant, as QDateTime(date, time, Qt::LocalTime) gives it;
//  - a time that occurs twice (the hour repeated when clocks go back) is the first of them,
//    read with the offset in force before the change;
//  - a time that does not occur (the hour skipped when clocks go forward) is read with the
//    offset in force before the change: it moves on by the length of the gap, as Qt 6.7 and
//    later move it
//    (02:30 on a night that skips from 02:00 to 03:00 is 03:30).
// A converter remembers, per local hour, whether a change of offset is anywhere near; in the
// hours where none is, a time costs one conversion.
class LocalTimeConverter {
public:
    QDateTime convert(QDate date, QTime time);

private:
    QHash<qint64, std::optional<qint64>> _hourOffsets; // local hour -> its one offset in ms, if one
};

// With TZ unset, the C library looks at /etc/localtime again (a file system call, under a
// process-wide lock) for every local time it converts, and Qt converts for every local
// date-time it makes, compares or shows: at a large airport's hundred thousand flights that is
// most of the time a load takes. This names that same file in TZ, when TZ is unset and the file
// exists, so that it is read once. The zone is the system's all the same; a change of the
// system's zone while the program runs is seen at its next start. Call it before any thread
// exists (it sets an environment variable). Windows reads its zone its own way: nothing there.
void readSystemTimeZoneOnce();

// The date-time the parts stand for: UTC when they carry an offset, otherwise local time.
QDateTime toDateTime(const IsoDateTimeParts& parts, LocalTimeConverter& localTimes);
QDateTime toDateTime(const IsoDateTimeParts& parts);

// One local time, as LocalTimeConverter converts it.
QDateTime localDateTime(QDate date, QTime time);

} // namespace qel
