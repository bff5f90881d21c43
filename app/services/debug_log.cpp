/*
 * Sends each line to the installed sink alone or, when none is set, to the log file and then to
 * the qel category.
 */
#include "services/debug_log.h"

#include "services/log_file.h"

Q_LOGGING_CATEGORY(lcQel, "qel")

namespace qel {
namespace {
LogSink& currentSink() {
    static LogSink sink;
    return sink;
}
} // namespace

void debugLog(const QString& line) {
    if (const auto& sink = currentSink()) {
        sink(line);
        return;
    }
    LogFile::append(QStringLiteral("debug"), line);
    qCDebug(lcQel).noquote() << line;
}

LogSink setLogSink(LogSink sink) {
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

} // namespace qel
