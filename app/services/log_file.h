#pragma once

// The log a support desk reads: every line of the debug log and every warning of the program,
// each after its local time ("2027-01-03 18:22:04.117 warning: ..."), appended to
// <folder>/halvern.log. Past its size limit the file becomes halvern.1.log (the one before it
// halvern.2.log, and an older one goes), so the log never takes more than three times the limit.
// The application keeps it in its per-user data folder (QStandardPaths::AppLocalDataLocation,
// "logs"); the debug log's lines go there whether or not the "qel" category is shown.

#include <QString>

namespace qel {

class LogFile {
public:
    static constexpr qint64 kDefaultLimitBytes = 1024 * 1024;

    // Starts writing into `folder` (made if missing), and takes the program's warnings from
    // Qt's message handler, which still receives them too. Once; later calls change nothing.
    static void install(const QString& folder, qint64 limitBytes = kDefaultLimitBytes);
    // The folder, or empty when no log file is written.
    static QString folder();
    // Appends one line of `level` ("debug", "warning", ...) when a log file is written.
    static void append(const QString& level, const QString& text);
};

} // namespace qel
