// The live simulation, driven tick by tick through runSimulationStep() with a controlled
// clock; the timer itself is only inspected, never waited for.

#include "services/qel_engine.h"
#include "support/memory_stores.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace qel;

namespace {

// Drives the engine's simulation step by step and compares flights, turnarounds, wind and timer
// with values worked out beforehand. Each test builds its own Fixture, whose clock reads a shared
// time that the test may change, so no engine state passes between tests. The tick tests set the
// active flag through switchOn and call the step through tick; the later ones go mainly through
// toggleSimulation and watch the timer and the changed signal. The members of Fixture are
// initialised in the order written, which matters: the clock needs now, and the engine reference
// needs test.
struct Fixture {
    std::shared_ptr<QDateTime> now = std::make_shared<QDateTime>(QDate(2026, 5, 10), QTime(10, 0, 0));
    // The clock holds its own share of the time, so assigning to *now changes what the engine
    // reads next. The member called test does not get in the way of the namespace, because a name
    // before :: is looked up only as a namespace, type or template.
    test::TestEngine test = test::makeTestEngine([clock = now] { return *clock; });
    QelEngine& engine = *test.engine;

    // Switches the simulation on without going through the timer's restart or a reload.
    void switchOn() { engine.isSimulationActive = true; }
    // Calls the step directly, so the outcome depends on the count and not on the 4-second timer.
    // Without switchOn or toggleSimulation(true) before it, the calls change nothing.
    void tick(int count) {
        for (int i = 0; i < count; ++i) {
            engine.runSimulationStep();
        }
    }
    // The timer is found by type among the engine's direct children, which leaves out timers owned
    // by objects further down. The result is null if there is none, so the tests check it before
    // use.
    QTimer* timer() const { return engine.findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly); }
};

} // namespace

class TestSimulation : public QObject {
    Q_OBJECT

private slots:
    void boardingFlights_data();
    void boardingFlights();
    void boardingEdgeCounts_data();
    void boardingEdgeCounts();
    void turnarounds_data();
    void turnarounds();
    void turnaroundBoardedByHandKeepsItsStatus();
    void tickChangesNothingElse();
    void windFollowsTheSecond_data();
    void windFollowsTheSecond();

    void idleTickDoesNothing();
    void noTickAfterDispose();
    void timerAfterConstruction();
    void toggleOnRestartsTheTimer();
    void toggleOffStopsTheTimer();
};

// ---- Ticks -------------------------------------------------------------------------------

void TestSimulation::boardingFlights_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<qint64>("boarded");
    QTest::addColumn<QString>("status");

    // Each tick boards 2 passengers, capped at the number booked, and reaching that number closes
    // the gate. EK 001 starts at 452 of 489: 18 ticks give 452 + 36 = 488, and the 19th would give
    // 490 but stops at 489. EK 201 reaches its 354 exactly, from 352 at tick 86.
    QTest::newRow("EK 001 after 18 ticks") << 0 << 18 << qint64(488) << "BOARDING";
    QTest::newRow("EK 001 closes at tick 19") << 0 << 19 << qint64(489) << "GATE CLOSED";
    QTest::newRow("EK 001 stays closed") << 0 << 40 << qint64(489) << "GATE CLOSED";
    QTest::newRow("EK 201 after 86 ticks") << 1 << 86 << qint64(352) << "BOARDING";
    QTest::newRow("EK 201 closes at tick 87") << 1 << 87 << qint64(354) << "GATE CLOSED";
    QTest::newRow("scheduled BA 108 untouched") << 2 << 30 << qint64(0) << "SCHEDULED";
    QTest::newRow("arrived EK 384 untouched") << 4 << 30 << qint64(472) << "ARRIVED";
}

void TestSimulation::boardingFlights() {
    QFETCH(int, index);
    QFETCH(int, ticks);
    QFETCH(qint64, boarded);
    QFETCH(QString, status);

    Fixture f;
    f.switchOn();
    f.tick(ticks);

    QCOMPARE(f.engine.flights.at(index).paxBoarded, boarded);
    QCOMPARE(f.engine.flights.at(index).status, status);
}

void TestSimulation::boardingEdgeCounts_data() {
    QTest::addColumn<qint64>("booked");
    QTest::addColumn<qint64>("boarded");
    QTest::addColumn<qint64>("boardedAfter");
    QTest::addColumn<QString>("statusAfter");

    // 9 + 2 = 11 is cut to the 10 booked, which also closes the gate.
    QTest::newRow("one seat left") << qint64(10) << qint64(9) << qint64(10) << "GATE CLOSED";
    // -5 + 2 = -3 is still below zero, so the count is held at 0 and boarding goes on.
    QTest::newRow("negative boarded count is raised to 0")
        << qint64(10) << qint64(-5) << qint64(0) << "BOARDING";
    // Boarded equals booked from the start, yet 0 of 0 does not count as a full flight and the
    // gate stays open.
    QTest::newRow("nobody booked") << qint64(0) << qint64(0) << qint64(0) << "BOARDING";
    // -10 lies below -4, so comparing the two counts alone would move this flight; the negative
    // booked count must keep it as it is.
    QTest::newRow("negative booked count is skipped")
        << qint64(-4) << qint64(-10) << qint64(-10) << "BOARDING";
}

void TestSimulation::boardingEdgeCounts() {
    QFETCH(qint64, booked);
    QFETCH(qint64, boarded);
    QFETCH(qint64, boardedAfter);
    QFETCH(QString, statusAfter);

    Fixture f;
    // The counts are replaced before the only tick, so it starts from exactly these values. Flight
    // 0 is already in BOARDING in the seed data, which the step needs to touch it.
    f.engine.flights[0].paxBooked = booked;
    f.engine.flights[0].paxBoarded = boarded;
    f.switchOn();
    f.tick(1);

    QCOMPARE(f.engine.flights.at(0).paxBoarded, boardedAfter);
    QCOMPARE(f.engine.flights.at(0).status, statusAfter);
}

void TestSimulation::turnarounds_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<qint64>("boarding");
    QTest::addColumn<qint64>("catering");
    QTest::addColumn<QString>("status");

    // Boarding gains 3 per tick up to 100, and the tick that reaches 100 sets READY_PUSHBACK.
    // Turnaround 1 goes 95, 98 and then 100 instead of 101.
    QTest::newRow("1: tick 1") << 0 << 1 << qint64(95) << qint64(100) << "BOARDING";
    QTest::newRow("1: tick 2") << 0 << 2 << qint64(98) << qint64(100) << "BOARDING";
    QTest::newRow("1: ready at tick 3") << 0 << 3 << qint64(100) << qint64(100) << "READY_PUSHBACK";
    QTest::newRow("1: unchanged afterwards") << 0 << 20 << qint64(100) << qint64(100) << "READY_PUSHBACK";
    // Catering is at 85 and rests while boarding runs. It resumes at tick 17 with 4 per tick: 89,
    // 93, 97, and at tick 20 the 101 is cut to 100.
    QTest::newRow("2: tick 15") << 1 << 15 << qint64(97) << qint64(85) << "BOARDING";
    QTest::newRow("2: ready at tick 16") << 1 << 16 << qint64(100) << qint64(85) << "READY_PUSHBACK";
    QTest::newRow("2: catering after boarding") << 1 << 20 << qint64(100) << qint64(100) << "READY_PUSHBACK";
    // Catering starts at 45 and has to get far enough before boarding begins: 45 + 8 * 4 = 77 is
    // not enough, 81 at tick 9 is. Boarding then takes over at tick 10, and 33 ticks of 3 give 99
    // at tick 42, with catering resting at 81.
    QTest::newRow("3: catering first") << 2 << 1 << qint64(0) << qint64(49) << "SERVICING";
    QTest::newRow("3: catering 81 at tick 9") << 2 << 9 << qint64(0) << qint64(81) << "SERVICING";
    QTest::newRow("3: boarding starts at tick 10") << 2 << 10 << qint64(3) << qint64(81) << "SERVICING";
    QTest::newRow("3: boarding 99 at tick 42") << 2 << 42 << qint64(99) << qint64(81) << "SERVICING";
    // The status follows boarding alone: the turnaround is ready although catering is still at 81.
    // From tick 44 catering goes on, 81 + 4 * 4 = 97 at tick 47, and ends at 100.
    QTest::newRow("3: ready at tick 43") << 2 << 43 << qint64(100) << qint64(81) << "READY_PUSHBACK";
    QTest::newRow("3: catering 97 at tick 47") << 2 << 47 << qint64(100) << qint64(97) << "READY_PUSHBACK";
    QTest::newRow("3: catering 100 at tick 48") << 2 << 48 << qint64(100) << qint64(100) << "READY_PUSHBACK";
    QTest::newRow("3: unchanged afterwards") << 2 << 70 << qint64(100) << qint64(100) << "READY_PUSHBACK";
}

void TestSimulation::turnarounds() {
    QFETCH(int, index);
    QFETCH(int, ticks);
    QFETCH(qint64, boarding);
    QFETCH(qint64, catering);
    QFETCH(QString, status);

    Fixture f;
    // This is a copy, since a reference would show the values after the ticks and the final
    // comparison would prove nothing.
    const TurnaroundMilestone before = f.engine.turnarounds.at(index);
    f.switchOn();
    f.tick(ticks);

    TurnaroundMilestone after = f.engine.turnarounds.at(index);
    QCOMPARE(after.boarding, boarding);
    QCOMPARE(after.catering, catering);
    QCOMPARE(after.status, status);
    // Nothing else of a turnaround moves: other progress values, times, equipment.
    after.boarding = before.boarding;
    after.catering = before.catering;
    after.status = before.status;
    QCOMPARE(after, before);
}

void TestSimulation::turnaroundBoardedByHandKeepsItsStatus() {
    Fixture f;
    // The 3 names the turnaround found at index 2 below. Boarding gets its 100 by hand here, so no
    // tick brings it there, and it is the arrival at 100 within a tick that sets READY_PUSHBACK.
    // Catering still climbs and needs 14 ticks from 45 to 100, so 20 are enough.
    f.engine.updateTurnaroundProgress(3, TurnaroundProgress{{}, {}, {}, {}, 100});
    f.switchOn();
    f.tick(20);

    const TurnaroundMilestone& t = f.engine.turnarounds.at(2);
    QCOMPARE(t.boarding, qint64(100));
    QCOMPARE(t.catering, qint64(100));
    QCOMPARE(t.status, QStringLiteral("SERVICING"));
}

void TestSimulation::tickChangesNothingElse() {
    Fixture f;
    const QelEngine& e = f.engine;
    // The lists are copied by value before the first tick; references would compare each list with
    // itself.
    const auto stands = e.stands;
    const auto gates = e.gates;
    const auto counters = e.counters;
    const auto carousels = e.carousels;
    const auto incidents = e.incidents;
    const auto invoices = e.invoices;
    const auto bags = e.bags;
    const auto fbo = e.fboMovements;
    const auto ramp = e.rampTasks;
    const auto users = e.airportUsers;
    const QString metar = e.metar;
    QSignalSpy changed(&f.engine, &QelEngine::changed);

    f.switchOn();
    f.tick(5);

    // Each step sends one notice, however many records it moved.
    QCOMPARE(changed.count(), 5);
    QCOMPARE(e.stands, stands);
    QCOMPARE(e.gates, gates);
    QCOMPARE(e.counters, counters);
    QCOMPARE(e.carousels, carousels);
    QCOMPARE(e.incidents, incidents);
    QCOMPARE(e.invoices, invoices);
    QCOMPARE(e.bags, bags);
    QCOMPARE(e.fboMovements, fbo);
    QCOMPARE(e.rampTasks, ramp);
    QCOMPARE(e.airportUsers, users);
    QCOMPARE(e.metar, metar);
    // Wind speed is absent from these checks because a tick does change it, as
    // windFollowsTheSecond shows.
    QCOMPARE(e.windDirectionDeg, qint64(130));
    QCOMPARE(e.temperatureC, qint64(34));
    QCOMPARE(e.qnhHpa, qint64(1012));
    QCOMPARE(e.otpRate, 98.4);
}

void TestSimulation::windFollowsTheSecond_data() {
    QTest::addColumn<int>("second");
    QTest::addColumn<double>("wind");

    // The expected speeds fit 8 + second % 5: second 7 gives 8 + 2 = 10, seconds 10 and 0 give 8,
    // and 59 gives 8 + 4 = 12. None of them is the 9 the engine starts with, so a step that left
    // the wind alone would fail each row.
    QTest::newRow("10:00:07") << 7 << 10.0;
    QTest::newRow("10:00:10") << 10 << 8.0;
    QTest::newRow("10:00:00") << 0 << 8.0;
    QTest::newRow("10:00:59") << 59 << 12.0;
}

void TestSimulation::windFollowsTheSecond() {
    QFETCH(int, second);
    QFETCH(double, wind);

    Fixture f;
    *f.now = QDateTime(QDate(2026, 5, 10), QTime(10, 0, second));
    f.switchOn();
    f.tick(1);

    QCOMPARE(f.engine.windSpeedKts, wind);
}

// ---- Switching and the timer ----------------------------------------------------------------

void TestSimulation::idleTickDoesNothing() {
    Fixture f;
    const QList<FlightRecord> flights = f.engine.flights;
    const QList<TurnaroundMilestone> turnarounds = f.engine.turnarounds;
    *f.now = QDateTime(QDate(2026, 5, 10), QTime(10, 0, 7));
    QSignalSpy changed(&f.engine, &QelEngine::changed);

    f.tick(3);

    QCOMPARE(changed.count(), 0);
    QCOMPARE(f.engine.flights, flights);
    QCOMPARE(f.engine.turnarounds, turnarounds);
    // At second 7 an active tick would have set the wind to 10, so the starting value of 9 shows
    // that the step did not run.
    QCOMPARE(f.engine.windSpeedKts, 9.0);
}

// A disposed engine has to refuse both ways back in: a direct call of the step and a new
// switch-on. The spy is made after dispose, so notices sent before that point are not counted.
void TestSimulation::noTickAfterDispose() {
    Fixture f;
    f.engine.toggleSimulation(true);
    f.engine.dispose();
    QVERIFY(!f.engine.isSimulationTimerRunning());
    const QList<FlightRecord> flights = f.engine.flights;
    const QList<TurnaroundMilestone> turnarounds = f.engine.turnarounds;
    QSignalSpy changed(&f.engine, &QelEngine::changed);

    f.tick(2);
    // Switching on again must not bring a disposed engine's timer back either.
    f.engine.toggleSimulation(true);

    QCOMPARE(changed.count(), 0);
    QCOMPARE(f.engine.flights, flights);
    QCOMPARE(f.engine.turnarounds, turnarounds);
    QVERIFY(!f.engine.isSimulationTimerRunning());
}

// The timer runs from construction although the simulation is still off; until the switch its
// ticks have no effect, which idleTickDoesNothing covers.
void TestSimulation::timerAfterConstruction() {
    Fixture f;
    QTimer* timer = f.timer();
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QVERIFY(!timer->isSingleShot());
    QCOMPARE(timer->interval(), 4000);
    QVERIFY(f.engine.isSimulationTimerRunning());
    QVERIFY(!f.engine.isSimulationActive);
}

void TestSimulation::toggleOnRestartsTheTimer() {
    Fixture f;
    QTimer* timer = f.timer();
    QVERIFY(timer);
    // The timer already runs after construction, so without this stop the check for an active
    // timer would pass even if the switch did not restart it.
    timer->stop();
    QSignalSpy changed(&f.engine, &QelEngine::changed);

    f.engine.toggleSimulation(true);

    QVERIFY(f.engine.isSimulationActive);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 4000);
    QVERIFY(f.engine.isSimulationTimerRunning());
    QCOMPARE(changed.count(), 1);
    // The timer's tick is the simulation step.
    const qint64 boarded = f.engine.flights.at(0).paxBoarded;
    // QTimer's timeout cannot be emitted directly from outside the class, so it is raised by name
    // through the meta-object system. It fires within this call, with no event loop and no
    // 4-second wait.
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
    QCOMPARE(f.engine.flights.at(0).paxBoarded, boarded + 2);
    QCOMPARE(changed.count(), 2);
}

void TestSimulation::toggleOffStopsTheTimer() {
    Fixture f;
    f.engine.toggleSimulation(true);
    // Made after the switch-on, so only the notice of switching off is counted.
    QSignalSpy changed(&f.engine, &QelEngine::changed);

    // The background reload goes to an address that refuses connections; it is not
    // awaited here, and the notification of the switch comes before it ends.
    f.engine.toggleSimulation(false);

    QVERIFY(!f.engine.isSimulationActive);
    QVERIFY(!f.engine.isSimulationTimerRunning());
    QCOMPARE(changed.count(), 1);
    const QList<FlightRecord> flights = f.engine.flights;
    f.tick(1);
    QCOMPARE(f.engine.flights, flights);
    QCOMPARE(changed.count(), 1);

    // Let the refused reload run out (it notifies when it ends) so that the engine is not
    // destroyed under it; its outcome is not this test's business.
    changed.wait(10000);
}

QTEST_GUILESS_MAIN(TestSimulation)
#include "tst_simulation.moc"
