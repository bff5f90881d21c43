// halvern as a started process: it cannot be dumped, so that neither a core file nor another
// program of the user can take the password it signs in with or its session token.

#include "support/dumpability.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestHostProcess : public QObject {
    Q_OBJECT

private slots:
    void halvernCannotBeDumped() {
        QTemporaryDir home;
        QVERIFY(qel::test::giveToUnprivileged(home.path()));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.filePath(".config"));
        environment.insert("XDG_CACHE_HOME", home.filePath(".cache"));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // Its first debug line comes after the start-up has made it non-dumpable.
        environment.insert("QT_LOGGING_RULES", "qel.debug=true");
        environment.insert("QEL_BACKEND_URL", "https://127.0.0.1:9/backend/api");
        QProcess halvern;
        halvern.setProcessEnvironment(environment);
        halvern.setReadChannel(QProcess::StandardError);
        qel::test::runUnprivileged(halvern);
        halvern.start(QStringLiteral(QEL_HALVERN_PATH), {});
        QVERIFY2(halvern.waitForStarted(30'000), qPrintable(halvern.errorString()));
        QByteArray err;
        QDeadlineTimer deadline(60'000);
        while (!err.contains("Backend:") && halvern.state() == QProcess::Running && !deadline.hasExpired()) {
            halvern.waitForReadyRead(100);
            err += halvern.readAllStandardError();
        }
        const qel::test::Dumpability seen =
            qel::test::dumpabilityOf(halvern.processId(), qel::test::unprivilegedUid());
        halvern.kill();
        halvern.waitForFinished();
        QVERIFY2(err.contains("Backend:"), err.constData());
        QVERIFY2(seen.error.isEmpty(), qPrintable(seen.error));
        QVERIFY(!seen.dumpable);
        QCOMPARE(seen.coreLimitHard, std::optional<qint64>(0));
    }
};

QTEST_GUILESS_MAIN(TestHostProcess)
#include "tst_host_process.moc"
