// The table screens in the shell, in each of the six languages, in the standard window (1280
// wide, sidebar shown), a narrow one (900, sidebar in the drawer) and a compact one (600),
// with the demonstration data plus records whose free texts (names, descriptions) are long
// enough to make every table wider than its card: no cell is cut with an ellipsis unless its
// text is wider than its column's bound (and then its tool tip holds it whole), one
// over-long value takes no room from the other columns, a table wider than its card scrolls
// sideways inside it while the page keeps the window's width (its action column coming into
// view as it scrolls), and the figures of the metric cards stay on one line.

#include "services/qel_engine.h"
#include "support/memory_stores.h"
#include "theme/app_theme.h"
#include "views/aocc/aocc_view.h"
#include "views/aodb/aodb_view.h"
#include "views/billing/billing_view.h"
#include "views/brs/brs_view.h"
#include "views/fbo/fbo_view.h"
#include "views/ramp/ramp_view.h"
#include "views/settings/personnel_card.h"
#include "views/shell/main_shell.h"
#include "widgets/badge.h"
#include "widgets/data_table.h"
#include "widgets/fitted_label.h"
#include "widgets/layout_settle.h"
#include "widgets/metric_card.h"
#include "widgets/snack_bar_host.h"
#include "widgets/table_delegate.h"
#include "widgets/table_model.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace qel;
using namespace qel::test;

// Puts a text into one field of one record of the engine's lists.
using EngineSetter = std::function<void(QelEngine&, const QString&)>;
Q_DECLARE_METATYPE(EngineSetter)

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

    // `prepare` changes the engine's lists before the screens are built.
    ShellWindow(int index, const QString& language, const std::function<void(QelEngine&)>& prepare = {}) {
        addLongFreeTexts(*test.engine);
        if (prepare)
            prepare(*test.engine);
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

// The widest column `column` of `view` is fitted to its contents.
int columnBound(const DataTable* view, int column) {
    const QAbstractItemModel* model = view->model();
    const int minimum = model->headerData(column, Qt::Horizontal, TableModel::MinimumWidthRole).toInt();
    if (model->headerData(column, Qt::Horizontal, TableModel::KeepWholeRole).toBool())
        return qMax(minimum, DataTable::kMaxWholeColumnWidth);
    const int declared = model->headerData(column, Qt::Horizontal, TableModel::MaximumWidthRole).toInt();
    return qMax(minimum, declared > 0 ? declared : DataTable::kMaxFittedColumnWidth);
}

// A cell as the delegate draws it: the width its text (or badge) needs with the font it is
// drawn in, and the width it gets (the cell less its padding and leading icon or letter).
struct CellFit {
    int needed = 0;
    int available = 0;
    int leading = 0;
};

CellFit fitOf(const DataTable* view, const QModelIndex& index) {
    const CellContent content = index.data(TableModel::CellRole).value<CellContent>();
    CellFit fit;
    fit.leading = (content.icon.isEmpty() ? 0 : TableDelegate::kIconSize + TableDelegate::kIconGap) +
                  (content.avatar.isEmpty() ? 0 : TableDelegate::kAvatarSize + TableDelegate::kAvatarGap);
    fit.available = view->visualRect(index).width() - 2 * TableDelegate::kCellPadding - fit.leading;
    if (content.badge) {
        fit.needed = badgeSize({.text = content.text, .color = content.color, .style = content.badgeStyle},
                               view->font())
                         .width();
    } else {
        QFont font = content.monospace ? AppTheme::monospaceFont(TableDelegate::kCellTextPixelSize) : view->font();
        font.setPixelSize(TableDelegate::kCellTextPixelSize);
        font.setBold(content.bold);
        fit.needed = QFontMetrics(font).horizontalAdvance(content.text);
    }
    if (!content.subtitle.isEmpty()) {
        QFont small = view->font();
        small.setPixelSize(12);
        small.setBold(false);
        fit.needed = qMax(fit.needed, QFontMetrics(small).horizontalAdvance(content.subtitle));
    }
    return fit;
}

// The first cell of `view` whose text is cut although it is no wider than its column's bound,
// or is cut without its tool tip holding it whole; empty when there is none.
QString firstWronglyCutCell(DataTable* view) {
    const QAbstractItemModel* model = view->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, column);
            const CellContent content = index.data(TableModel::CellRole).value<CellContent>();
            if (!content.actions.isEmpty() || content.text.isEmpty())
                continue;
            const CellFit fit = fitOf(view, index);
            if (fit.needed <= fit.available)
                continue;
            const QString where = QStringLiteral("row %1, column %2 (%3 px wide), \"%4\"")
                                      .arg(row)
                                      .arg(column)
                                      .arg(view->columnWidth(column))
                                      .arg(content.text);
            const int bound = columnBound(view, column);
            if (fit.needed + fit.leading + 2 * TableDelegate::kCellPadding <= bound)
                return QStringLiteral("%1 is cut: it needs %2 px, has %3, its column may be %4")
                    .arg(where)
                    .arg(fit.needed)
                    .arg(fit.available)
                    .arg(bound);
            if (!view->tableDelegate()->cellToolTip(view, index).contains(content.text))
                return where + QStringLiteral(" is cut without its tool tip");
        }
    }
    return {};
}

// Why `view` is not as a table wider than its card must be in the page of `screen`: scrolling
// sideways inside its card, the page no wider than the window gives it; empty when it is.
QString scrollsInsideItsCard(DataTable* view, QWidget* screen, int windowWidth) {
    if (view->horizontalScrollBar()->maximum() <= 0 || !view->horizontalScrollBar()->isVisible())
        return QStringLiteral("no horizontal scroll bar (maximum %1)").arg(view->horizontalScrollBar()->maximum());
    if (view->window()->width() != windowWidth)
        return QStringLiteral("the window grew to %1").arg(view->window()->width());
    const QRect inScreen(view->mapTo(screen, QPoint(0, 0)), view->size());
    if (inScreen.left() < 0 || inScreen.right() >= screen->width())
        return QStringLiteral("the table lies at %1..%2 in a screen %3 wide")
            .arg(inScreen.left())
            .arg(inScreen.right())
            .arg(screen->width());
    for (QWidget* w = view->parentWidget(); w && w != screen; w = w->parentWidget()) {
        if (auto* page = qobject_cast<QScrollArea*>(w)) {
            if (page->horizontalScrollBar()->maximum() > 0 || page->widget()->width() > page->viewport()->width())
                return QStringLiteral("its page is %1 wide in a viewport %2 wide")
                    .arg(page->widget()->width())
                    .arg(page->viewport()->width());
        }
    }
    return {};
}

int fittedTotal(const DataTable* view) {
    int total = 0;
    for (int column = 0; column < view->model()->columnCount(); ++column)
        total += view->fittedWidth(column);
    return total;
}

struct ScreenTable {
    const char* name;
    int screen;
    const char* table;
};

const ScreenTable kTables[] = {
    {"AODB flights", 1, "flightTable"},      {"billing invoices", 5, "invoiceTable"},
    {"BRS bags", 6, "bagTable"},             {"FBO movements", 7, "movementTable"},
    {"ramp tasks", 8, "taskTable"},          {"settings roster", 9, "rosterTable"},
    {"settings permissions", 9, "permissionsMatrix"},
};

const int kWidths[] = {1280, 900, 600};

} // namespace

class TestScreenTables : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTheme::install(*qApp); }

    void identifiersAreNeverCut_data();
    void identifiersAreNeverCut();
    void actionColumnComesIntoView_data();
    void actionColumnComesIntoView();
    void noCellIsCutBelowItsBound_data();
    void noCellIsCutBelowItsBound();
    void overLongValueTakesNoRoomFromOthers_data();
    void overLongValueTakesNoRoomFromOthers();
    void metricValuesStayOnOneLine_data();
    void metricValuesStayOnOneLine();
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

void TestScreenTables::actionColumnComesIntoView_data() {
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

// In the standard window the action column is in view, or, when the columns are wider than
// the card, comes whole into view as the table scrolls to it (as Enter on a row does).
void TestScreenTables::actionColumnComesIntoView() {
    QFETCH(int, screen);
    QFETCH(QString, table);
    QFETCH(int, column);
    QFETCH(QString, language);
    ShellWindow w(screen, language);
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    DataTable* view = w.table(table);
    QVERIFY(view);
    QTRY_VERIFY(view->viewport()->width() > 0);
    settlePendingLayouts();
    const bool scrolls = fittedTotal(view) > view->viewport()->width();
    QCOMPARE(view->horizontalScrollBar()->maximum() > 0, scrolls);
    if (scrolls)
        view->scrollTo(view->model()->index(0, column));
    // The column's far edge, in either direction, lies inside the viewport.
    const int start = view->columnViewportPosition(column);
    QVERIFY2(start >= 0 && start + view->columnWidth(column) <= view->viewport()->width(),
             qPrintable(QStringLiteral("at %1, %2 wide, in a viewport %3 wide")
                            .arg(start)
                            .arg(view->columnWidth(column))
                            .arg(view->viewport()->width())));
}

void TestScreenTables::noCellIsCutBelowItsBound_data() {
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("width");
    for (const ScreenTable& t : kTables) {
        for (const char* language : kLanguages) {
            for (const int width : kWidths)
                QTest::addRow("%s, %s, %d", t.name, language, width)
                    << t.screen << QString::fromLatin1(t.table) << QString::fromLatin1(language) << width;
        }
    }
}

// Every cell whole, or cut at its column's bound with its tool tip; a table wider than its
// card scrolls sideways inside it, and one that is not fills it.
void TestScreenTables::noCellIsCutBelowItsBound() {
    QFETCH(int, screen);
    QFETCH(QString, table);
    QFETCH(QString, language);
    QFETCH(int, width);
    ShellWindow w(screen, language);
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    DataTable* view = w.table(table);
    QVERIFY(view);
    QVERIFY(view->model()->rowCount() > 0);
    w.window.resize(width, 720);
    QTRY_COMPARE(w.shell->width(), width);
    QTRY_VERIFY(view->viewport()->width() > 0);
    settlePendingLayouts();
    const QString cut = firstWronglyCutCell(view);
    QVERIFY2(cut.isEmpty(), qPrintable(cut));
    if (fittedTotal(view) > view->viewport()->width()) {
        const QString scrolling = scrollsInsideItsCard(view, w.shell->currentScreen(), width);
        QVERIFY2(scrolling.isEmpty(), qPrintable(scrolling));
    } else {
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(view->horizontalHeader()->length(), view->viewport()->width());
    }
}

void TestScreenTables::overLongValueTakesNoRoomFromOthers_data() {
    using Setter = EngineSetter;
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("column");
    QTest::addColumn<Setter>("set");
    QTest::addColumn<int>("width");
    struct Case {
        const char* name;
        int screen;
        const char* table;
        int column;
        Setter set;
    };
    const Case cases[] = {
        {"FBO tail number", 7, "movementTable", FboView::TailColumn,
         [](QelEngine& e, const QString& text) { e.fboMovements.first().tailNumber = text; }},
        {"AODB airline", 1, "flightTable", AodbView::AirlineColumn,
         [](QelEngine& e, const QString& text) { e.flights.first().airlineName = text; }},
        {"BRS passenger", 6, "bagTable", BrsView::PassengerColumn,
         [](QelEngine& e, const QString& text) { e.bags.first().passengerName = text; }},
    };
    for (const Case& c : cases) {
        for (const int width : {1280, 900})
            QTest::addRow("%s, %d", c.name, width)
                << c.screen << QString::fromLatin1(c.table) << c.column << c.set << width;
    }
}

// A 200-character value is cut at its column's bound, whole in its tool tip; its column grows
// no wider, and the other columns keep what their cells need (the table scrolls instead).
void TestScreenTables::overLongValueTakesNoRoomFromOthers() {
    using Setter = EngineSetter;
    QFETCH(int, screen);
    QFETCH(QString, table);
    QFETCH(int, column);
    QFETCH(Setter, set);
    QFETCH(int, width);
    const QString overLong = QStringLiteral("N") + QString(199, QLatin1Char('7'));
    ShellWindow w(screen, QStringLiteral("en"), [&](QelEngine& engine) { set(engine, overLong); });
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    DataTable* view = w.table(table);
    QVERIFY(view);
    w.window.resize(width, 720);
    QTRY_COMPARE(w.shell->width(), width);
    QTRY_VERIFY(view->viewport()->width() > 0);
    settlePendingLayouts();

    QModelIndex overLongCell;
    for (int row = 0; row < view->model()->rowCount() && !overLongCell.isValid(); ++row) {
        if (view->model()->index(row, column).data().toString() == overLong)
            overLongCell = view->model()->index(row, column);
    }
    QVERIFY(overLongCell.isValid());
    QCOMPARE(view->columnWidth(column), columnBound(view, column));
    QVERIFY(fitOf(view, overLongCell).needed > fitOf(view, overLongCell).available);
    QVERIFY(view->tableDelegate()->cellToolTip(view, overLongCell).contains(overLong));
    const QString cut = firstWronglyCutCell(view);
    QVERIFY2(cut.isEmpty(), qPrintable(cut));
    const QString scrolling = scrollsInsideItsCard(view, w.shell->currentScreen(), width);
    QVERIFY2(scrolling.isEmpty(), qPrintable(scrolling));
}

void TestScreenTables::metricValuesStayOnOneLine_data() {
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("width");
    const std::pair<const char*, int> screens[] = {
        {"AOCC", 0}, {"billing", 5}, {"BRS", 6}, {"FBO", 7}, {"ramp", 8}};
    for (const auto& [name, index] : screens) {
        for (const char* language : kLanguages) {
            for (const int width : kWidths)
                QTest::addRow("%s, %s, %d", name, language, width) << index << QString::fromLatin1(language) << width;
        }
    }
}

// A figure is one line, whole at the size it is drawn at, or cut with its tool tip holding it.
void TestScreenTables::metricValuesStayOnOneLine() {
    QFETCH(int, screen);
    QFETCH(QString, language);
    QFETCH(int, width);
    ShellWindow w(screen, language);
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    w.window.resize(width, 720);
    QTRY_COMPARE(w.shell->width(), width);
    settlePendingLayouts();
    const QList<MetricCard*> cards = w.shell->currentScreen()->findChildren<MetricCard*>();
    QVERIFY(!cards.isEmpty());
    for (MetricCard* card : cards) {
        QTRY_VERIFY(card->width() > 0);
        QLabel* value = card->valueLabel();
        const QString what = QStringLiteral("%1 \"%2\" in a label %3 x %4")
                                 .arg(card->objectName(), value->text())
                                 .arg(value->width())
                                 .arg(value->height());
        // A label that draws its text smaller or cut says how; a plain one draws it as it is.
        const auto* fitted = qobject_cast<const FittedLabel*>(value);
        const QFont font = fitted ? fitted->shownFont() : value->font();
        const QString text = fitted ? fitted->shownText() : value->text();
        QVERIFY2(value->height() < 2 * QFontMetrics(value->font()).lineSpacing(), qPrintable(what));
        QVERIFY2(value->geometry().right() < card->width(), qPrintable(what));
        if (text == value->text()) {
            QVERIFY2(QFontMetrics(font).horizontalAdvance(text) <= value->contentsRect().width(), qPrintable(what));
            QVERIFY2(value->toolTip().isEmpty(), qPrintable(what));
        } else {
            QCOMPARE(value->toolTip(), value->text());
        }
    }
}

QTEST_MAIN(TestScreenTables)
#include "tst_screen_tables.moc"
