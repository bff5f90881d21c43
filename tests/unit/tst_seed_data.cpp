// The demonstration data set, built from one start moment.

#include "support/memory_stores.h"

#include <QTest>

using namespace qel;
using namespace qel::test;

// Builds the engine with a test clock and compares its demonstration data with expected values
// written out here. listSizes and recordsAsTabled hold the clock still at kT0, so a time in a
// record can be compared with kT0 plus a fixed offset. The offset test instead uses a clock that
// moves with each reading, and its rows show whether the records share one start moment. The tests
// reach records by fixed index, so the order of the seed records is part of what is tested.
class TestSeedData : public QObject {
    Q_OBJECT

private slots:
    void listSizes();
    void timesAreOffsetsFromOneStartMoment_data();
    void timesAreOffsetsFromOneStartMoment();
    void recordsAsTabled();
};

namespace {
const QDateTime kT0(QDate(2026, 12, 15), QTime(10, 0, 0));
}

// The counts also back the fixed indexes used elsewhere in the class: airportUsers[7], for
// example, needs all eight users.
void TestSeedData::listSizes() {
    auto test = makeTestEngine([] { return kT0; });
    const QelEngine& e = *test.engine;
    QCOMPARE(e.flights.size(), 7);
    QCOMPARE(e.stands.size(), 8);
    QCOMPARE(e.gates.size(), 7);
    QCOMPARE(e.counters.size(), 8);
    QCOMPARE(e.carousels.size(), 6);
    QCOMPARE(e.turnarounds.size(), 3);
    QCOMPARE(e.incidents.size(), 2);
    QCOMPARE(e.invoices.size(), 3);
    QCOMPARE(e.bags.size(), 5);
    QCOMPARE(e.fboMovements.size(), 3);
    QCOMPARE(e.rampTasks.size(), 5);
    QCOMPARE(e.airportUsers.size(), 8);
}

// Qt Test calls this before the test of the same name and then runs that test once per row. The
// rows hold copies of the times, so they stay valid after the engine and the ticking clock go out
// of scope here.
void TestSeedData::timesAreOffsetsFromOneStartMoment_data() {
    QTest::addColumn<QDateTime>("actual");
    QTest::addColumn<qint64>("offsetSeconds");

    // A clock that moves on every reading would give the records different start moments.
    QDateTime ticking = kT0;
    auto test = makeTestEngine([&ticking] {
        ticking = ticking.addSecs(1);
        return ticking;
    });
    const QelEngine& e = *test.engine;
    // The ticking clock returns kT0 + 1 second at its first reading, so the start moment is not
    // kT0 itself. It is worked out from EK 001, which lies 1500 seconds after it: if that flight
    // is at kT0 + 1501, base is 1. EK 201 must then be at 3300 + 1 = 3301, and a record that took
    // a clock reading of its own would be off.
    const qint64 base = kT0.secsTo(e.flights[0].scheduledTime) - 1500;

    auto row = [&](const char* name, const QDateTime& actual, qint64 offset) {
        QTest::newRow(name) << actual << offset + base;
    };
    // EK 001 supplies the base, so this row holds by construction; the rows after it carry the
    // proof.
    row("EK 001 departs", e.flights[0].scheduledTime, 1500);
    row("EK 201 departs", e.flights[1].scheduledTime, 3300);
    row("LH 631 departs", e.flights[3].scheduledTime, 8100);
    row("EK 384 arrived", e.flights[4].scheduledTime, -900);
    row("FZ 742 arrives", e.flights[6].scheduledTime, 2400);
    row("turnaround 1 SOBT", e.turnarounds[0].sobt, 1500);
    row("turnaround 1 TSAT", e.turnarounds[0].tsat, 1680);
    row("turnaround 1 TTOT", e.turnarounds[0].ttot, 2280);
    row("turnaround 2 TTOT", e.turnarounds[1].ttot, 4200);
    row("turnaround 3 TOBT", e.turnarounds[2].tobt, 8100);
    row("turnaround 3 TTOT", e.turnarounds[2].ttot, 9000);
    row("FBO 1", e.fboMovements[0].etaEtd, 2700);
    row("FBO 3", e.fboMovements[2].etaEtd, 14400);
    row("ramp task 1", e.rampTasks[0].scheduledStart, -1500);
    row("ramp task 5", e.rampTasks[4].scheduledStart, 1800);
}

void TestSeedData::timesAreOffsetsFromOneStartMoment() {
    QFETCH(QDateTime, actual);
    QFETCH(qint64, offsetSeconds);
    QCOMPARE(kT0.secsTo(actual), offsetSeconds);
}

void TestSeedData::recordsAsTabled() {
    auto test = makeTestEngine([] { return kT0; });
    const QelEngine& e = *test.engine;

    QCOMPARE(e.flights[0].scheduledTime.time(), QTime(10, 25, 0));
    QCOMPARE(e.flights[4].scheduledTime.time(), QTime(9, 45, 0));
    QCOMPARE(e.flights[4].scheduledTime.secsTo(e.flights[0].scheduledTime), 2400);

    const FlightRecord& ek001 = e.flights[0];
    // The whole record is compared, with the values in the order of its fields. This departure has
    // a gate and no carousel, while the arrival SQ 494 below has a belt and no gate.
    QCOMPARE(ek001,
             (FlightRecord{1, "EK 001", "Emirates", "DEPARTURE", "DXB", "Dubai", "LHR", "London Heathrow",
                           kT0.addSecs(1500), "A380-800", "A6-EVS", QStringLiteral("A1"),
                           QStringLiteral("A-01"), std::nullopt, 489, 452, "BOARDING"}));
    const FlightRecord& sq494 = e.flights[5];
    QCOMPARE(sq494.originName, QStringLiteral("Singapore Changi"));
    QCOMPARE(sq494.destinationIata, QStringLiteral("DXB"));
    QVERIFY(!sq494.gateCode);
    QCOMPARE(sq494.carouselCode, OptionalText(QStringLiteral("Belt 2")));

    QCOMPARE(e.stands[7].status, QStringLiteral("MAINTENANCE"));
    QVERIFY(e.stands[7].hasFuelHydrant && e.stands[7].has400HzPower);
    QVERIFY(!e.gates[6].hasJetbridge);
    QCOMPARE(e.counters[7].status, QStringLiteral("CLOSED"));
    QCOMPARE(e.carousels[4].status, QStringLiteral("ACTIVE"));
    QVERIFY(!e.carousels[4].flightNumber);

    const TurnaroundMilestone& lh = e.turnarounds[2];
    QCOMPARE(lh.catering, 45);
    QCOMPARE(lh.status, QStringLiteral("SERVICING"));
    QVERIFY(lh.chocksOn && lh.gpuConnected && lh.pbbConnected && lh.cargoDoorsOpen && !lh.pcaConnected);
    QCOMPARE(lh.nextFlightOnStand, QStringLiteral("BA 117 JFK"));

    QCOMPARE(e.incidents[0].id, QStringLiteral("INC-2026-0881"));
    QCOMPARE(e.invoices[0].invoiceNumber, QStringLiteral("INV-DXB-2026-1049"));
    QCOMPARE(e.invoices[0].totalAmount, 14597.5); // stored as tabled, not recomputed
    QCOMPARE(e.invoices[2].dueDate, QStringLiteral("2026-11-17"));
    QVERIFY(!e.bags[4].uldContainer);
    QCOMPARE(e.bags[2].passengerName, QStringLiteral("Sheikh Rashed Al-Kindari"));
    QCOMPARE(e.fboMovements[0].destinationIata, QStringLiteral("DXB"));
    QCOMPARE(e.fboMovements[1].originIata, QStringLiteral("DXB"));
    QCOMPARE(e.rampTasks[3].operatorName, QStringLiteral("Aviation Fueling Services"));
    // An empty list would pass this loop unseen; listSizes pins the count at five.
    for (const RampServiceTask& task : e.rampTasks) {
        QCOMPARE(task.flightNumber, QStringLiteral("EK 201"));
        QCOMPARE(task.stand, QStringLiteral("A1"));
    }
    QCOMPARE(e.airportUsers[7].role, QStringLiteral("FIDS_KIOSK"));
    QVERIFY(e.airportUsers[0].email.startsWith(QStringLiteral("director@")));
}

QTEST_GUILESS_MAIN(TestSeedData)
#include "tst_seed_data.moc"
