#pragma once

// Captures the engine's debug-log lines for the life of the object.

#include "services/debug_log.h"

#include <QStringList>

namespace qel::test {

class LogCapture {
public:
    LogCapture() {
        _previous = setLogSink([this](const QString& line) { lines.append(line); });
    }
    ~LogCapture() { setLogSink(std::move(_previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines starting with `prefix`.
    QStringList linesStartingWith(const QString& prefix) const {
        QStringList matching;
        for (const QString& line : lines) {
            if (line.startsWith(prefix)) {
                matching.append(line);
            }
        }
        return matching;
    }

    QStringList lines;

private:
    LogSink _previous;
};

} // namespace qel::test
