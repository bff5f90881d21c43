/*
 * Appends timestamped lines to a log file in one folder and keeps two older generations beside it.
 * Lines come from Qt's message handler, which passes messages on to the handler it replaced, and
 * from direct calls; both end in append, which writes under one mutex. Until install has set a
 * folder, append drops its lines.
 */
#include "services/log_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

namespace qel {

namespace {

struct State {
    QMutex mutex; // messages come from every thread
    QString folder;
    qint64 limit = LogFile::kDefaultLimitBytes;
    QFile file;
    QtMessageHandler previous = nullptr;
};

State& state() {
    static State s;
    return s;
}

QString logPath(const QString& folder, int generation) {
    return QDir(folder).filePath(generation == 0 ? QStringLiteral("halvern.log")
                                                 : QStringLiteral("halvern.%1.log").arg(generation));
}

// With the mutex held.
void rotateIfFull(State& s) {
    // The size is checked before a line is written, so a file can pass the limit by its last line.
    if (s.file.isOpen() && s.file.size() < s.limit)
        return;
    if (s.file.isOpen()) {
        s.file.close();
        // Oldest first, because QFile::rename does not overwrite: 2 is deleted, 1 becomes 2, then
        // 0 becomes 1.
        QFile::remove(logPath(s.folder, 2));
        QFile::rename(logPath(s.folder, 1), logPath(s.folder, 2));
        QFile::rename(logPath(s.folder, 0), logPath(s.folder, 1));
    }
    s.file.setFileName(logPath(s.folder, 0));
    // Lines end with LF on every system (Windows' editors read it), so the file reads the same.
    s.file.open(QIODevice::WriteOnly | QIODevice::Append);
}

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    static const char* const levels[] = {"debug", "warning", "critical", "fatal", "info"};
    // Debug messages reach the file through the debug log itself (LogFile::append).
    if (type != QtDebugMsg && type >= 0 && type < 5)
        LogFile::append(QString::fromLatin1(levels[type]), message);
    if (QtMessageHandler previous = state().previous)
        previous(type, context, message);
}

} // namespace

void LogFile::install(const QString& folder, qint64 limitBytes) {
    State& s = state();
    {
        QMutexLocker lock(&s.mutex);
        // A second install changes nothing; otherwise handleMessage would be saved as its own
        // previous handler and call itself without end.
        if (!s.folder.isEmpty() || !QDir().mkpath(folder))
            return;
        s.folder = folder;
        s.limit = limitBytes;
    }
    s.previous = qInstallMessageHandler(handleMessage);
}

QString LogFile::folder() {
    QMutexLocker lock(&state().mutex);
    return state().folder;
}

void LogFile::append(const QString& level, const QString& text) {
    State& s = state();
    QMutexLocker lock(&s.mutex);
    if (s.folder.isEmpty())
        return;
    rotateIfFull(s);
    if (!s.file.isOpen())
        return;
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz ")) + level +
                         QStringLiteral(": ") + text + QLatin1Char('\n');
    s.file.write(line.toUtf8());
    // Flushed line by line, so a fatal message leaves the buffer before Qt aborts the process.
    s.file.flush();
}

} // namespace qel
