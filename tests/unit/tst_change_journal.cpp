// The engine's change journal: what each operation records, and what a view asking later is
// told, never less than what changed.

#include "services/change_journal.h"
#include "services/qel_engine.h"
#include "support/memory_stores.h"

#include <QTest>

#include <functional>
#include <numeric>

using namespace qel;

// QTest::addColumn and QFETCH carry values as QVariant, so a std::function can be a table column
// only once its type is declared to the meta-type system. The macro has to stand at global scope,
// outside the unnamed namespace. Operation below is an alias of this same type and needs no
// declaration of its own.
Q_DECLARE_METATYPE(std::function<void(QelEngine&)>)

namespace {

// Which list of the engine an operation touches.
const ListJournal& journalOf(const QelEngine& engine, const QString& list) {
    const EngineJournal& j = engine.changes();
    if (list == u"flights")
        return j.flights;
    if (list == u"stands")
        return j.stands;
    if (list == u"gates")
        return j.gates;
    if (list == u"counters")
        return j.counters;
    if (list == u"carousels")
        return j.carousels;
    if (list == u"turnarounds")
        return j.turnarounds;
    if (list == u"incidents")
        return j.incidents;
    if (list == u"invoices")
        return j.invoices;
    if (list == u"bags")
        return j.bags;
    if (list == u"fbo")
        return j.fboMovements;
    if (list == u"ramp")
        return j.rampTasks;
    // Whatever name is not tested above ends here: "users" from the table, but a misspelt name as
    // well. A new list needs its branch here and also in changesOf() and markOf(), or its row
    // would quietly be checked against the airport users.
    return j.airportUsers;
}

// The journal's answer for the engine list of that name, since `mark`.
ListChanges changesOf(const QelEngine& engine, const QString& list, const ListMark& mark) {
    // since() needs the list as well as the mark, because a list swapped without a call to the
    // journal shows only in the list itself. Journal and list must therefore belong together: each
    // name has to pick the same pair here as in markOf().
    const ListJournal& journal = journalOf(engine, list);
    if (list == u"flights")
        return journal.since(mark, engine.flights);
    if (list == u"stands")
        return journal.since(mark, engine.stands);
    if (list == u"gates")
        return journal.since(mark, engine.gates);
    if (list == u"counters")
        return journal.since(mark, engine.counters);
    if (list == u"carousels")
        return journal.since(mark, engine.carousels);
    if (list == u"turnarounds")
        return journal.since(mark, engine.turnarounds);
    if (list == u"incidents")
        return journal.since(mark, engine.incidents);
    if (list == u"invoices")
        return journal.since(mark, engine.invoices);
    if (list == u"bags")
        return journal.since(mark, engine.bags);
    if (list == u"fbo")
        return journal.since(mark, engine.fboMovements);
    if (list == u"ramp")
        return journal.since(mark, engine.rampTasks);
    return journal.since(mark, engine.airportUsers);
}

// Call it before the operation under test; the mark is the point from which changesOf() later
// counts.
ListMark markOf(const QelEngine& engine, const QString& list) {
    const ListJournal& journal = journalOf(engine, list);
    if (list == u"flights")
        return journal.mark(engine.flights);
    if (list == u"stands")
        return journal.mark(engine.stands);
    if (list == u"gates")
        return journal.mark(engine.gates);
    if (list == u"counters")
        return journal.mark(engine.counters);
    if (list == u"carousels")
        return journal.mark(engine.carousels);
    if (list == u"turnarounds")
        return journal.mark(engine.turnarounds);
    if (list == u"incidents")
        return journal.mark(engine.incidents);
    if (list == u"invoices")
        return journal.mark(engine.invoices);
    if (list == u"bags")
        return journal.mark(engine.bags);
    if (list == u"fbo")
        return journal.mark(engine.fboMovements);
    if (list == u"ramp")
        return journal.mark(engine.rampTasks);
    return journal.mark(engine.airportUsers);
}

using Operation = std::function<void(QelEngine&)>;

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name. The class has no fields: each test builds its own journal or engine,
// so their order does not matter.
class TestChangeJournal : public QObject {
    Q_OBJECT

private slots:
    void viewsLearnWhatChangedSince();
    void operationsRecordWhatTheyChange_data();
    void operationsRecordWhatTheyChange();
    void simulationRecordsTheRecordsItMoves();
    void aListReplacedBehindTheJournalIsEverything();
};

// Several changes between two looks arrive as one ascending set; a change of shape, a mark never
// taken or a view that fell too far behind read as everything.
void TestChangeJournal::viewsLearnWhatChangedSince() {
    // The list is const and stays as it is throughout, so every answer below comes from the calls
    // made on the journal alone.
    const QList<int> list(100, 0);
    ListJournal journal;
    QVERIFY(journal.since(ListMark(), list).everything);

    const ListMark start = journal.mark(list);
    QVERIFY(journal.since(start, list).isEmpty());
    // Row 40 is recorded twice and row 5 after row 77, yet the answer must be {3, 5, 40, 77}:
    // duplicates merged, order ascending, however the calls were split.
    journal.changed(40);
    journal.changed(QList<qsizetype>{3, 40, 77});
    journal.changed(5);
    QCOMPARE(journal.since(start, list).rows, (QList<qsizetype>{3, 5, 40, 77}));
    QVERIFY(!journal.since(start, list).everything);

    // Asking or marking uses nothing up. Each mark keeps its own starting point, so after row 9
    // the later mark sees {9} while the earlier one still sees all five rows.
    const ListMark middle = journal.mark(list);
    journal.changed(9);
    QCOMPARE(journal.since(middle, list).rows, QList<qsizetype>{9});
    QCOMPARE(journal.since(start, list).rows, (QList<qsizetype>{3, 5, 9, 40, 77}));

    // After an insertion or removal an old position may mean another record, so row numbers
    // gathered before it are worthless to both marks. A mark taken afterwards starts with nothing
    // to report.
    journal.reshaped();
    QVERIFY(journal.since(start, list).everything);
    QVERIFY(journal.since(middle, list).everything);
    const ListMark afterReshape = journal.mark(list);
    QVERIFY(journal.since(afterReshape, list).isEmpty());

    // Far behind: more single changes than the journal keeps.
    for (int i = 0; i < 100; ++i)
        journal.changed(i % 100);
    // The loop recorded rows 0 to 99 one by one, 100 changes after this mark. A journal able to
    // list them all would fail here, so this bounds how much history it may keep.
    QVERIFY(journal.since(afterReshape, list).everything);
    // Falling behind belongs to the mark, not to the journal: a view that looks again gets exact
    // rows from here on.
    const ListMark recent = journal.mark(list);
    journal.changed(1);
    QCOMPARE(journal.since(recent, list).rows, QList<qsizetype>{1});
    // One enormous change is everything at once.
    QList<qsizetype> all(20000);
    // Fills in positions 0 to 19999. Since `recent` only row 1 had been recorded, so it is this
    // single call that turns the answer into everything.
    std::iota(all.begin(), all.end(), 0);
    journal.changed(all);
    QVERIFY(journal.since(recent, list).everything);
}

// Each operation records its list: the position of the one record it changed, or a change of
// shape when it inserts or appends. A look-up that finds nothing records nothing.
void TestChangeJournal::operationsRecordWhatTheyChange_data() {
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("list");
    QTest::addColumn<qsizetype>("row"); // -1: the list changed shape; -2: nothing recorded

    // The typed parameters do the conversions: a lambda becomes an Operation and a literal such as
    // 3 or -2 a qsizetype. Streamed directly into newRow() they would have other types than the
    // columns declare, which Qt Test rejects.
    const auto row = [](const char* name, Operation operation, const char* list, qsizetype position) {
        QTest::newRow(name) << operation << QString::fromLatin1(list) << position;
    };
    // Seed ids are 1.. in list order for flights and resources (checked in the test).
    row(
        "flight status", [](QelEngine& e) { e.updateFlightStatus(e.flights.at(3).id, "DELAYED"); }, "flights",
        3);
    // The other rows read the id or tag from the engine they are handed, at the position they
    // expect back, so they do not depend on particular seed values. They do need the seed lists to
    // be long enough, four flights for at(3) for instance.
    row(
        "unknown flight", [](QelEngine& e) { e.updateFlightStatus(-5, "DELAYED"); }, "flights", -2);
    row(
        "new flight", [](QelEngine& e) { e.addFlight(e.flights.constFirst()); }, "flights", -1);
    // The next four rows go through the same method; its third argument names the kind of
    // resource, and only the journal of that kind is looked at.
    row(
        "stand",
        [](QelEngine& e) { e.allocateResource("OCCUPIED", e.stands.at(2).id, "stand", QString("X 1")); },
        "stands", 2);
    row(
        "gate",
        [](QelEngine& e) { e.allocateResource("BOARDING", e.gates.at(1).id, "gate", QString("X 1")); },
        "gates", 1);
    row(
        "counter", [](QelEngine& e) { e.allocateResource("OPEN", e.counters.at(0).id, "counter"); },
        "counters", 0);
    row(
        "belt",
        [](QelEngine& e) { e.allocateResource("ACTIVE", e.carousels.at(1).id, "carousel", QString("X")); },
        "carousels", 1);
    row(
        "equipment", [](QelEngine& e) { e.toggleTurnaroundEquipment(e.turnarounds.at(1).id, "GPU"); },
        "turnarounds", 1);
    row(
        "progress",
        [](QelEngine& e) {
            TurnaroundProgress progress;
            progress.boarding = 50;
            e.updateTurnaroundProgress(e.turnarounds.at(2).id, progress);
        },
        "turnarounds", 2);
    // Bags are found by their tag and invoices, further down, by their number, not by an id.
    row(
        "bag", [](QelEngine& e) { e.reconcileBag(e.bags.at(2).bagTag, "AKE1"); }, "bags", 2);
    row(
        "unknown bag", [](QelEngine& e) { e.reconcileBag("nope", "AKE1"); }, "bags", -2);
    row(
        "FBO status", [](QelEngine& e) { e.updateFboStatus(e.fboMovements.at(1).id, "ON_STAND"); }, "fbo", 1);
    row(
        "new FBO movement", [](QelEngine& e) { e.addFboMovement(e.fboMovements.constFirst()); }, "fbo", -1);
    row(
        "ramp status", [](QelEngine& e) { e.updateRampTaskStatus(e.rampTasks.at(0).id, "COMPLETED"); },
        "ramp", 0);
    row(
        "new ramp task", [](QelEngine& e) { e.addRampTask(e.rampTasks.constFirst()); }, "ramp", -1);
    row(
        "invoice dispatched", [](QelEngine& e) { e.markInvoiceDispatched(e.invoices.at(1).invoiceNumber); },
        "invoices", 1);
    row(
        "new invoice", [](QelEngine& e) { e.generateInvoice("A320", "QX", "Corvane Air", 70, 2); },
        "invoices", -1);
    row(
        "incident", [](QelEngine& e) { e.logIncident("t", "LOW", "l", "d"); }, "incidents", -1);
    row(
        "user", [](QelEngine& e) { e.addAirportUser("u", "u@x.example", "U", "OPERATOR"); }, "users", -1);
}

void TestChangeJournal::operationsRecordWhatTheyChange() {
    QFETCH(Operation, operation);
    QFETCH(QString, list);
    QFETCH(qsizetype, row);

    // A fresh engine for each row keeps one operation's records out of the next row's answer.
    // `test` has to stay in scope as long as the reference is used.
    test::TestEngine test = test::makeTestEngine();
    QelEngine& engine = *test.engine;
    // Mark and version both have to be read before the operation runs; taken afterwards they would
    // already include its change and every row would look like "nothing recorded".
    const ListMark before = markOf(engine, list);
    const quint64 version = journalOf(engine, list).version();
    operation(engine);

    const ListChanges changes = changesOf(engine, list, before);
    if (row == -2) {
        // The version tells that no entry was made at all; the empty answer is what a view would
        // see of it.
        QCOMPARE(journalOf(engine, list).version(), version);
        QVERIFY(changes.isEmpty());
    } else if (row == -1) {
        // For a change of shape the rows carry no meaning, so they are not compared.
        QVERIFY(changes.everything);
    } else {
        // Answering "everything" would lose no change, but it would make a view reload the whole
        // list for one record. This check demands the precise answer.
        QVERIFY(!changes.everything);
        QCOMPARE(changes.rows, QList<qsizetype>{row});
    }
}

// A tick records exactly the flights that boarded and the turnarounds that progressed.
void TestChangeJournal::simulationRecordsTheRecordsItMoves() {
    test::TestEngine test = test::makeTestEngine();
    QelEngine& engine = *test.engine;
    // Switched on before the marks are taken, so that anything the switch itself records stays out
    // of the comparison.
    engine.toggleSimulation(true);
    const ListMark flights = engine.changes().flights.mark(engine.flights);
    const ListMark turnarounds = engine.changes().turnarounds.mark(engine.turnarounds);
    // Copies of their own: a list still sharing the engine's would be copied by the tick.
    const QList<FlightRecord> flightsBefore(engine.flights.cbegin(), engine.flights.cend());
    // If the tick had to copy a shared list, the engine would end up with another buffer, and the
    // journal would answer everything instead of the exact rows compared below.
    const QList<TurnaroundMilestone> turnaroundsBefore(engine.turnarounds.cbegin(),
                                                       engine.turnarounds.cend());
    engine.runSimulationStep();

    // The expected rows come from comparing every record with its copy. Walking upwards gives them
    // in the ascending order that since() uses, so the lists compare directly: if records 1 and 4
    // differ, both must be {1, 4}. The indexing relies on a tick neither adding nor removing
    // records.
    QList<qsizetype> moved;
    for (qsizetype i = 0; i < engine.flights.size(); ++i) {
        if (!(engine.flights.at(i) == flightsBefore.at(i)))
            moved.append(i);
    }
    // Without this, a tick that moved nothing would pass by comparing two empty lists.
    QVERIFY(!moved.isEmpty());
    QCOMPARE(engine.changes().flights.since(flights, engine.flights).rows, moved);
    QList<qsizetype> progressed;
    for (qsizetype i = 0; i < engine.turnarounds.size(); ++i) {
        if (!(engine.turnarounds.at(i) == turnaroundsBefore.at(i)))
            progressed.append(i);
    }
    QVERIFY(!progressed.isEmpty());
    QCOMPARE(engine.changes().turnarounds.since(turnarounds, engine.turnarounds).rows, progressed);
}

// A list assigned directly (as tests and benchmarks do) is another buffer or another length:
// the journal cannot vouch for it and says everything.
void TestChangeJournal::aListReplacedBehindTheJournalIsEverything() {
    test::TestEngine test = test::makeTestEngine();
    QelEngine& engine = *test.engine;
    const ListMark mark = engine.changes().flights.mark(engine.flights);
    // This shares the engine's buffer until first() is called for writing, which gives the
    // replacement a buffer of its own. The length stays the same, so only the buffer can give the
    // assignment away.
    QList<FlightRecord> replacement = engine.flights;
    replacement.first().status = QStringLiteral("CANCELLED");
    engine.flights = replacement;
    QVERIFY(engine.changes().flights.since(mark, engine.flights).everything);

    // A new mark, so that the answer below is due to the removal and not to the replacement before
    // it.
    const ListMark again = engine.changes().flights.mark(engine.flights);
    engine.flights.removeLast();
    QVERIFY(engine.changes().flights.since(again, engine.flights).everything);
}

QTEST_GUILESS_MAIN(TestChangeJournal)
#include "tst_change_journal.moc"
