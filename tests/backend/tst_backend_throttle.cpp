// The reference server's guards against one client starving the others: the slow-down after
// failed sign-ins and the bounded pool that hashes passwords. The clock is a parameter, so no
// test waits for real time to pass.

#include "common/username.h"
#include "security/hash_workers.h"
#include "security/sign_in_throttle.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <atomic>

using namespace qel::backend;

namespace {

SignInThrottleSettings settings() {
    SignInThrottleSettings s;
    s.freeAttemptsPerUsernameAndAddress = 3;
    s.freeAttemptsPerAddress = 5;
    s.freeAttemptsPerUsername = 8;
    s.firstDelayMs = 100;
    s.maxDelayMs = 1'000;
    s.forgetAfterMs = 60'000;
    s.maxEntries = 4;
    return s;
}

// One failed attempt after the other, each checked at the time it was given: `count` of them
// from the addresses and for the usernames that `from` and `of` name for the attempt's number.
// Returns the time of the last check.
template <typename From, typename Of>
qint64 failOneAfterTheOther(SignInThrottle& throttle, int count, From from, Of of, qint64 nowMs = 0) {
    for (int i = 0; i < count; ++i) {
        const SignInThrottle::Admission admission = throttle.admit(from(i), of(i), nowMs);
        if (!admission.admitted)
            qFatal("attempt %d refused", i);
        nowMs += admission.waitMs;
    }
    return nowMs;
}

} // namespace

class TestBackendThrottle : public QObject {
    Q_OBJECT

private slots:
    void waitGrowsWithFailedAttempts_data() {
        QTest::addColumn<int>("failures");
        QTest::addColumn<bool>("sameAddress");
        QTest::addColumn<bool>("sameUsername");
        QTest::addColumn<qint64>("wait");

        QTest::newRow("free attempts for a username from an address") << 2 << true << true << qint64(0);
        QTest::newRow("one more than free") << 3 << true << true << qint64(100);
        QTest::newRow("two more: doubled") << 4 << true << true << qint64(200);
        QTest::newRow("capped at the maximum") << 12 << true << true << qint64(1'000);
        QTest::newRow("far beyond: still the maximum") << 60 << true << true << qint64(1'000);
        QTest::newRow("a username from many addresses, below its threshold")
            << 7 << false << true << qint64(0);
        QTest::newRow("a username from many addresses, beyond it") << 9 << false << true << qint64(200);
        QTest::newRow("an address for many usernames, below its free attempts")
            << 4 << true << false << qint64(0);
        QTest::newRow("an address for many usernames, beyond them") << 6 << true << false << qint64(200);
        QTest::newRow("other usernames from other addresses") << 40 << false << false << qint64(0);
    }

    void waitGrowsWithFailedAttempts() {
        QFETCH(int, failures);
        QFETCH(bool, sameAddress);
        QFETCH(bool, sameUsername);
        QFETCH(qint64, wait);
        SignInThrottle throttle(settings());
        const qint64 now = failOneAfterTheOther(
            throttle, failures,
            [&](int i) {
                return sameAddress ? QStringLiteral("10.0.0.1") : QStringLiteral("10.1.0.%1").arg(i);
            },
            [&](int i) { return sameUsername ? usernameKey("Admin") : QStringLiteral("user%1").arg(i); });
        const SignInThrottle::Admission next = throttle.admit("10.0.0.1", usernameKey("ADMIN"), now);
        QVERIFY(next.admitted);
        QCOMPARE(next.waitMs, wait);
    }

    void attemptsArrivingTogetherTakeTurns() {
        SignInThrottle throttle(settings());
        // Twenty guesses at the same moment: three free, then each check the wait after the
        // one before (100, then 200, then 400 ms later); the next would be 800 ms after that,
        // beyond the longest wait, so it and the rest are refused unchecked.
        QList<qint64> waits;
        int refused = 0;
        for (int i = 0; i < 20; ++i) {
            const SignInThrottle::Admission admission = throttle.admit("10.0.0.1", "admin", 0);
            if (admission.admitted) {
                waits << admission.waitMs;
            } else {
                ++refused;
                QCOMPARE(admission.retryAfterMs, qint64(700 + 800 - 1'000));
            }
        }
        QCOMPARE(waits, (QList<qint64>{0, 0, 0, 100, 300, 700}));
        QCOMPARE(refused, 14);
    }

    void aSustainedFloodIsHeldToTheDesignedRate() {
        SignInThrottle throttle(settings());
        // Twenty guesses every 10 ms for 20 s, all failing: after the first few, one check per
        // longest wait (1 s), however many are sent.
        QList<qint64> checks;
        for (qint64 now = 0; now < 20'000; now += 10)
            for (int i = 0; i < 20; ++i) {
                const SignInThrottle::Admission admission = throttle.admit("10.0.0.1", "admin", now);
                if (admission.admitted)
                    checks << now + admission.waitMs;
            }
        std::sort(checks.begin(), checks.end());
        QVERIFY2(checks.size() <= 6 + 20, qPrintable(QString::number(checks.size())));
        QVERIFY2(checks.size() >= 6 + 18, qPrintable(QString::number(checks.size())));
        for (qsizetype i = 7; i < checks.size(); ++i)
            QVERIFY2(checks[i] - checks[i - 1] >= 1'000,
                     qPrintable(QString::number(checks[i] - checks[i - 1])));
    }

    void theUserFromAnotherAddressIsNotSlowed() {
        SignInThrottleSettings highThreshold = settings();
        highThreshold.freeAttemptsPerUsername = 50;
        SignInThrottle throttle(highThreshold);
        for (qint64 now = 0; now < 5'000; now += 10)
            for (int i = 0; i < 20; ++i)
                throttle.admit("10.0.0.1", "admin", now);
        // Fewer checks than the username's threshold went through, so only the attacker's
        // address waits.
        const SignInThrottle::Admission own = throttle.admit("10.0.0.2", "admin", 5'000);
        QVERIFY(own.admitted);
        QCOMPARE(own.waitMs, qint64(0));
        QVERIFY(!throttle.admit("10.0.0.1", "admin", 5'000).admitted);
    }

    void successIsNoFailure() {
        SignInThrottle throttle(settings());
        qint64 now = failOneAfterTheOther(
            throttle, 3, [](int) { return QStringLiteral("10.0.0.1"); },
            [](int) { return QStringLiteral("admin"); });
        SignInThrottle::Admission right = throttle.admit("10.0.0.1", "admin", now);
        QCOMPARE(right.waitMs, qint64(100));
        throttle.succeeded("10.0.0.1", "admin");
        // The username's failures from that address are forgotten.
        QCOMPARE(throttle.admit("10.0.0.1", "admin", now + 200).waitMs, qint64(0));
    }

    void attemptsNeverCheckedDoNotCount() {
        SignInThrottle throttle(settings());
        // Twenty attempts at once that never reached a check (no room to hash them, say).
        for (int i = 0; i < 20; ++i) {
            const SignInThrottle::Admission admission = throttle.admit("10.0.0.1", "admin", 0);
            QVERIFY(admission.admitted);
            QCOMPARE(admission.waitMs, qint64(0));
            throttle.notChecked("10.0.0.1", "admin");
        }
    }

    void attemptsAreForgottenAfterAQuietSpell() {
        SignInThrottle throttle(settings());
        const qint64 now = failOneAfterTheOther(
            throttle, 5, [](int) { return QStringLiteral("10.0.0.1"); },
            [](int) { return QStringLiteral("admin"); }, 1'000);
        QCOMPARE(throttle.admit("10.0.0.1", "admin", now).waitMs, qint64(400));
        QCOMPARE(throttle.admit("10.0.0.1", "admin", now + 400 + 60'000).waitMs, qint64(0));
        QCOMPARE(throttle.usernameAndAddressEntries(), 1);
    }

    void tablesStayBounded() {
        SignInThrottle throttle(settings());
        // Many usernames from many addresses: only the most recent four of each are kept.
        failOneAfterTheOther(
            throttle, 1'000, [](int i) { return QStringLiteral("10.2.%1.%2").arg(i / 256).arg(i % 256); },
            [](int i) { return QStringLiteral("guess%1").arg(i); });
        QCOMPARE(throttle.usernameAndAddressEntries(), 4);
        QCOMPARE(throttle.addressEntries(), 4);
        QCOMPARE(throttle.usernameEntries(), 4);
        // A key that keeps failing stays: the one touched longest ago makes room.
        const qint64 now = failOneAfterTheOther(
            throttle, 4, [](int) { return QStringLiteral("10.9.9.9"); },
            [](int) { return QStringLiteral("victim"); }, 5'000);
        throttle.admit("10.9.9.8", "other", now);
        QCOMPARE(throttle.admit("10.9.9.9", "victim", now + 1).waitMs, qint64(200 - 1));
    }

    void offMeansNoWaitAndNoTable() {
        SignInThrottleSettings off = settings();
        off.maxDelayMs = 0;
        SignInThrottle throttle(off);
        for (int i = 0; i < 50; ++i) {
            const SignInThrottle::Admission admission = throttle.admit("10.0.0.1", "admin", 0);
            QVERIFY(admission.admitted);
            QCOMPARE(admission.waitMs, qint64(0));
        }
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
