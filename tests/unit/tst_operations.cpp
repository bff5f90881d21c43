// Operations on flights, resources, turnarounds, bags, FBO movements, ramp tasks, incidents
// and invoices, run on the demonstration data with a controlled clock.

#include "services/qel_engine.h"
#include "support/memory_stores.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

using namespace qel;

namespace {

// An engine on memory stores whose clock reads `now` (changeable during a test).
struct Fixture {
    // Tests move time by assigning to `*f.now`. The engine's clock holds its own copy of this
    // pointer, so both see the same QDateTime; pointing `now` at a new object would leave the
    // engine on the old time. It has to be declared before `test`, whose initializer captures it.
    std::shared_ptr<QDateTime> now = std::make_shared<QDateTime>(QDate(2026, 5, 10), QTime(10, 0, 0));
    test::TestEngine test = test::makeTestEngine([clock = now] { return *clock; });
    // Bound to the engine reached through `test`, so `test` must be declared above it and outlive
    // it. Members are initialized in declaration order, which makes the sequence clock, engine,
    // reference, spy a requirement.
    QelEngine& engine = *test.engine;
    // The spy connects after the engine has been built, so signals from construction are not
    // counted and the count starts at 0 in each new Fixture.
    QSignalSpy changed{&engine, &QelEngine::changed};
};

// Presence is a separate flag because a data row has to tell "no value" apart from "a value that
// is the empty string"; a plain QString column cannot reliably carry that difference.
OptionalText optionalFrom(const QString& text, bool present) {
    return present ? OptionalText(text) : std::nullopt;
}

} // namespace

// Qt Test calls each private slot as a test. A slot ending in `_data` fills the table for the slot
// of the same name, which then runs once per row. The test bodies build their own Fixture, so
// edits to the seeded lists and notification counts do not carry over from one row to the next.
class TestOperations : public QObject {
    Q_OBJECT

private slots:
    void updateFlightStatus_data();
    void updateFlightStatus();
    void addFlightGoesToTheFront();

    void allocateResource_data();
    void allocateResource();

    void toggleTurnaroundEquipment_data();
    void toggleTurnaroundEquipment();
    void toggleTurnaroundEquipmentTwiceRestores();
    void updateTurnaroundProgress_data();
    void updateTurnaroundProgress();

    void reconcileBag_data();
    void reconcileBag();
    void updateFboStatus_data();
    void updateFboStatus();
    void updateRampTaskStatus_data();
    void updateRampTaskStatus();
    void addedRecordsGetAnUnusedId_data();
    void addedRecordsGetAnUnusedId();
    void markInvoiceDispatched();

    void logIncidentNumbersNewestFirst();
    void logIncidentTakesTheYearFromTheClock();

    void generateInvoiceAmounts_data();
    void generateInvoiceAmounts();
    void generateInvoiceRecord();
    void generateInvoiceDueDate_data();
    void generateInvoiceDueDate();
    void generateInvoiceNumberFollowsAirportCode();
};

// ---- Flights -----------------------------------------------------------------------------

void TestOperations::updateFlightStatus_data() {
    QTest::addColumn<bool>("duplicateFirst");
    QTest::addColumn<qint64>("id");
    // List position, not id: the seeded flight with id 4 sits at index 3. The same column also
    // decides the expected signal count, since an update that finds no flight must not emit
    // `changed`.
    QTest::addColumn<int>("changedIndex"); // -1: nothing changes

    QTest::newRow("seeded flight") << false << qint64(4) << 3;
    QTest::newRow("two flights with one id: first only") << true << qint64(1) << 0;
    QTest::newRow("unknown id") << false << qint64(99) << -1;
    QTest::newRow("unknown id with duplicates present") << true << qint64(0) << -1;
}

void TestOperations::updateFlightStatus() {
    QFETCH(bool, duplicateFirst);
    QFETCH(qint64, id);
    QFETCH(int, changedIndex);

    Fixture f;
    if (duplicateFirst) {
        // The copy keeps the id of the first flight and differs only in its number, giving two
        // records that match id 1. Only the one at index 0 may change.
        FlightRecord copy = f.engine.flights.first();
        copy.flightNumber = QStringLiteral("EK 001 (copy)");
        f.engine.flights.append(copy);
    }
    // Taken after the duplicate is appended, so the snapshot covers it too. QList shares its data
    // until a write, so editing `expected` below leaves the engine's list alone.
    QList<FlightRecord> expected = f.engine.flights;
    if (changedIndex >= 0) {
        expected[changedIndex].status = QStringLiteral("DELAYED");
    }

    f.engine.updateFlightStatus(id, QStringLiteral("DELAYED"));

    // Comparing the whole list, not just the status of one flight, also catches a changed
    // neighbour, a changed order or another field being overwritten.
    QCOMPARE(f.engine.flights, expected);
    QCOMPARE(f.changed.count(), changedIndex >= 0 ? 1 : 0);
}

void TestOperations::addFlightGoesToTheFront() {
    Fixture f;
    const FlightRecord previousFirst = f.engine.flights.first();
    const qsizetype before = f.engine.flights.size();
    FlightRecord record;
    // The given id is expected to survive: the stored record is compared with `record` as a whole.
    // This differs from `addFboMovement` and `addRampTask`, which replace the id they receive.
    record.id = 42;
    record.flightNumber = QStringLiteral("QR 1001");
    record.status = QStringLiteral("SCHEDULED");

    f.engine.addFlight(record);

    QCOMPARE(f.engine.flights.size(), before + 1);
    QCOMPARE(f.engine.flights.at(0), record);
    // The old first flight must have moved to index 1, which shows that the new one was inserted
    // and did not overwrite it.
    QCOMPARE(f.engine.flights.at(1), previousFirst);
    QCOMPARE(f.changed.count(), 1);
}

// ---- Resources ---------------------------------------------------------------------------

void TestOperations::allocateResource_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("hasFlight");
    QTest::addColumn<QString>("flight");
    QTest::addColumn<int>("changedIndex"); // in the list of `kind`; -1: nothing changes
    // Kept apart from `changedIndex` because the two do not always agree. A kind that matches no
    // list changes nothing but still notifies once, whereas a known kind with an unknown id
    // changes nothing and stays silent.
    QTest::addColumn<int>("notifications");

    QTest::newRow("stand freed keeps aircraft type")
        << "stand" << qint64(1) << "AVAILABLE" << false << QString() << 0 << 1;
    QTest::newRow("stand assigned") << "stand" << qint64(3) << "OCCUPIED" << true << "BA 108" << 2 << 1;
    QTest::newRow("gate freed keeps destination")
        << "gate" << qint64(2) << "AVAILABLE" << false << QString() << 1 << 1;
    QTest::newRow("gate assigned") << "gate" << qint64(7) << "BOARDING" << true << "FZ 743" << 6 << 1;
    // A flight is passed on purpose. The expected counter gets only the new status, so the row
    // fails if the flight number has an effect on the counter.
    QTest::newRow("counter ignores the flight")
        << "counter" << qint64(8) << "OPEN" << true << "FZ 742" << 7 << 1;
    QTest::newRow("carousel assigned") << "carousel" << qint64(3) << "ACTIVE" << true << "EK 384" << 2 << 1;
    QTest::newRow("carousel freed keeps origin")
        << "carousel" << qint64(1) << "IDLE" << false << QString() << 0 << 1;
    // Kinds are compared with case, so "Stand" is handled like an unknown kind: stand 1 stays as
    // it is, yet one notification is sent.
    QTest::newRow("kind with a capital letter")
        << "Stand" << qint64(1) << "AVAILABLE" << false << QString() << -1 << 1;
    QTest::newRow("unknown kind") << "runway" << qint64(1) << "CLOSED" << false << QString() << -1 << 1;
    QTest::newRow("known kind, unknown id")
        << "stand" << qint64(99) << "AVAILABLE" << false << QString() << -1 << 0;
    QTest::newRow("counter, unknown id")
        << "counter" << qint64(0) << "CLOSED" << false << QString() << -1 << 0;
}

void TestOperations::allocateResource() {
    QFETCH(QString, kind);
    QFETCH(qint64, id);
    QFETCH(QString, status);
    QFETCH(bool, hasFlight);
    QFETCH(QString, flight);
    QFETCH(int, changedIndex);
    QFETCH(int, notifications);

    Fixture f;
    QList<ResourceStand> stands = f.engine.stands;
    QList<ResourceGate> gates = f.engine.gates;
    QList<ResourceCounter> counters = f.engine.counters;
    QList<ResourceCarousel> carousels = f.engine.carousels;
    const OptionalText flightNumber = optionalFrom(flight, hasFlight);
    // The expectation is built by changing just the status and, except for counters, the flight.
    // Other fields, such as a stand's aircraft type or a gate's destination, keep their seeded
    // values in the copy, so losing one when a resource is freed fails the comparison. An absent
    // flight clears the number.
    if (changedIndex >= 0) {
        if (kind == QLatin1String("stand")) {
            stands[changedIndex].status = status;
            stands[changedIndex].flightNumber = flightNumber;
        } else if (kind == QLatin1String("gate")) {
            gates[changedIndex].status = status;
            gates[changedIndex].flightNumber = flightNumber;
        } else if (kind == QLatin1String("counter")) {
            counters[changedIndex].status = status;
        } else {
            // Reached for "carousel" only because the rows with an index use the four known kinds.
            // A new row with another kind and an index of 0 or more would wrongly edit a carousel
            // here.
            carousels[changedIndex].status = status;
            carousels[changedIndex].flightNumber = flightNumber;
        }
    }

    // The argument order is status, id, kind, flight, which is not the order of the table's
    // columns. Status and kind are both strings, so swapping them would still compile.
    f.engine.allocateResource(status, id, kind, flightNumber);

    // Ids are unique only within one kind: stand 3 and carousel 3 both exist. Checking the four
    // lists in each row shows that the call did not reach a record with the same id in another
    // list.
    QCOMPARE(f.engine.stands, stands);
    QCOMPARE(f.engine.gates, gates);
    QCOMPARE(f.engine.counters, counters);
    QCOMPARE(f.engine.carousels, carousels);
    QCOMPARE(f.changed.count(), notifications);
}

// ---- Turnarounds -------------------------------------------------------------------------

void TestOperations::toggleTurnaroundEquipment_data() {
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("equipment");
    // Names the member expected to flip, as text that the test maps to a pointer. Equipment names
    // are matched without regard to case, so the rows mix upper, lower and mixed spelling.
    QTest::addColumn<QString>("flippedFlag"); // empty: no flag flips
    QTest::addColumn<int>("notifications");

    QTest::newRow("CHOCKS") << qint64(1) << "CHOCKS"
                            << "chocksOn" << 1;
    QTest::newRow("gpu in lower case") << qint64(2) << "gpu"
                                       << "gpuConnected" << 1;
    QTest::newRow("Pbb in mixed case") << qint64(3) << "Pbb"
                                       << "pbbConnected" << 1;
    QTest::newRow("cargo") << qint64(1) << "cargo"
                           << "cargoDoorsOpen" << 1;
    QTest::newRow("PCA (seeded off)") << qint64(1) << "PCA"
                                      << "pcaConnected" << 1;
    QTest::newRow("unknown equipment still notifies") << qint64(1) << "APU"
                                                      << "" << 1;
    // The leading space is not trimmed, so no flag matches. The signal still comes because
    // turnaround 1 was found; the notification depends on the id, not on the equipment name.
    QTest::newRow("padded name is no equipment") << qint64(1) << " GPU"
                                                 << "" << 1;
    QTest::newRow("unknown turnaround") << qint64(7) << "GPU"
                                        << "" << 0;
}

void TestOperations::toggleTurnaroundEquipment() {
    QFETCH(qint64, id);
    QFETCH(QString, equipment);
    QFETCH(QString, flippedFlag);
    QFETCH(int, notifications);

    Fixture f;
    QList<TurnaroundMilestone> expected = f.engine.turnarounds;
    // Indexing with `id - 1` works because the seeded turnarounds have ids 1 to 3 in list order.
    // The guard matters as well: the row with id 7 would read index 6, past the end, but its flag
    // is empty, so it skips this block.
    if (!flippedFlag.isEmpty()) {
        TurnaroundMilestone& t = expected[id - 1];
        // The last branch takes whatever is left, so a misspelled flag name in a new row would
        // silently select `pcaConnected`.
        bool* flag = flippedFlag == QLatin1String("chocksOn")         ? &t.chocksOn
                     : flippedFlag == QLatin1String("gpuConnected")   ? &t.gpuConnected
                     : flippedFlag == QLatin1String("pbbConnected")   ? &t.pbbConnected
                     : flippedFlag == QLatin1String("cargoDoorsOpen") ? &t.cargoDoorsOpen
                                                                      : &t.pcaConnected;
        *flag = !*flag;
    }

    f.engine.toggleTurnaroundEquipment(id, equipment);

    QCOMPARE(f.engine.turnarounds, expected);
    QCOMPARE(f.changed.count(), notifications);
}

void TestOperations::toggleTurnaroundEquipmentTwiceRestores() {
    Fixture f;
    // A second turnaround with id 2 at the end must never be touched.
    TurnaroundMilestone duplicate = f.engine.turnarounds.at(1);
    // Makes the duplicate distinguishable from the original. With three seeded turnarounds it
    // lands at index 3, which is the position checked below.
    duplicate.flightNumber = QStringLiteral("XX 1");
    f.engine.turnarounds.append(duplicate);
    const QList<TurnaroundMilestone> before = f.engine.turnarounds;

    f.engine.toggleTurnaroundEquipment(2, QStringLiteral("gpu"));
    // Checked between the two calls because the final comparison alone would also pass if neither
    // call did anything.
    QCOMPARE(f.engine.turnarounds.at(1).gpuConnected, !before.at(1).gpuConnected);
    QCOMPARE(f.engine.turnarounds.at(3), before.at(3));
    // The second call uses upper case after lower case, so the test also shows that both spellings
    // reach the same flag.
    f.engine.toggleTurnaroundEquipment(2, QStringLiteral("GPU"));

    QCOMPARE(f.engine.turnarounds, before);
    QCOMPARE(f.changed.count(), 2);
}

void TestOperations::updateTurnaroundProgress_data() {
    QTest::addColumn<qint64>("id");
    QTest::addColumn<TurnaroundProgress>("progress");
    // Values are in the same order as the fields of TurnaroundProgress. An empty `{}` in a row's
    // progress means that the field is not given, which leaves the stored percentage unchanged.
    QTest::addColumn<QList<qint64>>("expected"); // deboarding, cleaning, catering, fueling, boarding
    QTest::addColumn<int>("notifications");

    // Seeded turnaround 3: 100, 60, 45, 30, 0, "SERVICING".
    QTest::newRow("boarding 150 stores 100, status kept")
        << qint64(3) << TurnaroundProgress{{}, {}, {}, {}, 150} << QList<qint64>{100, 60, 45, 30, 100} << 1;
    QTest::newRow("catering -5 stores 0")
        << qint64(3) << TurnaroundProgress{{}, {}, -5, {}, {}} << QList<qint64>{100, 60, 0, 30, 0} << 1;
    QTest::newRow("only fueling") << qint64(3) << TurnaroundProgress{{}, {}, {}, 55, {}}
                                  << QList<qint64>{100, 60, 45, 55, 0} << 1;
    // Both ends of the range in one row: 101 is stored as 100 and -1 as 0, while 0, 100 and 42
    // pass unchanged. The explicit 0 for deboarding also shows that zero counts as a given value
    // and is not mistaken for a missing one.
    QTest::newRow("all five") << qint64(3) << TurnaroundProgress{0, 100, 101, -1, 42}
                              << QList<qint64>{0, 100, 100, 0, 42} << 1;
    QTest::newRow("nothing given still notifies")
        << qint64(3) << TurnaroundProgress{} << QList<qint64>{100, 60, 45, 30, 0} << 1;
    // The expected numbers are still those of turnaround 3, because the test reads index 2
    // whatever id was passed.
    QTest::newRow("unknown turnaround")
        << qint64(0) << TurnaroundProgress{1, 1, 1, 1, 1} << QList<qint64>{100, 60, 45, 30, 0} << 0;
}

void TestOperations::updateTurnaroundProgress() {
    QFETCH(qint64, id);
    QFETCH(TurnaroundProgress, progress);
    QFETCH(QList<qint64>, expected);
    QFETCH(int, notifications);

    Fixture f;
    QList<TurnaroundMilestone> others = f.engine.turnarounds;
    // `takeLast` removes turnaround 3 from the copy and returns it, leaving the first two in
    // `others` for the check that they were not touched.
    const TurnaroundMilestone before = others.takeLast();

    f.engine.updateTurnaroundProgress(id, progress);

    TurnaroundMilestone after = f.engine.turnarounds.at(2);
    // The extra parentheses are needed because QCOMPARE is a macro: without them the preprocessor
    // would split the braced list at its commas and see too many arguments.
    QCOMPARE((QList<qint64>{after.deboarding, after.cleaning, after.catering, after.fueling, after.boarding}),
             expected);
    // Even with boarding at 100 the status stays as seeded; progress updates do not move a
    // turnaround to another status.
    QCOMPARE(after.status, QStringLiteral("SERVICING"));
    // The five percentages were checked above, so they are set back to their old values here. The
    // comparison that follows then covers the remaining fields, including ones added to the record
    // later if its equality covers them.
    after.deboarding = before.deboarding;
    after.cleaning = before.cleaning;
    after.catering = before.catering;
    after.fueling = before.fueling;
    after.boarding = before.boarding;
    QCOMPARE(after, before);
    QCOMPARE(f.engine.turnarounds.mid(0, 2), others);
    QCOMPARE(f.changed.count(), notifications);
}

// ---- Bags, FBO, ramp -------------------------------------------------------------------------

void TestOperations::reconcileBag_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("uld");
    QTest::addColumn<int>("changedIndex");
    // Separates a bag without a container from one whose container is an empty string. An empty
    // ULD must leave the optional unset, and the comparison would fail if "" were stored instead.
    QTest::addColumn<bool>("expectContainer");
    QTest::addColumn<QString>("expectedContainer");

    QTest::newRow("no container, empty ULD stays absent") << "0125330192"
                                                          << "" << 4 << false << QString();
    QTest::newRow("no container, ULD given") << "0125330192"
                                             << "AKE-55501" << 4 << true << "AKE-55501";
    // An empty ULD means "no new container", not "remove the container": the bag is marked as
    // loaded and keeps AKE-20811.
    QTest::newRow("container kept on empty ULD") << "0125994013"
                                                 << "" << 3 << true << "AKE-20811";
    QTest::newRow("container replaced") << "0125994013"
                                        << "PMC-00042" << 3 << true << "PMC-00042";
    QTest::newRow("unknown tag") << "0000000000"
                                 << "AKE-1" << -1 << false << QString();
    QTest::newRow("tag is matched exactly") << " 0125330192"
                                            << "AKE-1" << -1 << false << QString();
}

void TestOperations::reconcileBag() {
    QFETCH(QString, tag);
    QFETCH(QString, uld);
    QFETCH(int, changedIndex);
    QFETCH(bool, expectContainer);
    QFETCH(QString, expectedContainer);

    Fixture f;
    // A second bag with the tag of the first must never be touched.
    BrsBag duplicate = f.engine.bags.at(4);
    // The second bag has the same tag as the one at index 4 and is appended at the end, so the
    // first match in list order is the one that must be updated.
    duplicate.passengerName = QStringLiteral("Second holder of the tag");
    f.engine.bags.append(duplicate);
    QList<BrsBag> expected = f.engine.bags;
    // A match sets the status and the authorization together, whether or not a container was
    // given. An unknown tag leaves the list untouched and sends no signal.
    if (changedIndex >= 0) {
        expected[changedIndex].status = QStringLiteral("LOADED_RAMP");
        expected[changedIndex].authorizedToLoad = true;
        expected[changedIndex].uldContainer = optionalFrom(expectedContainer, expectContainer);
    }

    f.engine.reconcileBag(tag, uld);

    QCOMPARE(f.engine.bags, expected);
    QCOMPARE(f.changed.count(), changedIndex >= 0 ? 1 : 0);
}

void TestOperations::updateFboStatus_data() {
    QTest::addColumn<qint64>("id");
    // When false, the call receives no fuel status at all, and the movement must keep the one it
    // had.
    QTest::addColumn<bool>("hasFuel");
    QTest::addColumn<int>("changedIndex");

    QTest::newRow("status and fuel") << qint64(1) << true << 0;
    QTest::newRow("status only keeps fuel status") << qint64(3) << false << 2;
    QTest::newRow("unknown movement") << qint64(4) << true << -1;
}

void TestOperations::updateFboStatus() {
    QFETCH(qint64, id);
    QFETCH(bool, hasFuel);
    QFETCH(int, changedIndex);

    Fixture f;
    QList<FboMovement> expected = f.engine.fboMovements;
    if (changedIndex >= 0) {
        expected[changedIndex].status = QStringLiteral("DEPARTED");
        if (hasFuel) {
            expected[changedIndex].fuelStatus = QStringLiteral("FUELED");
        }
    }

    f.engine.updateFboStatus(id, QStringLiteral("DEPARTED"), optionalFrom(QStringLiteral("FUELED"), hasFuel));

    QCOMPARE(f.engine.fboMovements, expected);
    QCOMPARE(f.changed.count(), changedIndex >= 0 ? 1 : 0);
}

void TestOperations::updateRampTaskStatus_data() {
    QTest::addColumn<qint64>("id");
    QTest::addColumn<int>("changedIndex");

    // Id 5 is at index 4, so a mix-up of id and index would change the wrong task or none.
    QTest::newRow("seeded task") << qint64(5) << 4;
    QTest::newRow("unknown task") << qint64(6) << -1;
}

void TestOperations::updateRampTaskStatus() {
    QFETCH(qint64, id);
    QFETCH(int, changedIndex);

    Fixture f;
    QList<RampServiceTask> expected = f.engine.rampTasks;
    if (changedIndex >= 0) {
        expected[changedIndex].status = QStringLiteral("IN_PROGRESS");
    }

    f.engine.updateRampTaskStatus(id, QStringLiteral("IN_PROGRESS"));

    QCOMPARE(f.engine.rampTasks, expected);
    QCOMPARE(f.changed.count(), changedIndex >= 0 ? 1 : 0);
}

// ---- Incidents ---------------------------------------------------------------------------

// New VIP movements and ramp tasks take one above the largest id present, so that a status
// change for the new record can never reach an older one (backend ids need not be 1..n).
void TestOperations::addedRecordsGetAnUnusedId_data() {
    QTest::addColumn<QList<qint64>>("existingIds");
    QTest::addColumn<qint64>("expectedId");

    QTest::newRow("seed ids 1..n") << QList<qint64>{1, 2, 3} << qint64(4);
    // The largest id is 40, not the last one by rule of position, so the result is 41. Ids are not
    // expected to be sorted, and gaps such as 3 to 6 are not filled.
    QTest::newRow("backend ids with gaps") << QList<qint64>{7, 2, 40} << qint64(41);
    QTest::newRow("list length + 1 would collide") << QList<qint64>{2, 3} << qint64(4);
    QTest::newRow("empty list") << QList<qint64>{} << qint64(1);
    // One above the largest would be 0 here, but the expected id is 1: new ids start at 1 even
    // when the existing ones are all negative.
    QTest::newRow("only negative ids") << QList<qint64>{-5, -1} << qint64(1);
    // Adding one to the largest qint64 would overflow, which is undefined behaviour for signed
    // integers. The expected id is 2, the smallest positive one not taken by 1 and 3.
    QTest::newRow("largest id is the maximum")
        << QList<qint64>{1, std::numeric_limits<qint64>::max(), 3} << qint64(2);
}

void TestOperations::addedRecordsGetAnUnusedId() {
    QFETCH(QList<qint64>, existingIds);
    QFETCH(qint64, expectedId);

    {
        Fixture f;
        // A copy, not a reference, because the list is cleared on the next line and a reference
        // into it would dangle.
        const FboMovement model = f.engine.fboMovements.first();
        f.engine.fboMovements.clear();
        for (qint64 id : existingIds) {
            FboMovement m = model;
            m.id = id;
            f.engine.fboMovements.append(m);
        }
        FboMovement added = model;
        // The id passed in is ignored: 0 here and 999 for the ramp task below both give way to the
        // computed one, which the call returns.
        added.id = 0;
        added.tailNumber = QStringLiteral("VP-CAL");
        added.status = QStringLiteral("SCHEDULED");
        QCOMPARE(f.engine.addFboMovement(added), expectedId);
        // Must come before the status change further down, which would raise the count to 2.
        QCOMPARE(f.changed.count(), 1);
        QCOMPARE(f.engine.fboMovements.size(), existingIds.size() + 1);
        // New movements go to the end of the list, unlike flights, incidents and invoices, which
        // go to the front.
        QCOMPARE(f.engine.fboMovements.last().id, expectedId);
        QCOMPARE(f.engine.fboMovements.last().tailNumber, QStringLiteral("VP-CAL"));

        // A status change by the new id reaches the new movement and nothing else.
        f.engine.updateFboStatus(expectedId, QStringLiteral("ON_STAND"));
        QCOMPARE(f.engine.fboMovements.last().status, QStringLiteral("ON_STAND"));
        // Stops before the last entry, which is the new record. For the empty starting list the
        // size is 1 and the loop does not run.
        for (qsizetype i = 0; i + 1 < f.engine.fboMovements.size(); ++i)
            QCOMPARE(f.engine.fboMovements.at(i).status, model.status);
    }
    {
        // A second Fixture gives the ramp tasks fresh data and a signal count of 0, so the same id
        // table can be checked against both record types.
        Fixture f;
        const RampServiceTask model = f.engine.rampTasks.first();
        f.engine.rampTasks.clear();
        for (qint64 id : existingIds) {
            RampServiceTask t = model;
            t.id = id;
            f.engine.rampTasks.append(t);
        }
        RampServiceTask added = model;
        added.id = 999;
        added.serviceType = QStringLiteral("CATERING");
        added.status = QStringLiteral("PENDING");
        QCOMPARE(f.engine.addRampTask(added), expectedId);
        QCOMPARE(f.changed.count(), 1);
        QCOMPARE(f.engine.rampTasks.last().id, expectedId);
        QCOMPARE(f.engine.rampTasks.last().serviceType, QStringLiteral("CATERING"));

        f.engine.updateRampTaskStatus(expectedId, QStringLiteral("IN_PROGRESS"));
        QCOMPARE(f.engine.rampTasks.last().status, QStringLiteral("IN_PROGRESS"));
        for (qsizetype i = 0; i + 1 < f.engine.rampTasks.size(); ++i)
            QCOMPARE(f.engine.rampTasks.at(i).status, model.status);
    }
}

void TestOperations::markInvoiceDispatched() {
    Fixture f;
    const QList<BillingInvoice> before = f.engine.invoices;

    // The unknown number goes first, while the count is still 0, so a stray signal from it cannot
    // be hidden by the one the successful call sends.
    f.engine.markInvoiceDispatched(QStringLiteral("INV-DXB-2026-9999"));
    QCOMPARE(f.changed.count(), 0);
    QCOMPARE(f.engine.invoices, before);

    // The paid invoice in the middle of the seed list.
    f.engine.markInvoiceDispatched(QStringLiteral("INV-DXB-2026-1048"));
    QCOMPARE(f.changed.count(), 1);
    // The earlier status does not block the change: a paid invoice becomes DISPATCHED as well. The
    // neighbours at 0 and 2 are compared to show that only the matching number was affected.
    QCOMPARE(f.engine.invoices.at(1).status, QStringLiteral("DISPATCHED"));
    QCOMPARE(f.engine.invoices.at(0), before.at(0));
    QCOMPARE(f.engine.invoices.at(2), before.at(2));
}

void TestOperations::logIncidentNumbersNewestFirst() {
    Fixture f;
    const QList<AoccIncident> seeded = f.engine.incidents;

    f.engine.logIncident(QStringLiteral("Bird strike"), QStringLiteral("HIGH"), QStringLiteral("Runway 30R"),
                         QStringLiteral("Reported by EK 384 on short final."));
    // Empty texts are accepted and stored as they are; the incident still gets its number and
    // sends a signal.
    f.engine.logIncident(QString(), QString(), QString(), QString());

    QCOMPARE(f.engine.incidents.size(), seeded.size() + 2);
    // The second incident logged is at index 0 with the higher number, 1003, and the first has
    // moved to index 1 with 1002. The seeded incidents follow in their old order.
    QCOMPARE(f.engine.incidents.at(0),
             (AoccIncident{QStringLiteral("INC-2026-1003"), QString(), QString(), QString(), QString()}));
    QCOMPARE(
        f.engine.incidents.at(1),
        (AoccIncident{QStringLiteral("INC-2026-1002"), QStringLiteral("Bird strike"), QStringLiteral("HIGH"),
                      QStringLiteral("Runway 30R"), QStringLiteral("Reported by EK 384 on short final.")}));
    QCOMPARE(f.engine.incidents.mid(2), seeded);
    QCOMPARE(f.changed.count(), 2);
}

void TestOperations::logIncidentTakesTheYearFromTheClock() {
    Fixture f;
    // With no incidents present the number part starts at 1000, so the expected id depends only on
    // the clock's year and that starting value.
    f.engine.incidents.clear();
    *f.now = QDateTime(QDate(2031, 1, 1), QTime(0, 0, 1));

    f.engine.logIncident(QStringLiteral("t"), QStringLiteral("LOW"), QStringLiteral("l"),
                         QStringLiteral("d"));

    QCOMPARE(f.engine.incidents.at(0).id, QStringLiteral("INC-2031-1000"));
}

// ---- Invoices ----------------------------------------------------------------------------

void TestOperations::generateInvoiceAmounts_data() {
    QTest::addColumn<double>("mtow");
    QTest::addColumn<double>("hours");
    QTest::addColumn<double>("landing");
    QTest::addColumn<double>("parking");
    QTest::addColumn<double>("total");

    // total = landing + parking + 250 + passengers x 15 + 950
    QTest::newRow("A380, 7 hours") << 575.0 << 7.0 << 4887.5 << 875.0 << 11462.5;
    // The passenger estimate changes strictly above 200 t. At 200: 1700 + 375 + 250 + 150 x 15 +
    // 950 = 5525. At 200.5 the estimate doubles to 300, adding 2250 to the total on top of the
    // 4.25 higher landing fee.
    QTest::newRow("exactly 200 t: 150 passengers") << 200.0 << 3.0 << 1700.0 << 375.0 << 5525.0;
    QTest::newRow("200.5 t: 300 passengers") << 200.5 << 3.0 << 1704.25 << 375.0 << 7779.25;
    QTest::newRow("no hours on the stand") << 79.0 << 0.0 << 671.5 << 0.0 << 4121.5;
    // Negative input is neither rejected nor raised to zero: -10 t gives a landing fee of -85 and
    // -1 hour a parking fee of -125. The total is then -85 - 125 + 250 + 2250 + 950 = 3240.
    QTest::newRow("negative amounts accepted") << -10.0 << -1.0 << -85.0 << -125.0 << 3240.0;
}

void TestOperations::generateInvoiceAmounts() {
    QFETCH(double, mtow);
    QFETCH(double, hours);
    QFETCH(double, landing);
    QFETCH(double, parking);
    QFETCH(double, total);

    Fixture f;
    f.engine.generateInvoice(QStringLiteral("A380-800"), QStringLiteral("EK"), QStringLiteral("Emirates"),
                             mtow, hours);

    const BillingInvoice& invoice = f.engine.invoices.first();
    // All these amounts are exact binary fractions, so the expected values are the exact
    // results; a wrong rate, estimate or missing term shows up as a difference.
    QCOMPARE(invoice.mtowTonnes, mtow);
    // The rows imply 8.5 per tonne for landing and 125 per hour for parking: 575 x 8.5 = 4887.5
    // and 7 x 125 = 875.
    QCOMPARE(invoice.landingFee, landing);
    QCOMPARE(invoice.parkingFee, parking);
    QCOMPARE(invoice.aerobridgeFee, 250.0);
    QCOMPARE(invoice.totalAmount, total);
    QCOMPARE(f.changed.count(), 1);
}

void TestOperations::generateInvoiceRecord() {
    Fixture f;
    const QList<BillingInvoice> seeded = f.engine.invoices;

    f.engine.generateInvoice(QStringLiteral("B737-MAX8"), QStringLiteral("FZ"), QStringLiteral("flydubai"),
                             82.2, 2.0);

    QCOMPARE(f.engine.invoices.size(), seeded.size() + 1);
    QCOMPARE(f.engine.invoices.mid(1), seeded);
    // This reference points into the list, so it must not be used after the second
    // `generateInvoice` below, which inserts at the front and may move the elements. The later
    // checks call `first()` again for that reason.
    const BillingInvoice& invoice = f.engine.invoices.first();
    QCOMPARE(invoice.invoiceNumber, QStringLiteral("INV-DXB-2026-1003"));
    QCOMPARE(invoice.airlineCode, QStringLiteral("FZ"));
    QCOMPARE(invoice.airlineName, QStringLiteral("flydubai"));
    QCOMPARE(invoice.aircraftType, QStringLiteral("B737-MAX8"));
    QCOMPARE(invoice.status, QStringLiteral("ISSUED"));
    // Thirty days after the Fixture's date of 10 May 2026: 21 days to the end of May and 9 in
    // June.
    QCOMPARE(invoice.dueDate, QStringLiteral("2026-06-09"));

    // Unreadable mass: billed for 150 passengers (the total is then unreadable as well).
    f.engine.generateInvoice(QString(), QString(), QString(), std::numeric_limits<double>::quiet_NaN(), 0.0);
    // Tested with `isnan` because NaN is not equal to itself under `==`. The invoice is still
    // created, numbered and announced despite the unusable mass.
    QVERIFY(std::isnan(f.engine.invoices.first().landingFee));
    QCOMPARE(f.engine.invoices.first().invoiceNumber, QStringLiteral("INV-DXB-2026-1004"));
    QCOMPARE(f.changed.count(), 2);
}

void TestOperations::generateInvoiceDueDate_data() {
    QTest::addColumn<QDateTime>("issued");
    QTest::addColumn<QString>("dueDate");
    QTest::addColumn<QString>("number");

    // The year in the number comes from the day of issue, not from the due date: the invoice falls
    // due in 2027 but is numbered under 2026.
    QTest::newRow("across the year end") << QDateTime(QDate(2026, 12, 15), QTime(10, 0)) << "2027-01-14"
                                         << "INV-DXB-2026-1003";
    QTest::newRow("late on the last day of the year")
        << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)) << "2027-01-30"
        << "INV-DXB-2026-1003";
    // February 2028 has 29 days, so 10 February plus 30 days is 11 March; in an ordinary year it
    // would be 12 March.
    QTest::newRow("through February of a leap year")
        << QDateTime(QDate(2028, 2, 10), QTime(8, 0)) << "2028-03-11"
        << "INV-DXB-2028-1003";
}

void TestOperations::generateInvoiceDueDate() {
    QFETCH(QDateTime, issued);
    QFETCH(QString, dueDate);
    QFETCH(QString, number);

    Fixture f;
    *f.now = issued;

    f.engine.generateInvoice(QStringLiteral("A330-300"), QStringLiteral("LH"), QStringLiteral("Lufthansa"),
                             242.0, 4.0);

    QCOMPARE(f.engine.invoices.first().dueDate, dueDate);
    QCOMPARE(f.engine.invoices.first().invoiceNumber, number);
}

void TestOperations::generateInvoiceNumberFollowsAirportCode() {
    Fixture f;
    f.engine.generateInvoice(QStringLiteral("A380-800"), QStringLiteral("EK"), QStringLiteral("Emirates"),
                             575.0, 1.0);
    // Changed between two invoices to show that the code is read when each one is generated. The
    // first keeps its DXB number, and the running number goes on from 1003 to 1004 instead of
    // starting again for the new code.
    f.engine.airport.iataCode = QStringLiteral("JFK");
    f.engine.generateInvoice(QStringLiteral("B777-300ER"), QStringLiteral("EK"), QStringLiteral("Emirates"),
                             351.5, 1.0);

    QCOMPARE(f.engine.invoices.at(0).invoiceNumber, QStringLiteral("INV-JFK-2026-1004"));
    QCOMPARE(f.engine.invoices.at(1).invoiceNumber, QStringLiteral("INV-DXB-2026-1003"));
}

// Supplies a `main` with a QCoreApplication and no GUI, so the tests run without a display. The
// .moc include after it is needed because the Q_OBJECT class is defined in a .cpp file; without it
// the class's meta-object code would be missing at link time.
QTEST_GUILESS_MAIN(TestOperations)
#include "tst_operations.moc"
