// The reference server while its database cannot serve: a PostgreSQL server stopped under it
// and started again, and an SQLite file on a disk that fills up and is freed again. Requests
// that need the database are answered 503 with Retry-After (not 500 "Internal server error."),
// what needs no write goes on where it can, the outage is logged once with its cause and its
// end once more, and the server works again by itself.
//
// The PostgreSQL server is one of this test's own (scripts/pg-test-cluster), so that stopping it
// touches no other test. The full disk is a small tmpfs mounted over the SQLite file's folder,
// which needs root (as CI runs); elsewhere that case is skipped.

#include "support/backend_process.h"
#include "support/test_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using qel::test::BackendProcess;
using qel::test::BackendStartOptions;
using qel::test::defaultBackendExecutable;
using qel::test::TestDatabase;
using qel::test::TestStore;

namespace {

const QString kPassword = QStringLiteral("Gate-Pass-3958");
const QString kUnavailable = QStringLiteral("The database is unavailable at the moment; try again shortly.");

struct Answer {
    int status = 0;
    QByteArray head;
    QJsonObject body;
};

// One request on a connection of its own; status 0 when no whole answer came.
Answer exchange(quint16 port, const QByteArray& request) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    Answer answer;
    if (!socket.waitForConnected(5'000))
        return answer;
    socket.write(request);
    QByteArray received;
    qsizetype headEnd = -1;
    qsizetype length = -1;
    while (socket.waitForReadyRead(10'000)) {
        received += socket.readAll();
        headEnd = received.indexOf("\r\n\r\n");
        if (headEnd < 0)
            continue;
        const QByteArray head = received.left(headEnd).toLower();
        const qsizetype at = head.indexOf("content-length:");
        length = head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
        if (received.size() >= headEnd + 4 + length)
            break;
    }
    if (headEnd < 0 || received.size() < headEnd + 4 + length)
        return answer;
    answer.head = received.left(headEnd);
    answer.status = answer.head.mid(9, 3).toInt();
    answer.body = QJsonDocument::fromJson(received.mid(headEnd + 4, length)).object();
    return answer;
}

Answer signIn(quint16 port) {
    const QByteArray body = QJsonDocument(QJsonObject{{"username", "admin"}, {"password", kPassword}})
                                .toJson(QJsonDocument::Compact);
    return exchange(port, "POST /backend/api/auth/login.php HTTP/1.1\r\nHost: x\r\nContent-Type: "
                          "application/json\r\nContent-Length: " +
                              QByteArray::number(body.size()) + "\r\n\r\n" + body);
}

Answer flights(quint16 port, const QString& token) {
    return exchange(port, "GET /backend/api/aodb/flights.php HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " +
                              token.toLatin1() + "\r\nX-Data-Id: APT-DXB-9021\r\n\r\n");
}

QString tokenOf(const Answer& answer) {
    return answer.body.value("data").toObject().value("token").toString();
}

// Runs a command; true when it exited with 0. Its output goes to `output`.
bool run(const QString& program, const QStringList& arguments, QString* output = nullptr) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool ok = process.waitForFinished(120'000) && process.exitStatus() == QProcess::NormalExit &&
                    process.exitCode() == 0;
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return ok;
}

// Waits until the server has logged `count` lines containing `text` (its output is read as the
// event loop runs); true when it has.
bool logged(const BackendProcess& server, const QString& text, int count) {
    return QTest::qWaitFor([&] { return server.output().count(text) >= count; }, 10'000);
}

} // namespace

class TestBackendOutage : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_pgState;
    bool m_pgStarted = false;

    bool cluster(const char* command, QString* output = nullptr) {
        return run(QStringLiteral("bash"),
                   {QStringLiteral(QEL_SOURCE_DIR "/scripts/pg-test-cluster"), QString::fromLatin1(command),
                    m_pgState.path()},
                   output);
    }

    // A 503 for the database, not the 500 of a fault.
    static void verifyUnavailable(const Answer& answer) {
        QCOMPARE(answer.status, 503);
        QVERIFY2(answer.head.contains("\r\nRetry-After: 5"), answer.head.constData());
        QCOMPARE(answer.body.value("success"), QJsonValue(false));
        QCOMPARE(answer.body.value("message").toString(), kUnavailable);
        QVERIFY(!answer.body.contains("data"));
    }

private slots:
    void initTestCase() {
        QString output;
        m_pgStarted = cluster("start", &output);
        QVERIFY2(m_pgStarted, qPrintable(output));
        // Every PostgreSQL database of this process is on that server.
        qputenv("QEL_TEST_PG_ENV", QDir(m_pgState.path()).filePath(QStringLiteral("env")).toUtf8());
    }

    void cleanupTestCase() {
        if (m_pgStarted)
            cluster("stop");
    }

    void postgresStoppedAndStartedAgain() {
        BackendProcess server(defaultBackendExecutable(),
                              std::make_shared<TestDatabase>(TestStore::PostgreSql));
        QVERIFY2(server.seed({kPassword}), qPrintable(server.commandOutput()));
        BackendStartOptions options;
        options.https = false;
        QVERIFY2(server.start(options), qPrintable(server.output()));
        const Answer before = signIn(server.httpPort());
        QCOMPARE(before.status, 200);
        const QString token = tokenOf(before);

        QString output;
        QVERIFY2(cluster("pause", &output), qPrintable(output));
        for (int i = 0; i < 4 && !QTest::currentTestFailed(); ++i) {
            verifyUnavailable(signIn(server.httpPort()));
            verifyUnavailable(flights(server.httpPort(), token));
        }
        if (QTest::currentTestFailed())
            return;
        QVERIFY(server.isRunning());
        // Each request has its log line; once the last one is in, so is everything before it.
        QVERIFY(logged(server, QStringLiteral(" 503\n"), 8));
        QCOMPARE(server.output().count(QStringLiteral("Database unavailable")), 1);
        QVERIFY2(server.output().contains(QStringLiteral("cannot connect to PostgreSQL")),
                 qPrintable(server.output()));
        QVERIFY(!server.output().contains(QStringLiteral("Internal error")));

        QVERIFY2(cluster("resume", &output), qPrintable(output));
        // Back by itself once the server is up again (it asks again at most once a second).
        QVERIFY(QTest::qWaitFor([&] { return signIn(server.httpPort()).status == 200; }, 15'000));
        QCOMPARE(flights(server.httpPort(), token).status, 200);
        QVERIFY(logged(server, QStringLiteral("GET /backend/api/aodb/flights.php 200"), 1));
        QCOMPARE(server.output().count(QStringLiteral("Database unavailable")), 1);
        QCOMPARE(server.output().count(QStringLiteral("Database available again")), 1);
    }

    void sqliteOnAFullDisk() {
        auto database = std::make_shared<TestDatabase>(TestStore::Sqlite);
        QVERIFY(database->ensureCreated());
        const QString folder = QFileInfo(database->location()).absolutePath();
        QString output;
        if (!run(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=4m", "tmpfs", folder}, &output))
            QSKIP(qPrintable(QStringLiteral("no tmpfs of its own (mounting one needs root): ") +
                             output.trimmed()));
        auto unmount = qScopeGuard([&] { run(QStringLiteral("umount"), {QStringLiteral("-l"), folder}); });

        BackendProcess server(defaultBackendExecutable(), database);
        QVERIFY2(server.seed({kPassword}), qPrintable(server.commandOutput()));
        BackendStartOptions options;
        options.https = false;
        QVERIFY2(server.start(options), qPrintable(server.output()));
        const Answer before = signIn(server.httpPort());
        QCOMPARE(before.status, 200);
        const QString token = tokenOf(before);

        // Fill the disk (bounded: the tmpfs holds 4 MiB).
        QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(64 * 1024, 'x');
        for (int i = 0; i < 200 && filler.write(block) == block.size() && filler.flush(); ++i) {
        }
        filler.close();

        // A sign-in writes its session: refused for now. Reading the flights needs no write.
        for (int i = 0; i < 5 && !QTest::currentTestFailed(); ++i)
            verifyUnavailable(signIn(server.httpPort()));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(flights(server.httpPort(), token).status, 200);
        QVERIFY(logged(server, QStringLiteral("GET /backend/api/aodb/flights.php 200"), 1));
        QCOMPARE(server.output().count(QStringLiteral("Database unavailable")), 1);
        QVERIFY2(server.output().contains(QStringLiteral("database or disk is full")),
                 qPrintable(server.output()));
        QVERIFY(!server.output().contains(QStringLiteral("Internal error")));
        // The reads that worked meanwhile did not end the outage.
        QCOMPARE(server.output().count(QStringLiteral("Database available again")), 0);

        QVERIFY(filler.remove());
        QCOMPARE(signIn(server.httpPort()).status, 200);
        QVERIFY(logged(server, QStringLiteral("POST /backend/api/auth/login.php 200"), 2));
        QCOMPARE(server.output().count(QStringLiteral("Database unavailable")), 1);
        QCOMPARE(server.output().count(QStringLiteral("Database available again")), 1);
        server.stop();
    }
};

QTEST_GUILESS_MAIN(TestBackendOutage)
#include "tst_backend_outage.moc"
