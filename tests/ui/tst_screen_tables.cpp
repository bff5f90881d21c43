// The table screens in the shell, in each of the six languages, in the standard window (1280
// wide, sidebar shown) and a narrow one (900, sidebar in the drawer), with the demonstration
// data plus records whose free texts (names, descriptions) are long enough to make every
// table wider than its card: the identifiers a user reads or types (flight, invoice and tail
// numbers, bag tags, usernames) are never cut with an ellipsis (the free texts give way, and
// the table scrolls sideways when that is not enough), and in the standard window the action
// column of the screens whose columns can give way is in view without scrolling.

#include "services/qel_engine.h"
#include "support/memory_stores.h"
#include "theme/app_theme.h"
#include "views/aodb/aodb_view.h"
#include "views/billing/billing_view.h"
#include "views/brs/brs_view.h"
#include "views/fbo/fbo_view.h"
#include "views/ramp/ramp_view.h"
#include "views/settings/personnel_card.h"
#include "views/shell/main_shell.h"
#include "widgets/data_table.h"
#include "widgets/snack_bar_host.h"
#include "widgets/table_delegate.h"

#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace qel;
using namespace qel::test;

namespace {

const QString kLong = QStringLiteral("Compagnie Nationale Transcontinentale de Transport Aérien Régional");
const char* const kLanguages[] = {"en", "ar", "es", "fr", "de", "zh"};

// One record more in each list, with long free texts and identifiers as long as real ones.
void addLongFreeTexts(QelEngine& engine) {
    FlightRecord flight = engine.flights.value(0);
    flight.id = 9001;
    flight.flightNumber = QStringLiteral("XQ 4417");
    flight.airlineName = kLong;
    flight.aircraftType = QStringLiteral("A350-1000ULR-EXTENDED-RANGE-DEMONSTRATOR");
    engine.flights.prepend(flight);

    BrsBag bag = engine.bags.value(0);
    bag.bagTag = QStringLiteral("0125883999");
    bag.passengerName = QStringLiteral("Maximiliane Alexandra von Hohenberg-Castellanos");
    engine.bags.append(bag);

    FboMovement movement = engine.fboMovements.value(0);
    movement.id = 9001;
    movement.tailNumber = QStringLiteral("HB-JFX-CH");
    movement.aircraftModel = QStringLiteral("Bombardier Global 7500 Ultra Long Range");
    movement.operatorName = kLong;
    movement.assignedLounge = QStringLiteral("Al-Majlis Royal Suite and Diplomatic Reception Hall");
    engine.fboMovements.append(movement);

    RampServiceTask task = engine.rampTasks.value(0);
    task.id = 9001;
    task.flightNumber = QStringLiteral("EK 2041");
    task.gseAssetCode = QStringLiteral("HYDRANT-DISP-TRUCK-11");
    task.operatorName = QStringLiteral("Aviation Fuelling Services Night Shift Team 4");
    engine.rampTasks.append(task);

    BillingInvoice invoice = engine.invoices.value(0);
    invoice.invoiceNumber = QStringLiteral("INV-DXB-2026-10492");
    invoice.airlineName = kLong;
    invoice.aircraftType = QStringLiteral("A350-1000ULR-EXTENDED-RANGE");
    engine.invoices.append(invoice);

    UserProfile user = engine.airportUsers.value(0);
    user.username = QStringLiteral("night_shift_supervisor");
    user.fullName = QStringLiteral("Maximiliane Alexandra von Hohenberg-Castellanos (Night Duty)");
    user.email = QStringLiteral("maximiliane.hohenberg-castellanos@dxb-ops.example");
    engine.airportUsers.append(user);
}

// The shell in a window, on the screen at `index`, following the engine as the root does.
struct ShellWindow {
    TestEngine test = makeTestEngine();
    QWidget window;
    MainShell* shell = nullptr;

    ShellWindow(int index, const QString& language) {
        addLongFreeTexts(*test.engine);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        shell = new MainShell(*test.engine, &window);
        layout->addWidget(shell);
        new SnackBarHost(&window);
        test.engine->addListener(&window, [this] { shell->refresh(); });
        test.engine->switchLanguage(language);
        window.resize(1280, 720);
        window.show();
        shell->selectIndex(index);
    }

    DataTable* table(const QString& name) const {
        return shell->currentScreen()->findChild<DataTable*>(name);
    }
};

// The first cut cell of `columns`, as "row r, column c: text"; empty when none is cut.
QString firstCutCell(DataTable* view, const QList<int>& columns) {
    for (const int column : columns) {
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QModelIndex index = view->model()->index(row, column);
            if (view->tableDelegate()->isCellCut(view, index))
                return QStringLiteral("row %1, column %2: %3")
                    .arg(row)
                    .arg(column)
                    .arg(index.data().toString());
        }
    }
    return {};
}

} // namespace

class TestScreenTables : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTheme::install(*qApp); }

    void identifiersAreNeverCut_data();
    void identifiersAreNeverCut();
    void actionColumnInViewWithoutScrolling_data();
    void actionColumnInViewWithoutScrolling();
};

void TestScreenTables::identifiersAreNeverCut_data() {
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QList<int>>("columns");
    QTest::addColumn<QString>("language");
    struct Table {
        const char* name;
        int screen;
        const char* table;
        QList<int> columns;
    };
    const Table tables[] = {
        {"AODB flight number", 1, "flightTable", {AodbView::FlightColumn}},
        {"billing invoice number", 5, "invoiceTable", {BillingView::InvoiceColumn}},
        {"BRS tag, flight, seat and ULD",
         6,
         "bagTable",
         {BrsView::TagColumn, BrsView::FlightColumn, BrsView::SeatColumn, BrsView::UldColumn}},
        {"FBO tail number and route", 7, "movementTable", {FboView::TailColumn, FboView::RouteColumn}},
        {"ramp flight number and asset", 8, "taskTable", {RampView::FlightColumn, RampView::AssetColumn}},
        {"settings username", 9, "rosterTable", {PersonnelCard::UsernameColumn}},
        {"settings module", 9, "permissionsMatrix", {PersonnelCard::kMatrixModuleColumn}},
    };
    for (const Table& t : tables) {
        for (const char* language : kLanguages)
            QTest::addRow("%s, %s", t.name, language)
                << t.screen << QString::fromLatin1(t.table) << t.columns << QString::fromLatin1(language);
    }
}

void TestScreenTables::identifiersAreNeverCut() {
    QFETCH(int, screen);
    QFETCH(QString, table);
    QFETCH(QList<int>, columns);
    QFETCH(QString, language);
    ShellWindow w(screen, language);
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    DataTable* view = w.table(table);
    QVERIFY(view);
    QVERIFY(view->model()->rowCount() > 0);
    for (const int width : {1280, 900}) {
        w.window.resize(width, 720);
        QTRY_COMPARE(w.shell->width(), width);
        QTRY_VERIFY(view->viewport()->width() > 0);
        const QString cut = firstCutCell(view, columns);
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1 wide: %2").arg(width).arg(cut)));
    }
}

void TestScreenTables::actionColumnInViewWithoutScrolling_data() {
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("language");
    struct Table {
        const char* name;
        int screen;
        const char* table;
        int column;
    };
    const Table tables[] = {
        {"AODB ACTIONS", 1, "flightTable", AodbView::ActionsColumn},
        {"BRS Ramp Load", 6, "bagTable", BrsView::ActionColumn},
        {"settings Switch Session", 9, "rosterTable", PersonnelCard::ActionsColumn},
    };
    for (const Table& t : tables) {
        for (const char* language : kLanguages)
            QTest::addRow("%s, %s", t.name, language)
                << t.screen << QString::fromLatin1(t.table) << t.column << QString::fromLatin1(language);
    }
}

void TestScreenTables::actionColumnInViewWithoutScrolling() {
    QFETCH(int, screen);
    QFETCH(QString, table);
    QFETCH(int, column);
    QFETCH(QString, language);
    ShellWindow w(screen, language);
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    DataTable* view = w.table(table);
    QVERIFY(view);
    QTRY_VERIFY(view->viewport()->width() > 0);
    QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
    // The column's far edge, in either direction, lies inside the viewport.
    const int start = view->columnViewportPosition(column);
    QVERIFY2(start >= 0 && start + view->columnWidth(column) <= view->viewport()->width(),
             qPrintable(QStringLiteral("at %1, %2 wide, in a viewport %3 wide")
                            .arg(start)
                            .arg(view->columnWidth(column))
                            .arg(view->viewport()->width())));
}

QTEST_MAIN(TestScreenTables)
#include "tst_screen_tables.moc"
