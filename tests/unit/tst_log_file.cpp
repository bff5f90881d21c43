// The log file a support desk reads: the debug log's lines and the warnings, time-stamped, in a
// file that rotates into two older ones and no more.

#include "services/debug_log.h"
#include "services/log_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace qel;

namespace {

QString read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestLogFile : public QObject {
    Q_OBJECT

private slots:
    // One process, one log file: the test goes through it in order.
    void linesWarningsAndRotation() {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString folder = home.filePath(QStringLiteral("logs"));
        QVERIFY(LogFile::folder().isEmpty());
        LogFile::install(folder, 400);
        QCOMPARE(LogFile::folder(), folder);

        debugLog(QStringLiteral("Fetch flights error: connection refused"));
        qWarning("The window was made before prepareApplication()");
        const QString log = read(QDir(folder).filePath(QStringLiteral("halvern.log")));
        static const QRegularExpression line(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} (debug|warning): .+$"));
        const QStringList lines = log.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        for (const QString& text : lines)
            QVERIFY2(line.match(text).hasMatch(), qPrintable(text));
        QVERIFY(lines[0].endsWith(QLatin1String("debug: Fetch flights error: connection refused")));
        QVERIFY(lines[1].endsWith(QLatin1String("warning: The window was made before prepareApplication()")));

        // Past 400 bytes the file moves on; two older files are kept, never a third.
        for (int i = 0; i < 40; ++i)
            debugLog(QStringLiteral("line %1 of a long day").arg(i));
        const QDir dir(folder);
        QCOMPARE(dir.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name),
                 (QStringList{"halvern.1.log", "halvern.2.log", "halvern.log"}));
        for (const QString& name : dir.entryList({QStringLiteral("*.log")}))
            QVERIFY(QFileInfo(dir.filePath(name)).size() < 400 + 80);
        QVERIFY(read(dir.filePath(QStringLiteral("halvern.log"))).contains(QLatin1String("line 39 of a long day")));
        QVERIFY(!read(dir.filePath(QStringLiteral("halvern.2.log"))).contains(QLatin1String("Fetch flights")));
    }
};

QTEST_GUILESS_MAIN(TestLogFile)
#include "tst_log_file.moc"
