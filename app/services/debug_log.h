#pragma once

// The application's debug log: one line at a time. By default lines go to the "qel"
// logging category; tests install a sink to capture them.

#include <QLoggingCategory>
#include <QString>

#include <exception>
#include <functional>

Q_DECLARE_LOGGING_CATEGORY(lcQel)

namespace qel {

void debugLog(const QString& line);

// What a caught exception says, for a log line.
inline QString failureText(const std::exception& failure) {
    return QString::fromUtf8(failure.what());
}

using LogSink = std::function<void(const QString& line)>;
// Replaces the sink; an empty function restores the default. Returns the previous sink.
LogSink setLogSink(LogSink sink);

} // namespace qel
