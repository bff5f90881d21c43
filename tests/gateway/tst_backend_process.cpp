// The reference server as a process an operator runs: its version, the form of its log (time
// stamps on a terminal, journal priorities under systemd) and that it cannot be dumped.

#include "support/backend_process.h"
#include "support/dumpability.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using qel::test::defaultBackendExecutable;

namespace {

// Thirty seconds, in milliseconds: long enough for a slow machine, while a server that hangs still
// ends in a failed check.
constexpr int kTimeoutMs = 30'000;

// The journal's name for a file: "<device>:<inode>", as systemd puts it in JOURNAL_STREAM.
QByteArray streamName(const QString& path) {
    // The keyword is needed because the function stat() hides the type of the same name.
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    // Both numbers in decimal, so device 2049 and inode 77 give "2049:77". The casts pick one
    // overload of number() whatever integer types the platform uses for the two fields.
    return QByteArray::number(qulonglong(info.st_dev)) + ':' + QByteArray::number(qulonglong(info.st_ino));
}

// A server started with its standard error going to a file of this test's choosing.
class LoggedServer {
public:
    // The log file is created empty here, before any process runs, because logFormat needs its
    // inode for JOURNAL_STREAM and has to set that variable before start().
    LoggedServer() {
        m_log = m_folder.filePath(QStringLiteral("server.log"));
        QFile(m_log).open(QIODevice::WriteOnly);
    }
    // Stops the process while the folder that holds its log and database is still there; the
    // members are destroyed only after this body.
    ~LoggedServer() { stop(); }

    QString logPath() const { return m_log; }
    QString folder() const { return m_folder.path(); }

    // Starts `serve` on a new SQLite file; true once it says it listens.
    bool start(const QStringList& arguments, const QProcessEnvironment& environment) {
        // The caller's arguments come after the defaults, so they can replace them:
        // startFailureIsAnError turns HTTPS back on by passing --https-port a second time. Port 0
        // lets the system choose a free port, which is then read from the first line of standard
        // output.
        m_process.setProcessEnvironment(environment);
        m_process.setStandardErrorFile(m_log);
        m_process.start(defaultBackendExecutable(),
                        QStringList{"serve", "--db", m_folder.filePath("db.sqlite"), "--http-port", "0",
                                    "--https-port", "off", "--fast-hash", "--failure-delay-max", "0"} +
                            arguments);
        QDeadlineTimer deadline(kTimeoutMs);
        // Ends at the first full line, at the end of the process or at the deadline. The short
        // waits let the other two conditions be looked at even when nothing is printed.
        while (!m_out.contains('\n') && m_process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            m_process.waitForReadyRead(100);
            m_out += m_process.readAllStandardOutput();
        }
        // "LISTENING http=40123" gives port 40123. Without a match the captured text is empty, the
        // port becomes 0 and the caller gets false.
        const auto match = QRegularExpression("^LISTENING http=(\\d+)").match(QString::fromLatin1(m_out));
        m_port = quint16(match.captured(1).toUInt());
        return match.hasMatch();
    }
    quint16 port() const { return m_port; }
    // Asks the process to end before killing it, so that it can still write its closing log line,
    // which logFormat looks for. A second call, as from the destructor, does nothing.
    void stop() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(kTimeoutMs)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    // Reads the file afresh at each call and leaves out empty lines. While the server runs this is
    // only what it has written so far; a file that cannot be opened gives an empty list.
    QStringList logLines() const {
        QFile file(m_log);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private:
    // Declared before m_process and so destroyed after it: the folder is removed once the process
    // object is gone.
    QTemporaryDir m_folder;
    QString m_log;
    QProcess m_process;
    // Standard output gathered by start() and not cleared there, so one object serves for one
    // start.
    QByteArray m_out;
    quint16 m_port = 0;
};

// The line of `lines` that contains `text`, or an empty text.
QString lineWith(const QStringList& lines, const QString& text) {
    for (const QString& line : lines)
        if (line.contains(text))
            return line;
    return {};
}

} // namespace

class TestBackendProcess : public QObject {
    Q_OBJECT

private slots:
    void versionOnTheCommandLineAndAtStart() {
        QProcess version;
        version.start(defaultBackendExecutable(), {"--version"});
        QVERIFY(version.waitForFinished(kTimeoutMs));
        QCOMPARE(version.exitCode(), 0);
        const QString printed = QString::fromUtf8(version.readAllStandardOutput());
        // "qel-backend 1.4.2+317 (Qt 6.7.2)" and a line end would match, with "1.4.2+317" captured
        // for the comparison with the log below.
        const auto match =
            QRegularExpression("^qel-backend (\\d+\\.\\d+\\.\\d+\\+\\d+) \\(Qt 6\\.[0-9.]+\\)\\n$")
                .match(printed);
        QVERIFY2(match.hasMatch(), qPrintable(printed));

        LoggedServer server;
        QVERIFY2(server.start({}, QProcessEnvironment::systemEnvironment()),
                 qPrintable(server.logLines().join('\n')));
        const QStringList lines = server.logLines();
        QVERIFY(!lines.isEmpty());
        QVERIFY2(lines.first().contains(QStringLiteral("qel-backend %1 starting").arg(match.captured(1))),
                 qPrintable(lines.first()));
    }

    // Under systemd (standard error is the journal's stream, as JOURNAL_STREAM names it) every
    // line starts with its priority and carries no time of its own; elsewhere every line starts
    // with the time.
    void logFormat_data() {
        // A keyword, which logFormat turns into a real stream name once the server's log file
        // exists.
        QTest::addColumn<QString>("journalStream"); // "": none; "ours": standard error's; "other"
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("journal");
        QTest::newRow("at a terminal") << "" << QStringList{} << false;
        QTest::newRow("under systemd") << "ours" << QStringList{} << true;
        // The variable is set but names another file, so its mere presence must not switch the
        // format.
        QTest::newRow("inherited from systemd, but redirected") << "other" << QStringList{} << false;
        QTest::newRow("journal asked for") << "" << QStringList{"--log-format", "journal"} << true;
        QTest::newRow("plain asked for under systemd")
            << "ours" << QStringList{"--log-format", "plain"} << false;
    }

    void logFormat() {
        QFETCH(QString, journalStream);
        QFETCH(QStringList, arguments);
        QFETCH(bool, journal);

        LoggedServer server;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The tests may themselves run under systemd, and the server would then inherit a stream
        // name that no row asked for.
        environment.remove("JOURNAL_STREAM");
        if (journalStream == "ours") {
            environment.insert("JOURNAL_STREAM", QString::fromLatin1(streamName(server.logPath())));
        } else if (journalStream == "other") {
            const QString other = server.folder() + "/elsewhere";
            // The file must exist to have an inode. It lies in the same folder as the log, so the
            // two names differ in the inode.
            QFile(other).open(QIODevice::WriteOnly);
            environment.insert("JOURNAL_STREAM", QString::fromLatin1(streamName(other)));
        }
        // One connection at a time: the second one is refused, which is a warning.
        QVERIFY2(server.start(arguments + QStringList{"--max-connections", "1"}, environment),
                 qPrintable(server.logLines().join('\n')));

        QTcpSocket first;
        first.connectToHost(QHostAddress::LocalHost, server.port());
        QVERIFY(first.waitForConnected(kTimeoutMs));
        QTcpSocket second;
        second.connectToHost(QHostAddress::LocalHost, server.port());
        // The system completes the TCP connection before the server decides about it, so
        // connecting succeeds even for the connection that is then refused.
        QVERIFY(second.waitForConnected(kTimeoutMs));
        QVERIFY(second.waitForDisconnected(kTimeoutMs)); // refused with its 503
        const QByteArray body = R"({"username":"nobody","password":"wrong-password"})";
        first.write(
            "POST /backend/api/auth/login.php HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
            "Content-Length: " +
            QByteArray::number(body.size()) + "\r\n\r\n" + body);
        QByteArray answer;
        QDeadlineTimer deadline(kTimeoutMs);
        // The connection stays open after the answer, so the loop waits for the expected text,
        // which may arrive in pieces, and not for a close.
        while (!answer.contains("Invalid username") && !deadline.hasExpired()) {
            first.waitForReadyRead(100);
            answer += first.readAll();
        }
        QVERIFY2(answer.contains("Invalid username"), answer.constData());
        // Stopped before the log is read, so that the "Stopped" line is in it.
        server.stop();

        const QStringList lines = server.logLines();
        static const QRegularExpression timeStamp(
            "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}(Z|[+-]\\d\\d:\\d\\d)? ");
        static const QRegularExpression priority("^<[0-7]>");
        for (const QString& line : lines) {
            // Each line must have one form and lack the other: with journal true, the priority has
            // to match here and the time stamp must not match below.
            QVERIFY2(priority.match(line).hasMatch() == journal, qPrintable(line));
            QVERIFY2(timeStamp.match(line).hasMatch() == !journal, qPrintable(line));
        }
        // The numbers are syslog levels: 4 is a warning, 5 a notice, 6 information. The texts must
        // appear in both formats; the prefix is compared only for the journal.
        const QList<std::pair<QString, QString>> expected{
            {"starting", "<6>"},
            {"Serving on", "<6>"},
            {"connection refused", "<4>"},
            {"Sign-in refused: unknown user", "<5>"},
            {"POST /backend/api/auth/login.php 401", "<6>"},
            {"Stopped", "<6>"},
        };
        for (const auto& [text, prefix] : expected) {
            const QString line = lineWith(lines, text);
            QVERIFY2(!line.isEmpty(), qPrintable(text + " is not in the log:\n" + lines.join('\n')));
            if (journal)
                QVERIFY2(line.startsWith(prefix), qPrintable(line));
        }
    }

    void settingsOutsideTheirChoicesAreRefused_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("registration") << QStringList{"--registration", "yes"} << "--registration needs";
        QTest::newRow("log format") << QStringList{"--log-format", "syslog"} << "--log-format needs";
    }

    void settingsOutsideTheirChoicesAreRefused() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QProcess process;
        process.start(defaultBackendExecutable(), QStringList{"serve", "--http-port", "0"} + arguments);
        QVERIFY(process.waitForFinished(kTimeoutMs));
        QCOMPARE(process.exitCode(), 2);
        // The message must be the very start of standard error, so neither a time stamp nor a
        // priority may stand before it.
        QVERIFY(QString::fromUtf8(process.readAllStandardError()).startsWith(message));
    }

    // What stops the server from starting is an error (journalctl -p err shows it).
    void startFailureIsAnError() {
        LoggedServer server;
        QVERIFY(!server.start({"--log-format", "journal", "--https-port", "0", "--cert",
                               "/nonexistent/cert.pem", "--key", "/nonexistent/key.pem"},
                              QProcessEnvironment::systemEnvironment()));
        server.stop();
        const QString line = lineWith(server.logLines(), "HTTPS:");
        // Level 3 is "error" in syslog's numbering, which is what the journalctl filter selects
        // by.
        QVERIFY2(line.startsWith("<3>HTTPS: no PEM certificate in /nonexistent/cert.pem"), qPrintable(line));
    }

    // A started server is not dumpable and cannot be made to dump a core. What tells (the owner
    // of /proc/<pid>/ files) is also checked on a program that does nothing about it.
    void processCannotBeDumped_data() {
        QTest::addColumn<bool>("server");
        QTest::newRow("qel-backend serve") << true;
        QTest::newRow("a program that does nothing about it") << false;
    }

    void processCannotBeDumped() {
        QFETCH(bool, server);
        QTemporaryDir folder;
        // The server runs as the unprivileged user and creates its database here, so the folder is
        // handed over first.
        QVERIFY(qel::test::giveToUnprivileged(folder.path()));
        QProcess process;
        // For a process of root's the owner of its /proc files would be root either way and tell
        // nothing.
        qel::test::runUnprivileged(process);
        if (server)
            process.start(defaultBackendExecutable(), {"serve", "--db", folder.filePath("db.sqlite"),
                                                       "--http-port", "0", "--https-port", "off"});
        else
            process.start(QStringLiteral("/bin/sleep"), {"60"});
        QVERIFY2(process.waitForStarted(kTimeoutMs), qPrintable(process.errorString()));
        if (server) {
            // Past its start-up, which makes it non-dumpable first thing.
            QByteArray out;
            QDeadlineTimer deadline(kTimeoutMs);
            while (!out.startsWith("LISTENING") && process.state() == QProcess::Running &&
                   !deadline.hasExpired()) {
                process.waitForReadyRead(100);
                out += process.readAllStandardOutput();
            }
            QVERIFY2(out.startsWith("LISTENING"), process.readAllStandardError().constData());
        }
        // Read while the process is alive, since its /proc entry goes away with it.
        const qel::test::Dumpability seen =
            qel::test::dumpabilityOf(process.processId(), qel::test::unprivilegedUid());
        // Ended before the checks, because a failed check returns from the function at once.
        process.terminate();
        if (!process.waitForFinished(kTimeoutMs))
            process.kill();
        process.waitForFinished();
        QVERIFY2(seen.error.isEmpty(), qPrintable(seen.error));
        QCOMPARE(seen.dumpable, !server);
        // A hard limit of 0 cannot be raised again without privilege. The other program has
        // whatever limit it inherited, so nothing is expected of it.
        if (server)
            QCOMPARE(seen.coreLimitHard, std::optional<qint64>(0));
    }
};

// Runs with a QCoreApplication, so no display is needed. The include below brings in the moc
// output for the Q_OBJECT class defined in this source file.
QTEST_GUILESS_MAIN(TestBackendProcess)
#include "tst_backend_process.moc"
