// The reference server's guards against one client starving the others: the slow-down after
// failed sign-ins and the bounded pool that hashes passwords. The clock is a parameter, so no
// test waits for real time to pass.

#include "common/username.h"
#include "security/hash_workers.h"
#include "security/sign_in_throttle.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <atomic>

using namespace qel::backend;

namespace {

SignInThrottleSettings settings() {
    SignInThrottleSettings s;
    s.freeFailuresPerUsername = 3;
    s.freeFailuresPerAddress = 5;
    s.firstDelayMs = 100;
    s.maxDelayMs = 1'000;
    s.forgetAfterMs = 60'000;
    s.maxEntries = 4;
    return s;
}

} // namespace

class TestBackendThrottle : public QObject {
    Q_OBJECT

private slots:
    void delayGrowsWithFailures_data() {
        QTest::addColumn<int>("failures");
        QTest::addColumn<bool>("sameAddress");
        QTest::addColumn<bool>("sameUsername");
        QTest::addColumn<qint64>("delay");

        QTest::newRow("free failures for a username") << 3 << false << true << qint64(0);
        QTest::newRow("one more than free") << 4 << false << true << qint64(100);
        QTest::newRow("two more: doubled") << 5 << false << true << qint64(200);
        QTest::newRow("capped at the maximum") << 12 << false << true << qint64(1'000);
        QTest::newRow("far beyond: still the maximum") << 200 << false << true << qint64(1'000);
        QTest::newRow("other username, other address") << 12 << false << false << qint64(0);
        QTest::newRow("address below its free failures") << 5 << true << false << qint64(0);
        QTest::newRow("address beyond its free failures") << 7 << true << false << qint64(200);
    }

    void delayGrowsWithFailures() {
        QFETCH(int, failures);
        QFETCH(bool, sameAddress);
        QFETCH(bool, sameUsername);
        QFETCH(qint64, delay);
        SignInThrottle throttle(settings());
        // Each failure from another address for the username, or for another username from the
        // address, so that only one of the two tables counts.
        for (int i = 0; i < failures; ++i)
            throttle.recordFailure(sameAddress ? "10.0.0.1" : QStringLiteral("10.1.0.%1").arg(i),
                                   sameUsername ? usernameKey("Admin") : QStringLiteral("user%1").arg(i), i);
        QCOMPARE(throttle.delayMs("10.0.0.1", usernameKey("ADMIN"), failures), delay);
    }

    void successForgetsTheUsernameOnly() {
        SignInThrottle throttle(settings());
        for (int i = 0; i < 8; ++i)
            throttle.recordFailure("10.0.0.1", "admin", i);
        QCOMPARE(throttle.delayMs("10.0.0.2", "admin", 10), qint64(1'000));
        throttle.recordSuccess("admin");
        QCOMPARE(throttle.delayMs("10.0.0.2", "admin", 10), qint64(0));
        // The address that failed eight times still waits, for any username.
        QCOMPARE(throttle.delayMs("10.0.0.1", "someone", 10), qint64(400));
    }

    void failuresAreForgottenAfterAQuietSpell() {
        SignInThrottle throttle(settings());
        for (int i = 0; i < 5; ++i)
            throttle.recordFailure("10.0.0.1", "admin", 1'000 + i);
        QCOMPARE(throttle.delayMs("10.0.0.9", "admin", 60'000), qint64(200));
        QCOMPARE(throttle.delayMs("10.0.0.9", "admin", 1'004 + 60'000), qint64(0));
        QCOMPARE(throttle.usernameEntries(), 0);
    }

    void tableStaysBounded() {
        SignInThrottle throttle(settings());
        // Many usernames from many addresses: only the most recent four of each are kept.
        for (int i = 0; i < 1'000; ++i)
            throttle.recordFailure(QStringLiteral("10.2.%1.%2").arg(i / 256).arg(i % 256),
                                   QStringLiteral("guess%1").arg(i), i);
        QCOMPARE(throttle.addressEntries(), 4);
        QCOMPARE(throttle.usernameEntries(), 4);
        // A name that keeps failing stays, the one failed longest ago makes room.
        for (int i = 0; i < 4; ++i)
            throttle.recordFailure("10.9.9.9", "victim", 2'000 + i);
        throttle.recordFailure("10.9.9.8", "other", 2'010);
        QCOMPARE(throttle.delayMs("10.0.0.1", "victim", 2'011), qint64(100));
    }

    void offMeansNoDelayAndNoTable() {
        SignInThrottleSettings off = settings();
        off.maxDelayMs = 0;
        SignInThrottle throttle(off);
        for (int i = 0; i < 50; ++i)
            throttle.recordFailure("10.0.0.1", "admin", i);
        QCOMPARE(throttle.delayMs("10.0.0.1", "admin", 50), qint64(0));
        QCOMPARE(throttle.addressEntries(), 0);
    }

    void hashWorkersRefuseBeyondTheirQueue() {
        HashWorkers workers(HashWorkerSettings{1, 2});
        QSemaphore release;
        std::atomic<int> ran{0};
        int done = 0;
        auto blocking = [&] {
            release.acquire();
            ++ran;
        };
        // One running and two waiting fill the pool; the fourth is refused at once.
        for (int i = 0; i < 3; ++i)
            QVERIFY(workers.submit(blocking, [&] { ++done; }));
        QVERIFY(!workers.submit(blocking, [&] { ++done; }));
        QCOMPARE(workers.jobsInFlight(), 3);

        release.release(3);
        QTRY_COMPARE(done, 3);
        QCOMPARE(ran.load(), 3);
        QCOMPARE(workers.jobsInFlight(), 0);
        // Room again.
        QVERIFY(workers.submit([&] { ++ran; }, [&] { ++done; }));
        QTRY_COMPARE(done, 4);
    }

    void doneRunsOnTheOwnersThread() {
        HashWorkers workers(HashWorkerSettings{2, 0});
        QThread* workThread = nullptr;
        QThread* doneThread = nullptr;
        QVERIFY(workers.submit([&] { workThread = QThread::currentThread(); },
                               [&] { doneThread = QThread::currentThread(); }));
        QTRY_VERIFY(doneThread != nullptr);
        QCOMPARE(doneThread, QThread::currentThread());
        QVERIFY(workThread != QThread::currentThread());
    }

    void usernameForms_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("case") << "Admin"
                              << "aDMIN" << true;
        QTest::newRow("full width") << QStringLiteral("\uFF21dmin") << "admin" << true;
        QTest::newRow("composed and decomposed")
            << QStringLiteral("Zo\u00EB") << QStringLiteral("zoe\u0308") << true;
        QTest::newRow("ligature") << QStringLiteral("\uFB01nance") << "FINANCE" << true;
        QTest::newRow("Greek final sigma")
            << QStringLiteral("\u039F\u03A3") << QStringLiteral("\u03BF\u03C2") << true;
        QTest::newRow("different letters") << "admin"
                                           << "admln" << false;
        QTest::newRow("Cyrillic a is another letter") << QStringLiteral("\u0430dmin") << "admin" << false;
    }

    void usernameForms() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(usernameKey(a) == usernameKey(b), same);
    }
};

QTEST_GUILESS_MAIN(TestBackendThrottle)
#include "tst_backend_throttle.moc"
