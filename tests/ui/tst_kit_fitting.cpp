// How the kit fits text from users and the backend into the space it gets: wrapping labels,
// badges and table columns never widen their page, cut text shows whole in a tool tip, table
// columns keep the width their cells need (the table scrolls sideways instead), tabs share a
// narrow bar instead of scrolling, and a grid of tiles scrolls only when its tiles do not fit.

#include "theme/app_theme.h"
#include "widgets/badge.h"
#include "widgets/data_table.h"
#include "widgets/tab_widget.h"
#include "widgets/table_delegate.h"
#include "widgets/table_header.h"
#include "widgets/table_model.h"
#include "widgets/tile_grid_layout.h"
#include "widgets/wrap_label.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <numeric>

using namespace qel;

namespace {

const QString kLongWord = QStringLiteral("HYDRAULICPRESSURELOSS") + QString(129, QLatin1Char('X'));
const QString kUrl = QStringLiteral("https://ops.example.org/airfield/incidents/taxiway-bravo-7/"
                                    "sensor-array?camera=north-east&zoom=4&archive=2025-03-14");

QString withoutSpaces(QString text) {
    text.remove(QLatin1Char(' '));
    text.remove(QChar(0x2026));
    return text;
}

struct Row {
    QString name;
    QString airline;
    QString status;
};

RecordTableModel<Row>* rowModel(QObject* parent, int airlineMaxWidth = 0) {
    QList<ColumnSpec<Row>> columns{
        {.heading = QStringLiteral("Flight"), .text = [](const Row& r) { return r.name; }, .bold = true},
        {.heading = QStringLiteral("Airline"),
         .text = [](const Row& r) { return r.airline; },
         .maxWidth = airlineMaxWidth},
        {.heading = QStringLiteral("Status"), .text = [](const Row& r) { return r.status; }, .badge = true},
    };
    return new RecordTableModel<Row>(columns, parent);
}

} // namespace

class TestKitFitting : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void wrapLabelNeverWidensItsPage_data();
    void wrapLabelNeverWidensItsPage();
    void wrapLabelCutsAfterItsLastLine();
    void emptyWrapLabelTakesNoSpace();

    void badgeElidesWhenSqueezed();

    void tableColumnsAreBounded_data();
    void tableColumnsAreBounded();
    void tableScrollsRatherThanCutting_data();
    void tableScrollsRatherThanCutting();
    void tableWrapsHeadingsBeforeScrolling();
    void tableKeepsIdentifiersBadgesAndButtonsWhole();
    void tableMeasuresRowsScrolledIntoView();

    void tabsShareANarrowBar();
    void tileGridScrollsOnlyWhenTilesDoNotFit_data();
    void tileGridScrollsOnlyWhenTilesDoNotFit();
};

void TestKitFitting::initTestCase() {
    AppTheme::install(*qApp);
}

void TestKitFitting::wrapLabelNeverWidensItsPage_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("a 150-letter word") << kLongWord << false;
    QTest::newRow("a URL") << kUrl << false;
    QTest::newRow("a sentence") << QStringLiteral(
                                       "Docking guidance sensor recalibrating; crew stationed manually.")
                                << false;
    QTest::newRow("a long word, right to left") << kLongWord << true;
    QTest::newRow("Arabic") << QStringLiteral("تنبيهات العمليات النشطة في المطار الدولي") << true;
}

// A page with the label beside a fixed-width neighbour, as in a list row.
void TestKitFitting::wrapLabelNeverWidensItsPage() {
    QFETCH(QString, text);
    QFETCH(bool, rightToLeft);
    QWidget page;
    page.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    auto* column = new QVBoxLayout(&page);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    auto* badgeSlot = new QWidget(&page);
    badgeSlot->setFixedWidth(84);
    row->addWidget(badgeSlot);
    auto* label = new WrapLabel(text, &page);
    row->addWidget(label, 1);
    column->addLayout(row);
    column->addStretch(1);

    QVERIFY2(page.minimumSizeHint().width() < 200,
             qPrintable(QString::number(page.minimumSizeHint().width())));
    page.resize(360, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTRY_VERIFY(label->width() > 0 && label->width() <= 360 - 84);

    // Every character is shown, on lines no wider than the label, and the label is as tall
    // as its lines.
    const QStringList lines = label->displayedLines();
    QCOMPARE(withoutSpaces(lines.join(QString())), withoutSpaces(text));
    QVERIFY(!label->isCut());
    const QFontMetrics metrics(label->font());
    for (const QString& line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= label->contentsRect().width(), qPrintable(line));
    QCOMPARE(label->height(), static_cast<int>(lines.size()) * metrics.lineSpacing());
    if (text.size() > 100)
        QVERIFY(lines.size() > 1);
}

void TestKitFitting::wrapLabelCutsAfterItsLastLine() {
    WrapLabel label(kUrl);
    label.setMaximumLineCount(1);
    label.resize(200, label.heightForWidth(200));
    const QStringList lines = label.displayedLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first().endsWith(QChar(0x2026)));
    QVERIFY(label.isCut());
    QCOMPARE(label.heightForWidth(200), QFontMetrics(label.font()).lineSpacing());

    // Wide enough for the whole text: nothing is cut.
    label.resize(4000, label.heightForWidth(4000));
    QCOMPARE(label.displayedLines(), QStringList{kUrl});
    QVERIFY(!label.isCut());
}

// An optional text left empty (an incident without description) must leave no gap.
void TestKitFitting::emptyWrapLabelTakesNoSpace() {
    WrapLabel label;
    QCOMPARE(label.sizeHint(), QSize(0, 0));
    QCOMPARE(label.minimumSizeHint(), QSize(0, 0));
    QCOMPARE(label.heightForWidth(300), 0);
}

void TestKitFitting::badgeElidesWhenSqueezed() {
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* badge = new Badge(QStringLiteral("HOLDING FOR A LATE CONNECTING CREW"), QColor(AppTheme::kBlue));
    layout->addWidget(badge);
    layout->addStretch(1);
    QVERIFY(row.minimumSizeHint().width() < badge->sizeHint().width() / 2);

    row.resize(1000, 40);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QCOMPARE(badge->width(), badge->sizeHint().width());
    QVERIFY(!badge->isElided());
    QVERIFY(badge->toolTip().isEmpty());

    row.resize(80, 40);
    QTRY_VERIFY(badge->width() <= 80);
    QVERIFY(badge->isElided());
    QCOMPARE(badge->toolTip(), QStringLiteral("HOLDING FOR A LATE CONNECTING CREW"));
}

void TestKitFitting::tableColumnsAreBounded_data() {
    QTest::addColumn<int>("declaredMaximum");
    QTest::addColumn<int>("expectedBound");
    QTest::newRow("the table's bound") << 0 << DataTable::kMaxFittedColumnWidth;
    QTest::newRow("the column's own bound") << 180 << 180;
}

// One long airline name: its column stops at the bound, its cell is cut and shows the whole
// name in its tool tip, and the other columns keep their natural widths.
void TestKitFitting::tableColumnsAreBounded() {
    QFETCH(int, declaredMaximum);
    QFETCH(int, expectedBound);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* table = new DataTable(&window);
    layout->addWidget(table);
    auto* model = rowModel(table, declaredMaximum);
    table->setModel(model);
    const QString longName =
        QStringLiteral("Compagnie Nationale Transcontinentale de Transport Aérien Régional et International");
    model->setRecords({{QStringLiteral("XQ 4417"), longName, QStringLiteral("BOARDING")},
                       {QStringLiteral("EK 001"), QStringLiteral("Emirates"), QStringLiteral("DELAYED")}});
    window.resize(700, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTRY_COMPARE(table->fittedWidth(1), expectedBound);
    const QModelIndex longCell = model->index(0, 1);
    QVERIFY(table->tableDelegate()->isCellCut(table, longCell));
    QCOMPARE(table->tableDelegate()->cellToolTip(table, longCell), longName);
    const QModelIndex shortCell = model->index(1, 1);
    QVERIFY(!table->tableDelegate()->isCellCut(table, shortCell));
    QVERIFY(table->tableDelegate()->cellToolTip(table, shortCell).isEmpty());
    // The flight number and the status badge stay whole.
    for (int row = 0; row < 2; ++row) {
        QVERIFY(!table->tableDelegate()->isCellCut(table, model->index(row, 0)));
        QVERIFY(!table->tableDelegate()->isCellCut(table, model->index(row, 2)));
    }
}

void TestKitFitting::tableScrollsRatherThanCutting_data() {
    QTest::addColumn<int>("minimumContentWidth");
    QTest::newRow("no minimum width") << 0;
    QTest::newRow("a minimum width wider than the columns") << 600;
}

// Narrower than its columns, the table keeps each at its fitted width (the long name at its
// bound, the others whole) and scrolls sideways, over its minimum content width when it has
// one; wider, the columns fill the view and nothing scrolls, whatever that width.
void TestKitFitting::tableScrollsRatherThanCutting() {
    QFETCH(int, minimumContentWidth);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* table = new DataTable(&window);
    layout->addWidget(table);
    auto* model = rowModel(table);
    table->setModel(model);
    table->setMinimumContentWidth(minimumContentWidth);
    model->setRecords({{QStringLiteral("XQ 4417"), QString(60, QLatin1Char('W')),
                        QStringLiteral("HOLDING FOR CREW")}});
    window.resize(420, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto total = [table] {
        int sum = 0;
        for (int c = 0; c < 3; ++c)
            sum += table->columnWidth(c);
        return sum;
    };
    const int fitted = table->fittedWidth(0) + table->fittedWidth(1) + table->fittedWidth(2);
    QCOMPARE(table->fittedWidth(1), DataTable::kMaxFittedColumnWidth);
    QVERIFY(fitted > 420);
    QTRY_VERIFY(table->horizontalScrollBar()->maximum() > 0);
    QTRY_COMPARE(total(), qMax(fitted, minimumContentWidth));
    for (int c = 0; c < 3; ++c)
        QVERIFY(table->columnWidth(c) >= table->fittedWidth(c));
    QVERIFY(table->tableDelegate()->isCellCut(table, model->index(0, 1)));
    QVERIFY(!table->tableDelegate()->isCellCut(table, model->index(0, 0)));
    QVERIFY(!table->tableDelegate()->isCellCut(table, model->index(0, 2)));

    window.resize(fitted + minimumContentWidth + 200, 300);
    QTRY_COMPARE(total(), table->viewport()->width());
    QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
}

// A heading wider than its cells wraps onto a second line (the heading row grows by a line)
// to keep the columns in view; once even that does not fit, the table scrolls with the
// heading still whole on two lines. A heading is never cut.
void TestKitFitting::tableWrapsHeadingsBeforeScrolling() {
    const QString heading = QStringLiteral("Operating Airline Company of Record");
    QList<ColumnSpec<Row>> columns{
        {.heading = QStringLiteral("Flight"),
         .text = [](const Row& r) { return r.name; },
         .identifier = true},
        {.heading = heading, .text = [](const Row& r) { return r.airline; }},
        {.heading = QStringLiteral("Status"), .text = [](const Row& r) { return r.status; }, .badge = true},
    };
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* table = new DataTable(&window);
    layout->addWidget(table);
    auto* model = new RecordTableModel<Row>(columns, table);
    table->setModel(model);
    model->setRecords({{QStringLiteral("XQ 4417"), QStringLiteral("Emirates"), QStringLiteral("BOARDING")}});
    auto* header = qobject_cast<TableHeader*>(table->horizontalHeader());
    QVERIFY(header);
    const int oneLine = header->sectionSizeHint(1);
    const int twoLines = header->wrappedSectionWidth(1, oneLine);
    QVERIFY(twoLines < oneLine - 40);
    QCOMPARE(table->fittedWidth(1), oneLine);
    const int others = table->fittedWidth(0) + table->fittedWidth(2);
    window.resize(others + oneLine + 200, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(!header->hasTwoLines());
    const int oneLineHeight = header->height();

    // Room for the heading on two lines.
    window.resize(others + twoLines + 10, 300);
    QTRY_COMPARE(table->horizontalScrollBar()->maximum(), 0);
    QTRY_VERIFY(header->isHeadingWrapped(1));
    QVERIFY(!table->isHeadingCut(1));
    QVERIFY(header->hasTwoLines());
    QTRY_VERIFY(header->height() > oneLineHeight);
    QCOMPARE(table->viewport()->geometry().top(), header->geometry().bottom() + 1);

    // Narrower: it scrolls, its heading whole on two lines.
    window.resize(others + 40, 300);
    QTRY_VERIFY(table->horizontalScrollBar()->maximum() > 0);
    QVERIFY(!table->isHeadingCut(1));
    QCOMPARE(table->columnWidth(1), twoLines);
    for (int c : {0, 2})
        QCOMPARE(table->columnWidth(c), table->fittedWidth(c));
}

// An identifier and a status badge are fitted to their whole texts, past the table's bound;
// a column of buttons is whole too; a long free text stops at the bound. In a view narrower
// than them all, none is narrowed: the table scrolls sideways.
void TestKitFitting::tableKeepsIdentifiersBadgesAndButtonsWhole() {
    struct Booking {
        QString code;
        QString name;
        QString status;
    };
    const QString longCode = QStringLiteral("PNR-") + QString(56, QLatin1Char('7'));
    const QString longStatus = QStringLiteral("HOLDING AT THE REMOTE STAND FOR A LATE CONNECTING CREW AND FUEL");
    QList<ColumnSpec<Booking>> columns{
        {.heading = QStringLiteral("Code"),
         .text = [](const Booking& b) { return b.code; },
         .monospace = true,
         .identifier = true},
        {.heading = QStringLiteral("Name"), .text = [](const Booking& b) { return b.name; }},
        {.heading = QStringLiteral("Status"), .text = [](const Booking& b) { return b.status; }, .badge = true},
        {.heading = QStringLiteral("Action"),
         .actions =
             [](const Booking&) {
                 return QList<CellAction>{
                     {.id = QStringLiteral("load"), .text = QStringLiteral("Ramp Load Now")}};
             }},
    };
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* table = new DataTable(&window);
    layout->addWidget(table);
    auto* model = new RecordTableModel<Booking>(columns, table);
    table->setModel(model);
    model->setRecords({{longCode, QString(60, QLatin1Char('W')), longStatus}});
    window.resize(500, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTRY_VERIFY(table->horizontalScrollBar()->maximum() > 0);
    QVERIFY(table->fittedWidth(0) > DataTable::kMaxFittedColumnWidth);
    QVERIFY(table->fittedWidth(2) > DataTable::kMaxFittedColumnWidth);
    QCOMPARE(table->fittedWidth(1), DataTable::kMaxFittedColumnWidth);
    for (int c = 0; c < 4; ++c)
        QCOMPARE(table->columnWidth(c), table->fittedWidth(c));
    QVERIFY(!table->tableDelegate()->isCellCut(table, model->index(0, 0)));
    QVERIFY(!table->tableDelegate()->isCellCut(table, model->index(0, 2)));
    // Only the free text past the bound is cut, whole in its tool tip.
    QVERIFY(table->tableDelegate()->isCellCut(table, model->index(0, 1)));
    QCOMPARE(table->tableDelegate()->cellToolTip(table, model->index(0, 1)), QString(60, QLatin1Char('W')));
}

// The widths are fitted to the first rows, not to all of them; a longer text further down
// widens its column as it scrolls into view, so no row the user sees is cut below the bound.
void TestKitFitting::tableMeasuresRowsScrolledIntoView() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* table = new DataTable(&window);
    layout->addWidget(table);
    auto* model = rowModel(table);
    table->setModel(model);
    const int farRow = DataTable::kFitSampleRows + 500;
    const QString longer = QStringLiteral("Compagnie Nationale de Transport");
    QList<Row> rows;
    for (int i = 0; i < farRow + 100; ++i)
        rows.append({QStringLiteral("EK %1").arg(i), i == farRow ? longer : QStringLiteral("Emirates"),
                     QStringLiteral("BOARDING")});
    model->setRecords(rows);
    // Narrower than the columns, so that no spare width hides what the fitting did.
    window.resize(200, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QModelIndex far = model->index(farRow, 1);
    QTRY_VERIFY(table->horizontalScrollBar()->maximum() > 0);
    QVERIFY(table->tableDelegate()->isCellCut(table, far));

    table->scrollTo(far);
    QTRY_VERIFY(!table->tableDelegate()->isCellCut(table, far));
    QVERIFY(table->fittedWidth(1) < DataTable::kMaxFittedColumnWidth);
}

// Four tabs in a bar too narrow for their labels: every tab stays in view, without scroll
// arrows, and a cut label shows whole in its tool tip.
void TestKitFitting::tabsShareANarrowBar() {
    TabWidget tabs;
    for (const char* label : {"Aircraft Stands", "Boarding Gates", "Check-in Desks", "Baggage Belts"})
        tabs.addTab(new QWidget, QString::fromLatin1(label));
    tabs.resize(360, 200);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));

    ElidingTabBar* bar = tabs.elidingTabBar();
    QTRY_VERIFY(bar->width() > 0);
    for (int i = 0; i < bar->count(); ++i)
        QVERIFY2(bar->rect().contains(bar->tabRect(i)), qPrintable(bar->tabText(i)));
    for (QToolButton* arrow : bar->findChildren<QToolButton*>())
        QVERIFY(!arrow->isVisible());
    QVERIFY(bar->isTabCut(3));

    tabs.resize(1200, 200);
    QTRY_VERIFY(!bar->isTabCut(3));
}

void TestKitFitting::tileGridScrollsOnlyWhenTilesDoNotFit_data() {
    QTest::addColumn<int>("tiles");
    QTest::addColumn<bool>("scrolls");
    // Two 280-wide columns fit a 600 viewport: 4 tiles make two rows of 150 (plus one gap).
    QTest::newRow("two rows that fit") << 4 << false;
    QTest::newRow("ten rows") << 20 << true;
}

void TestKitFitting::tileGridScrollsOnlyWhenTilesDoNotFit() {
    QFETCH(int, tiles);
    QFETCH(bool, scrolls);
    QScrollArea scroll;
    scroll.setWidgetResizable(true);
    scroll.setFrameShape(QFrame::NoFrame);
    scroll.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* grid = new TileGridLayout(280, 150, 16, content);
    for (int i = 0; i < tiles; ++i)
        grid->addWidget(new QWidget);
    scroll.setWidget(content);
    scroll.resize(600, 400);
    scroll.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scroll));
    QTRY_COMPARE(scroll.verticalScrollBar()->isVisible(), scrolls);
}

QTEST_MAIN(TestKitFitting)
#include "tst_kit_fitting.moc"
