/*
 * Formats log lines for a terminal or the journal and writes them to standard error. Once
 * setServerLogFormat has installed the handler, Qt's own messages are given a level and take the
 * same path through serverLog. The shared state is the format, which serverLog reads anew for each
 * line.
 */
#include "common/server_log.h"

#include <QDateTime>
#include <QStringList>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qel::backend {

namespace {

// Atomic because lines may come from any thread while the format is set; relaxed order is enough,
// since no other data is published through it.
std::atomic<LogFormat> g_format{LogFormat::Plain};

// The sd-daemon prefixes (syslog priorities).
const char* journalPrefix(LogLevel level) {
    switch (level) {
    case LogLevel::Error:
        return "<3>";
    case LogLevel::Warning:
        return "<4>";
    case LogLevel::Notice:
        return "<5>";
    case LogLevel::Info:
        break;
    }
    return "<6>";
}

void writeLine(const QByteArray& text) {
    // One write per line, so that lines from other threads (Qt's messages) do not interleave.
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

void qtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    LogLevel level = LogLevel::Info;
    if (type == QtWarningMsg)
        level = LogLevel::Warning;
    else if (type == QtCriticalMsg || type == QtFatalMsg)
        level = LogLevel::Error;
    serverLog(message, level);
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace

void serverLog(const QString& line, LogLevel level) {
    QByteArray text;
    if (g_format.load(std::memory_order_relaxed) == LogFormat::Journal) {
        // For a warning, "a\nb" becomes "<4>a\n<4>b\n".
        const QByteArray prefix = journalPrefix(level);
        // The journal splits at line breaks; each part keeps the priority.
        text = prefix + line.toUtf8().replace('\n', '\n' + prefix) + '\n';
    } else {
        text = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + ' ' + line.toUtf8() + '\n';
    }
    writeLine(text);
}

void setServerLogFormat(LogFormat format) {
    g_format.store(format, std::memory_order_relaxed);
    qInstallMessageHandler(qtMessage);
}

LogFormat detectedLogFormat() {
#ifdef Q_OS_UNIX
    // "8:12345" splits into device 8 and inode 12345. When the variable is unset or has another
    // number of parts, both flags stay false and the result is Plain.
    const QList<QByteArray> stream = qgetenv("JOURNAL_STREAM").split(':');
    bool deviceOk = false;
    bool inodeOk = false;
    const qulonglong device = stream.size() == 2 ? stream.at(0).toULongLong(&deviceOk) : 0;
    const qulonglong inode = stream.size() == 2 ? stream.at(1).toULongLong(&inodeOk) : 0;
    struct stat standardError = {};
    if (deviceOk && inodeOk && ::fstat(STDERR_FILENO, &standardError) == 0 &&
        qulonglong(standardError.st_dev) == device && qulonglong(standardError.st_ino) == inode)
        return LogFormat::Journal;
#endif
    return LogFormat::Plain;
}

} // namespace qel::backend
