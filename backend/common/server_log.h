#pragma once

#include <QString>

namespace qel::backend {

// How much a line matters to the operator; under systemd these become the journal's
// priorities, so that `journalctl -p warning` shows what needs looking at.
enum class LogLevel {
    Error,   // the server cannot do what it should (cannot start, a request failed on a fault)
    Warning, // something that needs attention, such as a limit being reached
    Notice,  // a normal but noteworthy event: refused sign-ins and registrations
    Info,    // everything else: requests, sign-ins, start and stop
};

enum class LogFormat {
    Plain,   // "<local time with milliseconds> <line>"
    Journal, // "<N><line>" (sd-daemon priority prefixes); the journal adds its own time
};

// One line on standard error. Never pass secrets (passwords, tokens, bodies).
void serverLog(const QString& line, LogLevel level = LogLevel::Info);

// Plain until set. Also routes Qt's own warnings through serverLog, so that they carry a
// priority as well.
void setServerLogFormat(LogFormat format);

// Journal when standard error is the journal's stream: systemd names that stream in
// JOURNAL_STREAM ("<device>:<inode>"), and it is only ours while standard error still is that
// file (a child whose output was redirected inherits the variable).
LogFormat detectedLogFormat();

} // namespace qel::backend
