// The FBO screen: the four totals, what each movement's cells read, the fuel-confirm and park
// actions through their painted buttons, and the movements the scheduling dialog adds.

#include "services/qel_engine.h"
#include "support/memory_stores.h"
#include "theme/app_theme.h"
#include "views/fbo/fbo_view.h"
#include "views/fbo/schedule_movement_dialog.h"
#include "widgets/data_table.h"
#include "widgets/metric_card.h"
#include "widgets/metric_row.h"
#include "widgets/table_delegate.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace qel;

namespace {

// Fixed clock handed to the engine, so expected times can be literals: 14:05 plus three hours
// reads 17:05. Local time keeps those wall-clock texts independent of the machine's UTC offset.
const QDateTime kNow(QDate(2026, 3, 9), QTime(14, 5), Qt::LocalTime);

// Only the arguments differ between fixtures. The time and the stand derive from the id, so a cell
// read from the wrong row shows a wrong value.
FboMovement movement(qint64 id, const char* tail, qint64 pax, qint64 fuelLiters, const char* fuelStatus,
                     double fee, const char* status) {
    FboMovement m;
    m.id = id;
    m.tailNumber = QString::fromLatin1(tail);
    m.aircraftModel = QStringLiteral("Gulfstream G650ER");
    m.operatorName = QStringLiteral("Empire Aviation");
    m.originIata = QStringLiteral("EGGW");
    m.destinationIata = QStringLiteral("DXB");
    // Half an hour per id: id 7 gives 14:05 + 3:30 = 17:35, which the route cell test expects.
    m.etaEtd = kNow.addSecs(id * 1800);
    m.vipPaxCount = pax;
    m.crewCount = 2;
    m.assignedApronStand = QStringLiteral("FBO-STAND-%1").arg(id);
    m.assignedLounge = QStringLiteral("Skyline VIP Lounge");
    m.fuelRequestedLiters = fuelLiters;
    m.fuelStatus = QString::fromLatin1(fuelStatus);
    m.handlingFeeUsd = fee;
    m.status = QString::fromLatin1(status);
    return m;
}

// Movements as a backend may send them: ids with gaps and out of order, one of each state.
QList<FboMovement> testMovements() {
    // Order and ids matter to the tests: id 7 must sit in row 2, and the largest id, 12, must not
    // come last. UNKNOWN and HOLDING stand for words the screen gives no special treatment. The
    // requested litres add up to 19600.
    return {
        movement(2, "A6-RJZ", 4, 8200, "FUELED", 4150.0, "SCHEDULED"),
        movement(12, "LX-GVC", 8, 0, "NONE", 2800.0, "SCHEDULED"),
        movement(7, "N770GX", 6, 4500, "REQUESTED", 3200.0, "SCHEDULED"),
        movement(3, "HB-JSA", 2, 3000, "REQUESTED", 1999.99, "SERVICING"),
        movement(5, "VP-BEB", 5, 1200, "FUELED", 2500.0, "DEPARTED"),
        movement(9, "9H-VJA", 3, 2600, "REQUESTED", 1000.0, "ON_STAND"),
        movement(4, "M-ABCD", 1, 100, "UNKNOWN", 0.01, "HOLDING"),
    };
}

// The screen in a window, refreshed after every engine notification as the shell does; wide
// enough that the table needs no horizontal scrolling.
struct Screen {
    // Members are destroyed in reverse order, so the window and the view inside it go first, while
    // the engine they refer to still exists. The reference below also needs this member to be
    // initialised before it.
    test::TestEngine test = test::makeTestEngine([] { return kNow; });
    QelEngine& engine = *test.engine;
    QWidget window;
    // Owned by the window as its child; never deleted here.
    FboView* view = nullptr;

    // Three cases: no argument gives the seven test movements, an empty list gives a screen with
    // no rows, and nullopt keeps the movements the engine was created with.
    explicit Screen(std::optional<QList<FboMovement>> movements = testMovements()) {
        // The list is set before the view is built, because tests read totals straight after
        // construction without any engine notification in between.
        if (movements)
            engine.fboMovements = *movements;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new FboView(engine, &window);
        layout->addWidget(view);
        window.resize(1900, 900);
        // The lambda keeps this pointer. That holds because the QWidget member makes Screen
        // impossible to copy or move.
        engine.addListener(view, [this] { view->refresh(); });
    }

    // Needed before clicks on painted table buttons or checks of real widths. Tests that only read
    // the model or use the dialog skip it. False means the window was not exposed before the
    // timeout.
    bool show() {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    // Values in card order: aircraft, passengers, fuel, fee. Tests compare the whole list, so the
    // order is checked too.
    QStringList totals() const {
        QStringList values;
        for (const MetricCard* card : view->counterRow()->cards())
            values.append(card->value());
        return values;
    }
    // Looks the row up by id, since the two differ in the fixtures. It gives -1 for an absent id,
    // and cell() passes that on unchecked, so callers must use ids the model holds.
    int rowOf(qint64 id) const {
        const QList<FboMovement>& records = view->model()->records();
        for (int row = 0; row < records.size(); ++row) {
            if (records.at(row).id == id)
                return row;
        }
        return -1;
    }
    CellContent cell(qint64 id, int column) const { return view->model()->cell(rowOf(id), column); }
    // Keeps the order in which the cell lists its actions; empty when the movement offers none.
    QStringList actionIds(qint64 id) const {
        QStringList ids;
        for (const CellAction& action : cell(id, FboView::ActionsColumn).actions)
            ids.append(action.id);
        return ids;
    }
    // The pointer leads into the engine's list and may dangle once that list changes, so tests
    // call this again after each click instead of keeping the result.
    const FboMovement* engineMovement(qint64 id) const {
        for (const FboMovement& m : engine.fboMovements) {
            if (m.id == id)
                return &m;
        }
        return nullptr;
    }

    // Asks the delegate where the button is at this moment, because the set of buttons in a cell
    // changes with the movement's state. An empty rectangle means there is nothing to click and
    // returns false.
    bool clickAction(qint64 id, const QString& actionId) {
        DataTable* table = view->table();
        const QModelIndex index = view->model()->index(rowOf(id), FboView::ActionsColumn);
        const QRect button = TableDelegate::actionRect(table, index, actionId);
        if (button.isEmpty())
            return false;
        // Item views take mouse input through their viewport, so the click goes there and not to
        // the table itself.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, button.center());
        return true;
    }

    // Reads the dialog right after the click, which works because click() emits its signal
    // synchronously. The result is null if no dialog opened.
    ScheduleMovementDialog* openDialog() {
        view->scheduleButton()->click();
        return view->scheduleDialog();
    }
    // Opens the dialog, types the three texts (null: leave the initial one) and confirms.
    bool schedule(const QString& tail = {}, const QString& model = {}, const QString& owner = {}) {
        ScheduleMovementDialog* dialog = openDialog();
        if (!dialog)
            return false;
        const QList<std::pair<QString, QString>> fields = {{ScheduleMovementDialog::kTailField, tail},
                                                           {ScheduleMovementDialog::kModelField, model},
                                                           {ScheduleMovementDialog::kOperatorField, owner}};
        for (const auto& [key, text] : fields) {
            // Null and empty differ here: a default QString() keeps the prefilled text, while
            // QStringLiteral("") is not null and clears the field.
            if (!text.isNull())
                dialog->lineEdit(key)->setText(text);
        }
        QTest::mouseClick(dialog->primaryButton(), Qt::LeftButton);
        // Waits until the view no longer holds the dialog, so a following call opens a new one
        // instead of finding the old. False means it was still there at the timeout.
        return QTest::qWaitFor([this] { return !view->scheduleDialog(); });
    }
};

} // namespace

// QtTest runs each private slot as a test, feeding it from the slot of the same name ending in
// _data where there is one. Each test builds its own Screen, so no movement carries over from one
// to the next.
class TestFboView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void headerAndTotalsOnSeedData();
    void emptyListShowsZeroTotalsAndHeadingsOnly();
    void cells_data();
    void cells();
    void actionsByState_data();
    void actionsByState();
    void confirmFuelThenPark();
    void narrowWindowKeepsThePageInside();

    void scheduleTwiceAddsTwoMovements();
    void blankFieldsAreAccepted();
    void newIdsSkipEveryIdPresent();
    void cancelAddsNothingAndReopeningStartsAfresh();
};

// Runs once before the tests, so the theme is in place before the first widget is created.
void TestFboView::initTestCase() {
    AppTheme::install(*qApp);
}

void TestFboView::headerAndTotalsOnSeedData() {
    Screen s(std::nullopt);
    // The fee is written with a thousands separator, the litres without one.
    QCOMPARE(s.totals(), (QStringList{"3 Aircraft", "18 Passengers", "12700 L", "$10,150.00"}));
    QStringList titles;
    for (const MetricCard* card : s.view->counterRow()->cards())
        titles.append(card->title());
    QCOMPARE(titles, (QStringList{"Active Tail Numbers", "VIP Passengers", "Jet A-1 Fuel Uplift",
                                  "FBO Handling Billed"}));
    QCOMPARE(s.view->activeCountLabel()->text(), QStringLiteral("3 executive operations active"));
    QCOMPARE(s.view->scheduleButton()->text(), QStringLiteral("Schedule VIP Flight"));
}

void TestFboView::emptyListShowsZeroTotalsAndHeadingsOnly() {
    // An engaged optional holding an empty list, unlike nullopt, which would leave the engine's
    // three movements in place.
    Screen s(QList<FboMovement>{});
    QCOMPARE(s.totals(), (QStringList{"0 Aircraft", "0 Passengers", "0 L", "$0.00"}));
    QCOMPARE(s.view->activeCountLabel()->text(), QStringLiteral("0 executive operations active"));
    QCOMPARE(s.view->model()->rowCount(), 0);
    QStringList headings;
    for (int column = 0; column < s.view->model()->columnCount(); ++column)
        headings.append(s.view->model()->heading(column));
    QCOMPARE(headings,
             (QStringList{"Tail Number", "Aircraft Model", "Operator / Owner", "Route", "VIP Pax",
                          "Apron Stand", "Assigned VIP Lounge", "Fuel Status", "Status", "Actions"}));
}

void TestFboView::cells_data() {
    QTest::addColumn<qint64>("id");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<bool>("badge");

    // A default QColor is invalid; rows using it expect the cell to set no colour of its own.
    const QColor none;
    const QColor amber = QColor::fromRgba(AppTheme::kAmber);
    const QColor green = QColor::fromRgba(AppTheme::kGreen);
    const QColor blue = QColor::fromRgba(AppTheme::kBlue);
    const QColor slate = QColor::fromRgba(AppTheme::kSlate);
    QTest::newRow("tail") << qint64(7) << int(FboView::TailColumn) << "N770GX" << blue << false;
    QTest::newRow("route with local time")
        << qint64(7) << int(FboView::RouteColumn) << "EGGW \u2794 DXB (17:35)" << none << false;
    QTest::newRow("passengers and crew")
        << qint64(12) << int(FboView::PaxColumn) << "8 Pax (2 Crew)" << none << false;
    QTest::newRow("stand badge") << qint64(3) << int(FboView::StandColumn) << "FBO-STAND-3" << slate << true;
    QTest::newRow("lounge") << qint64(3) << int(FboView::LoungeColumn) << "Skyline VIP Lounge"
                            << QColor::fromRgba(AppTheme::kSecondary) << false;
    QTest::newRow("fuel requested") << qint64(7) << int(FboView::FuelColumn) << "4500 L (REQUESTED)" << amber
                                    << false;
    QTest::newRow("fuelled") << qint64(2) << int(FboView::FuelColumn) << "8200 L (FUELED)" << green << false;
    // Id 12 asks for 0 litres with the word NONE and gets a fixed phrase instead of "0 L (NONE)".
    // It is amber too: among these rows only FUELED turns green.
    QTest::newRow("no fuel") << qint64(12) << int(FboView::FuelColumn) << "No Fuel Req" << amber << false;
    QTest::newRow("unknown fuel word")
        << qint64(4) << int(FboView::FuelColumn) << "100 L (UNKNOWN)" << amber << false;
    QTest::newRow("scheduled") << qint64(7) << int(FboView::StatusColumn) << "SCHEDULED" << slate << true;
    // The stored word is ON_STAND; the underscore is shown as a space.
    QTest::newRow("on stand") << qint64(9) << int(FboView::StatusColumn) << "ON STAND" << blue << true;
    QTest::newRow("servicing") << qint64(3) << int(FboView::StatusColumn) << "SERVICING" << amber << true;
    QTest::newRow("departed") << qint64(5) << int(FboView::StatusColumn) << "DEPARTED" << green << true;
    // An unlisted word is shown as it came, in the same slate as SCHEDULED.
    QTest::newRow("other word") << qint64(4) << int(FboView::StatusColumn) << "HOLDING" << slate << true;
}

void TestFboView::cells() {
    QFETCH(qint64, id);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QColor, color);
    QFETCH(bool, badge);
    Screen s;
    const CellContent cell = s.cell(id, column);
    QCOMPARE(cell.text, text);
    QCOMPARE(cell.color, color);
    QCOMPARE(cell.badge, badge);
}

// The rows show two separate conditions: confirming fuel needs REQUESTED, parking needs SCHEDULED.
// Lists are compared in order, so fuel must come before park when both are offered.
void TestFboView::actionsByState_data() {
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QStringList>("actions");
    const QString fuel = FboView::kConfirmFuelActionId;
    const QString park = FboView::kParkStandActionId;
    QTest::newRow("scheduled, fuel requested: both, fuel first") << qint64(7) << QStringList{fuel, park};
    QTest::newRow("scheduled, fuelled: park only") << qint64(2) << QStringList{park};
    QTest::newRow("scheduled, no fuel: park only") << qint64(12) << QStringList{park};
    // Shows that the conditions are independent: SERVICING rules out parking, yet the open fuel
    // request can still be confirmed.
    QTest::newRow("servicing, fuel requested: fuel only") << qint64(3) << QStringList{fuel};
    QTest::newRow("departed, fuelled: none") << qint64(5) << QStringList{};
    QTest::newRow("other words: none") << qint64(4) << QStringList{};
}

void TestFboView::actionsByState() {
    QFETCH(qint64, id);
    QFETCH(QStringList, actions);
    Screen s;
    QCOMPARE(s.actionIds(id), actions);
}

// Through the painted buttons of a movement in the middle of the list, whose id is neither
// its row nor its position: only that movement changes, and only its row is repainted.
void TestFboView::confirmFuelThenPark() {
    Screen s;
    QVERIFY(s.show());
    // A copy by value, so later engine changes leave it untouched and it can serve as the
    // reference.
    const QList<FboMovement> before = s.engine.fboMovements;
    // Set up before the first click to catch a refresh that resets the whole model instead of
    // updating the changed row.
    QSignalSpy resets(s.view->model(), &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy changes(s.view->model(), &QAbstractItemModel::dataChanged);

    QVERIFY(s.clickAction(7, FboView::kConfirmFuelActionId));
    QCOMPARE(s.engineMovement(7)->fuelStatus, QStringLiteral("FUELED"));
    // Confirming fuel must leave the status alone, otherwise the park button needed next would
    // disappear.
    QCOMPARE(s.engineMovement(7)->status, QStringLiteral("SCHEDULED"));
    QCOMPARE(s.cell(7, FboView::FuelColumn).text, QStringLiteral("4500 L (FUELED)"));
    QCOMPARE(s.cell(7, FboView::FuelColumn).color, QColor::fromRgba(AppTheme::kGreen));
    QCOMPARE(s.actionIds(7), QStringList{FboView::kParkStandActionId});

    QVERIFY(s.clickAction(7, FboView::kParkStandActionId));
    QCOMPARE(s.engineMovement(7)->status, QStringLiteral("ON_STAND"));
    QCOMPARE(s.engineMovement(7)->fuelStatus, QStringLiteral("FUELED"));
    QCOMPARE(s.cell(7, FboView::StatusColumn).text, QStringLiteral("ON STAND"));
    QCOMPARE(s.cell(7, FboView::StatusColumn).color, QColor::fromRgba(AppTheme::kBlue));
    QVERIFY(s.actionIds(7).isEmpty());

    for (const FboMovement& other : before) {
        // Compares whole records, found by id, so a change to any compared field of another
        // movement fails the test.
        if (other.id != 7)
            QCOMPARE(*s.engineMovement(other.id), other);
    }
    QCOMPARE(resets.count(), 0);
    // One signal per click. Arguments 0 and 1 are the top-left and bottom-right indexes; both in
    // row 2 means that id 7's row alone was reported.
    QCOMPARE(changes.count(), 2);
    for (const QList<QVariant>& change : changes) {
        QCOMPARE(change.at(0).toModelIndex().row(), 2);
        QCOMPARE(change.at(1).toModelIndex().row(), 2);
    }
    // The totals count requested fuel whatever its state.
    QCOMPARE(s.totals().at(FboView::FuelCounter), QStringLiteral("19600 L"));
}

// Narrowed to the compact window width, the screen lets the window shrink and its page fits
// the viewport; the table scrolls sideways instead.
void TestFboView::narrowWindowKeepsThePageInside() {
    Screen s;
    QVERIFY(s.show());
    s.window.resize(600, 720);
    auto* page = s.view->findChild<QScrollArea*>(QStringLiteral("fboScroll"));
    QVERIFY(page);
    // Retried because a resize may take effect later. A minimum width above 600 inside the view
    // would hold the window wider and fail here.
    QTRY_COMPARE(s.window.width(), 600);
    QTRY_VERIFY(page->widget()->width() <= page->viewport()->width());
    QVERIFY(s.view->table()->horizontalScrollBar()->maximum() > 0);
}

void TestFboView::scheduleTwiceAddsTwoMovements() {
    Screen s(std::nullopt);
    QCOMPARE(s.totals(), (QStringList{"3 Aircraft", "18 Passengers", "12700 L", "$10,150.00"}));
    // The first call confirms the prefilled texts; the second types texts with outer spaces, which
    // must be trimmed before they are stored.
    QVERIFY(s.schedule());
    QVERIFY(s.schedule(QStringLiteral("  A6-PFE "), QStringLiteral(" Airbus ACJ320neo"),
                       QStringLiteral("Presidential Flight  ")));

    QCOMPARE(s.engine.fboMovements.size(), 5);
    // New movements are appended after the three existing ones. These references stay valid
    // because nothing below changes the list.
    const FboMovement& first = s.engine.fboMovements.at(3);
    const FboMovement& second = s.engine.fboMovements.at(4);
    QCOMPARE(first.id, qint64(4));
    QCOMPARE(second.id, qint64(5));
    QCOMPARE(first.tailNumber, QStringLiteral("VP-CAL"));
    QCOMPARE(first.aircraftModel, QStringLiteral("Gulfstream G700"));
    QCOMPARE(first.operatorName, QStringLiteral("Royal Jet Aviation"));
    QCOMPARE(second.tailNumber, QStringLiteral("A6-PFE"));
    QCOMPARE(second.aircraftModel, QStringLiteral("Airbus ACJ320neo"));
    QCOMPARE(second.operatorName, QStringLiteral("Presidential Flight"));
    QCOMPARE(second.originIata, QStringLiteral("LFMN"));
    QCOMPARE(second.destinationIata, s.engine.airport.iataCode);
    QCOMPARE(second.etaEtd, kNow.addSecs(3 * 3600));
    QCOMPARE(second.vipPaxCount, qint64(4));
    QCOMPARE(second.crewCount, qint64(2));
    // The stand does not repeat the id as it does in the fixtures: this movement has id 5.
    QCOMPARE(second.assignedApronStand, QStringLiteral("FBO-STAND-4"));
    QCOMPARE(second.assignedLounge, QStringLiteral("Presidential Majlis Suite"));
    QCOMPARE(second.fuelRequestedLiters, qint64(5000));
    QCOMPARE(second.fuelStatus, QStringLiteral("REQUESTED"));
    QCOMPARE(second.handlingFeeUsd, 3500.0);
    QCOMPARE(second.status, QStringLiteral("SCHEDULED"));

    // Each new movement adds 4 passengers, 5000 L and $3,500: 18 + 8 = 26, 12700 + 10000 = 22700,
    // 10150 + 7000 = 17150.
    QCOMPARE(s.totals(), (QStringList{"5 Aircraft", "26 Passengers", "22700 L", "$17,150.00"}));
    QCOMPARE(s.view->activeCountLabel()->text(), QStringLiteral("5 executive operations active"));
    QCOMPARE(s.rowOf(5), 4);
    QCOMPARE(s.cell(5, FboView::RouteColumn).text,
             QStringLiteral("LFMN \u2794 %1 (17:05)").arg(s.engine.airport.iataCode));
    QCOMPARE(s.actionIds(5), (QStringList{FboView::kConfirmFuelActionId, FboView::kParkStandActionId}));
}

void TestFboView::blankFieldsAreAccepted() {
    Screen s;
    // One field is cleared, one holds spaces and one a tab. All three end up empty, and the dialog
    // still closes, so none of them is mandatory.
    QVERIFY(s.schedule(QStringLiteral(""), QStringLiteral("   "), QStringLiteral("\t")));
    const FboMovement& added = s.engine.fboMovements.constLast();
    QCOMPARE(added.tailNumber, QString());
    QCOMPARE(added.aircraftModel, QString());
    QCOMPARE(added.operatorName, QString());
    QCOMPARE(s.cell(added.id, FboView::TailColumn).text, QString());
    QCOMPARE(s.cell(added.id, FboView::PaxColumn).text, QStringLiteral("4 Pax (2 Crew)"));
    QCOMPARE(s.cell(added.id, FboView::FuelColumn).text, QStringLiteral("5000 L (REQUESTED)"));
    QCOMPARE(s.actionIds(added.id),
             (QStringList{FboView::kConfirmFuelActionId, FboView::kParkStandActionId}));
}

// Backend ids with gaps: counting the list (7 movements, id 8) would be free here, but with
// ids 1 and 3 for two movements it would give 3 again. New ids are one above the largest, and
// parking the new movement touches no other.
void TestFboView::newIdsSkipEveryIdPresent() {
    // The larger id comes first on purpose: one above the last entry would give 2, one above the
    // count gives the taken 3, and only one above the largest gives 4.
    Screen s(QList<FboMovement>{movement(3, "N1", 1, 0, "NONE", 0, "SCHEDULED"),
                                movement(1, "N2", 1, 0, "NONE", 0, "SCHEDULED")});
    QVERIFY(s.show());
    QVERIFY(s.schedule());
    QCOMPARE(s.engine.fboMovements.constLast().id, qint64(4));
    QVERIFY(s.clickAction(4, FboView::kParkStandActionId));
    QCOMPARE(s.engineMovement(4)->status, QStringLiteral("ON_STAND"));
    QCOMPARE(s.engineMovement(3)->status, QStringLiteral("SCHEDULED"));

    Screen gaps;
    QVERIFY(gaps.schedule());
    // The largest id, 12, is in the second row. One above the last entry, 4, would give 5, which
    // is already present.
    QCOMPARE(gaps.engine.fboMovements.constLast().id, qint64(13));
}

void TestFboView::cancelAddsNothingAndReopeningStartsAfresh() {
    Screen s;
    const QList<FboMovement> before = s.engine.fboMovements;
    ScheduleMovementDialog* dialog = s.openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Schedule VIP Aircraft Movement"));
    QCOMPARE(dialog->primaryButton()->text(), QStringLiteral("Confirm Schedule"));
    dialog->lineEdit(ScheduleMovementDialog::kTailField)->setText(QStringLiteral("XX-XXX"));
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    // The dialog may be gone from here on, so the old pointer is not used again until it is
    // assigned anew below.
    QTRY_VERIFY(!s.view->scheduleDialog());
    QCOMPARE(s.engine.fboMovements, before);

    dialog = s.openDialog();
    QVERIFY(dialog);
    // Reads what the fields hold without confirming: the XX-XXX typed before cancelling must have
    // given way to the initial text.
    const NewMovementForm form = dialog->form();
    QCOMPARE(form.tailNumber, QStringLiteral("VP-CAL"));
    QCOMPARE(form.aircraftModel, QStringLiteral("Gulfstream G700"));
    QCOMPARE(form.operatorName, QStringLiteral("Royal Jet Aviation"));
}

// Creates the QApplication that widgets need and runs the tests. The moc file is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestFboView)
#include "tst_fbo_view.moc"
