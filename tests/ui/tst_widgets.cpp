// The shared UI kit: formatters, the generic table (model, delegate, clicks on painted
// buttons), the snack bar host, selectors, chips, dialogs, icons and figure cards.

#include "services/change_journal.h"
#include "theme/app_theme.h"
#include "widgets/badge.h"
#include "widgets/buttons.h"
#include "widgets/choice_chips.h"
#include "widgets/data_table.h"
#include "widgets/fitted_label.h"
#include "widgets/flow_layout.h"
#include "widgets/form_dialog.h"
#include "widgets/formatters.h"
#include "widgets/material_icon.h"
#include "widgets/metric_card.h"
#include "widgets/screen_header.h"
#include "widgets/segmented_selector.h"
#include "widgets/snack_bar_host.h"
#include "widgets/table_delegate.h"
#include "widgets/table_model.h"
#include "widgets/text.h"
#include "widgets/text_label.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

using namespace qel;

namespace {

// The defaulted comparison covers all three fields, and lists of records are compared with it
// below. A field added here therefore takes part in those checks by itself.
struct Movement {
    QString id;
    QString status;
    // Decides whether the record's row offers the fuel button, and so whether a row has one button
    // or two.
    bool needsFuel = false;
    bool operator==(const Movement&) const = default;
};

// The pattern is fixed and the tests rely on its numbers: even positions are BOARDING, odd ones
// DELAYED, and positions 0, 3, 6 and so on need fuel. M4 is thus BOARDING with one button, M0 has
// two and M3 is DELAYED with two. Changing the pattern breaks the row numbers and counts expected
// below.
QList<Movement> movements(int count) {
    QList<Movement> list;
    for (int i = 0; i < count; ++i)
        list.append({QStringLiteral("M%1").arg(i),
                     i % 2 ? QStringLiteral("DELAYED") : QStringLiteral("BOARDING"), i % 3 == 0});
    return list;
}

// A movements table: id, a status badge, and an actions column offering "Confirm Fuel" when
// fuel is requested and always "Park Stand". Records which record each callback saw.
struct MovementTable {
    // One entry per callback, written as record id, colon and action id, such as "M4:park", in the
    // order the callbacks ran.
    QStringList seen;
    // Owned by the parent passed to the constructor, not by this struct, so it lives on until the
    // parent goes.
    RecordTableModel<Movement>* model = nullptr;

    // The action callback keeps a pointer to this struct, so the struct must stay where it is and
    // outlive the clicks. The tests declare it after the parent; it goes first at the end of a
    // test, when no more clicks come.
    explicit MovementTable(QObject* parent) {
        model = new RecordTableModel<Movement>(
            {
                {.heading = QStringLiteral("Tail"),
                 .text = [](const Movement& m) { return m.id; },
                 .bold = true},
                {.heading = QStringLiteral("Status"),
                 .text = [](const Movement& m) { return m.status; },
                 .color = [](const Movement& m) { return AppTheme::getStatusColor(m.status); },
                 .badge = true},
                {.heading = QStringLiteral("Actions"),
                 .actions =
                     [](const Movement& m) {
                         // The order of this list is the order of the buttons and of the menu
                         // entries: fuel first when it is offered, then park.
                         QList<CellAction> actions;
                         if (m.needsFuel)
                             actions.append(
                                 {.id = QStringLiteral("fuel"), .text = QStringLiteral("Confirm Fuel")});
                         actions.append({.id = QStringLiteral("park"),
                                         .text = QStringLiteral("Park Stand"),
                                         .style = ActionStyle::Outlined});
                         return actions;
                     },
                 .onAction =
                     [this](const Movement& m, const ActionEvent& e) {
                         // The id comes from the record handed to the callback, not from a row
                         // number, so a click resolved to the wrong row shows up as a wrong id.
                         seen.append(m.id + QLatin1Char(':') + e.actionId);
                     },
                 .minWidth = 240},
            },
            parent);
    }
};

} // namespace

// Most slots drive real widgets: they show a window, wait until it is exposed, send input and then
// read signals, properties or pixels. The application's theme is shared and is installed first;
// the default locale is changed in one slot and put back there. Records come from movements(), and
// MovementTable wraps them in a model and logs the callbacks.
class TestWidgets : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void money_data();
    void money();
    void shortestDecimal_data();
    void shortestDecimal();
    void timesUseFixedPatterns();
    void formattersIgnoreTheDefaultLocale();
    void cardWidths_data();
    void cardWidths();

    void modelCellsAndBadges();
    void modelFollowsRecordChanges();
    void syncRecordsCopiesOnlyChangedRows();
    void syncRecordsFollowsRecordedChanges_data();
    void syncRecordsFollowsRecordedChanges();
    void clickOnPaintedButtonReportsRow();
    void clickOnScrolledRowReportsThatRow();
    void clickOutsideButtonsDoesNothing();
    void rowActionsFromTheKeyboard_data();
    void rowActionsFromTheKeyboard();
    void callbackMayReplaceRecords();
    void longTablePaintsVisibleRowsOnly();
    void grownTableMakesRoomForItsScrollBar();
    void rightToLeftMirrorsHeadingsWithCells();

    void snackBarShowsMessageAtBottomCentre();
    void snackBarReplacesCurrentMessage();
    void snackBarHidesWhenTimerFires();
    void snackBarFollowsRootResize();

    void segmentedSelector();
    void chipGroup();
    void formDialogValuesAndCheck();
    void formDialogCancel();

    void iconRendersInColour();
    void metricCardUpdates();
    void metricValueStaysOnOneLine_data();
    void metricValueStaysOnOneLine();
    void screenHeaderWrapsWhenNarrow();
    void badgeSizeAndColour();

    void labelHeightFollowsWhatItDependsOn_data();
    void labelHeightFollowsWhatItDependsOn();
};

// Must come first: colours, fonts and sizes checked in the later slots come from the installed
// theme.
void TestWidgets::initTestCase() {
    AppTheme::install(*qApp);
}

// The rows fix the format: comma between thousands, always two decimals, and the minus sign in
// front of the dollar sign.
void TestWidgets::money_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0.0 << "$0.00";
    QTest::newRow("half dollars") << 14597.5 << "$14,597.50";
    QTest::newRow("millions, rounded") << 1234567.891 << "$1,234,567.89";
    QTest::newRow("whole thousands") << 7069.0 << "$7,069.00";
    QTest::newRow("below a thousand") << 999.0 << "$999.00";
    QTest::newRow("hundreds") << 575.0 << "$575.00";
    QTest::newRow("exactly a thousand") << 1000.0 << "$1,000.00";
    // Rounding carries into the whole part: 0.996 to two decimals is 1.00.
    QTest::newRow("cents round up") << 0.996 << "$1.00";
    QTest::newRow("negative") << -1234.5 << "-$1,234.50";
    QTest::newRow("negative cents") << -0.5 << "-$0.50";
    // The sign follows the rounded amount, not the input. -0.001 rounds to zero and must not come
    // out as "-$0.00".
    QTest::newRow("negative rounding to zero") << -0.001 << "$0.00";
}

void TestWidgets::money() {
    QFETCH(double, amount);
    QFETCH(QString, expected);
    QCOMPARE(formatMoney(amount), expected);
}

// The text is the shortest one that reads back as the same double, with ".0" added to a whole
// number. Magnitudes from a millionth up to just below 1e21 are written out; beyond either end an
// exponent is used, and there no ".0" is added.
void TestWidgets::shortestDecimal_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole") << 575.0 << "575.0";
    QTest::newRow("one decimal") << 3.5 << "3.5";
    QTest::newRow("percent") << 98.4 << "98.4";
    QTest::newRow("zero") << 0.0 << "0.0";
    // The sum is not the double nearest to 0.3, so seventeen digits are needed to read the same
    // value back.
    QTest::newRow("shortest round trip") << 0.1 + 0.2 << "0.30000000000000004";
    QTest::newRow("negative whole") << -2.0 << "-2.0";
    QTest::newRow("tonnes") << 254.0 << "254.0";
    // Written out in full where a plain 'g' format would switch to an exponent.
    QTest::newRow("hundred thousand") << 100000.0 << "100000.0";
    QTest::newRow("millions") << 1234567.0 << "1234567.0";
    QTest::newRow("large with decimals") << 123456789012.5 << "123456789012.5";
    QTest::newRow("just below 1e21") << 1e20 << "100000000000000000000.0";
    QTest::newRow("ten thousandth") << 0.0001 << "0.0001";
    QTest::newRow("millionth") << 0.000001 << "0.000001";
    QTest::newRow("exponent below a millionth") << 1e-7 << "1e-7";
    // The upper switch is at 1e21 itself: 1e20 above is still written out with all its zeros. A
    // positive exponent carries a plus sign.
    QTest::newRow("exponent from 1e21") << 1e21 << "1e+21";
    QTest::newRow("exponent with digits") << 1.5e300 << "1.5e+300";
    // Unlike formatMoney, this keeps the sign of a negative zero, because it is a different
    // double.
    QTest::newRow("negative zero") << -0.0 << "-0.0";
}

void TestWidgets::shortestDecimal() {
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(formatShortestDecimal(value), expected);
}

void TestWidgets::timesUseFixedPatterns() {
    // Hour, minute and second each have one digit here, so a pattern without zero padding would
    // show at once.
    const QDateTime local(QDate(2026, 3, 9), QTime(7, 5, 9), Qt::LocalTime);
    QCOMPARE(formatTime(local), QStringLiteral("07:05"));
    QCOMPARE(formatTimeWithSeconds(local), QStringLiteral("07:05:09"));

    // 01:30 at two hours ahead of UTC is 23:30 on the day before, so the UTC formatters must
    // convert and not just print the stored hour.
    const QDateTime plusTwo(QDate(2026, 3, 9), QTime(1, 30, 0), QTimeZone(2 * 3600));
    QCOMPARE(formatTimeUtc(plusTwo), QStringLiteral("23:30"));
    QCOMPARE(formatTimeWithSecondsUtc(plusTwo), QStringLiteral("23:30:00"));
    // Local formatting converts to local time first.
    QCOMPARE(formatTime(plusTwo), plusTwo.toLocalTime().toString(QStringLiteral("HH:mm")));
    // An invalid date and time gives empty text.
    QCOMPARE(formatTime(QDateTime()), QString());
}

void TestWidgets::formattersIgnoreTheDefaultLocale() {
    // A default-constructed QLocale is a copy of the current default, kept here to restore it.
    const QLocale previous;
    // This locale writes digits and separators in Arabic forms, so a formatter that used the
    // default locale would give different text.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    const QDateTime local(QDate(2026, 3, 9), QTime(19, 45, 3), Qt::LocalTime);
    const QString time = formatTimeWithSeconds(local);
    const QString money = formatMoney(14597.5);
    const QString decimal = formatShortestDecimal(98.4);
    // The default is restored before anything is compared. A failing QCOMPARE returns from the
    // function at once and would otherwise leave the Arabic locale in force for the later tests.
    QLocale::setDefault(previous);
    QCOMPARE(time, QStringLiteral("19:45:03"));
    QCOMPARE(money, QStringLiteral("$14,597.50"));
    QCOMPARE(decimal, QStringLiteral("98.4"));
}

// The expected widths follow from gaps of 16 between the cards. 1248 with four cards is (1248 - 3
// * 16) / 4 = 300, and 830 with three is (830 - 2 * 16) / 3 = 266. A width equal to the breakpoint
// already counts as narrow: 900 gives two cards of (900 - 16) / 2 = 442.
void TestWidgets::cardWidths_data() {
    QTest::addColumn<int>("available");
    QTest::addColumn<int>("breakpoint");
    QTest::addColumn<int>("wide");
    QTest::addColumn<int>("narrow");
    QTest::addColumn<int>("expected");
    QTest::newRow("four in a row") << 1248 << 900 << 4 << 2 << 300;
    QTest::newRow("at the breakpoint: two") << 900 << 900 << 4 << 2 << 442;
    QTest::newRow("three in a row") << 830 << 800 << 3 << 1 << 266;
    QTest::newRow("at the breakpoint: full width") << 800 << 800 << 3 << 1 << 800;
}

void TestWidgets::cardWidths() {
    QFETCH(int, available);
    QFETCH(int, breakpoint);
    QFETCH(int, wide);
    QFETCH(int, narrow);
    QFETCH(int, expected);
    QCOMPARE(cardWidth(available, breakpoint, wide, narrow), expected);
}

void TestWidgets::modelCellsAndBadges() {
    QObject owner;
    MovementTable table(&owner);
    // The tester listens to the model and checks each change against the rules of
    // QAbstractItemModel, such as row signals that do not match the row count. It is created
    // before the first records arrive so that the filling is checked too.
    QAbstractItemModelTester tester(table.model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    table.model->setRecords(movements(3));

    QCOMPARE(table.model->rowCount(), 3);
    QCOMPARE(table.model->columnCount(), 3);
    QCOMPARE(table.model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Status"));
    // The width set on the actions column reaches the view through the header data, under a role
    // of the model's own.
    QCOMPARE(table.model->headerData(2, Qt::Horizontal, TableModel::MinimumWidthRole).toInt(), 240);

    // Row 1 is an odd position, hence DELAYED, and its colour is the one getStatusColor gives for
    // that text.
    const QModelIndex status = table.model->index(1, 1);
    QCOMPARE(status.data().toString(), QStringLiteral("DELAYED"));
    QVERIFY(status.data(TableModel::BadgeRole).toBool());
    QCOMPARE(status.data(Qt::ForegroundRole).value<QColor>().rgba(), AppTheme::kOrange);
    // The same cell is also available as one value. Badge flag and colour in it must agree with
    // what the separate roles report.
    const CellContent content = status.data(TableModel::CellRole).value<CellContent>();
    QVERIFY(content.badge);
    QCOMPARE(content.color.rgba(), AppTheme::kOrange);

    const QModelIndex tail = table.model->index(0, 0);
    QVERIFY(!tail.data(TableModel::BadgeRole).toBool());
    QVERIFY(tail.data(Qt::FontRole).value<QFont>().bold());

    // Position 0 needs fuel and position 1 does not, so the rows carry two actions and one.
    const auto actions0 = table.model->index(0, 2).data(TableModel::ActionsRole).value<QList<CellAction>>();
    const auto actions1 = table.model->index(1, 2).data(TableModel::ActionsRole).value<QList<CellAction>>();
    QCOMPARE(actions0.size(), 2);
    QCOMPARE(actions0.at(0).id, QStringLiteral("fuel"));
    QCOMPARE(actions1.size(), 1);
    QCOMPARE(actions1.at(0).id, QStringLiteral("park"));

    // A heading can be replaced on its own, without setting the columns or records again.
    table.model->setHeading(1, QStringLiteral("Estado"));
    QCOMPARE(table.model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Estado"));
}

void TestWidgets::modelFollowsRecordChanges() {
    QObject owner;
    MovementTable table(&owner);
    QAbstractItemModelTester tester(table.model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The spies tell how a change was announced: as rows added or removed, or as a reset, which
    // makes a view forget its selection and scroll position.
    QSignalSpy inserted(table.model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(table.model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(table.model, &QAbstractItemModel::modelReset);

    table.model->setRecords(movements(3));
    // Three records arriving in an empty model are one insertion, not three.
    QCOMPARE(inserted.size(), 1);
    table.model->setRecords(movements(5));
    QCOMPARE(table.model->rowCount(), 5);
    QCOMPARE(table.model->index(4, 0).data().toString(), QStringLiteral("M4"));

    // Shorter and changed at once: the surplus rows leave in one removal, and the row that stays
    // must still take over its new status and colour.
    QList<Movement> shorter = movements(2);
    shorter[0].status = QStringLiteral("CANCELLED");
    table.model->setRecords(shorter);
    QCOMPARE(removed.size(), 1);
    QCOMPARE(table.model->rowCount(), 2);
    QCOMPARE(table.model->index(0, 1).data().toString(), QStringLiteral("CANCELLED"));
    QCOMPARE(table.model->index(0, 1).data(Qt::ForegroundRole).value<QColor>().rgba(), AppTheme::kRed);
    QCOMPARE(reset.size(), 0); // a refresh keeps the view's scroll position

    // An empty list is allowed and leaves a model with no rows.
    table.model->setRecords({});
    QCOMPARE(table.model->rowCount(), 0);
}

// A filtered view of a long list: the rows that changed are copied in and announced, a change
// in which records pass resets, and the model never shares the source's storage (which
// would make the next change to the source copy it whole).
void TestWidgets::syncRecordsCopiesOnlyChangedRows() {
    QObject owner;
    MovementTable table(&owner);
    QAbstractItemModelTester tester(table.model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Reads the number after the "M", so the filter looks at the id and not at the position. That
    // is what lets a later edit of an id make a record pass.
    const auto even = [](const Movement& m) { return m.id.mid(1).toInt() % 2 == 0; };
    QList<Movement> source = movements(10);
    table.model->syncRecords(source, even);
    QCOMPARE(table.model->rowCount(), 5);
    QCOMPARE(table.model->index(4, 0).data().toString(), QStringLiteral("M8"));
    // isDetached() is true only while no other list shares the storage, so this proves that the
    // model holds records of its own and not a shared copy of the list.
    QVERIFY(source.isDetached());

    QSignalSpy reset(table.model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(table.model, &QAbstractItemModel::dataChanged);
    source[4].status = QStringLiteral("CANCELLED"); // shown in row 2
    source[5].status = QStringLiteral("CANCELLED"); // filtered out
    source[8].needsFuel = !source[8].needsFuel;     // row 4
    table.model->syncRecords(source, even);
    QCOMPARE(reset.size(), 0);
    // Rows 2 and 4 changed, and they are announced as one range from 2 to 4. Row 3 between them is
    // included although it did not change.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex().row(), 2);
    QCOMPARE(changed.first().at(1).toModelIndex().row(), 4);
    QCOMPARE(table.model->index(2, 1).data().toString(), QStringLiteral("CANCELLED"));
    QCOMPARE(table.model->records(),
             (QList<Movement>{source[0], source[2], source[4], source[6], source[8]}));

    table.model->syncRecords(source, even);
    QCOMPARE(changed.size(), 1); // nothing changed, nothing announced

    // The id goes from M3 to M12, which the filter accepts. Source position 3 lies between M2 and
    // M4, so the record must appear as row 2, and the rows grow from five to six.
    source[3].id = QStringLiteral("M12"); // now passes: one row more
    table.model->syncRecords(source, even);
    QCOMPARE(reset.size(), 1);
    QCOMPARE(table.model->rowCount(), 6);
    QCOMPARE(table.model->index(2, 0).data().toString(), QStringLiteral("M12"));
    QVERIFY(source.isDetached());
}

// After changes recorded in a journal only the changed records are looked at: a record that still
// passes is updated in its row, one that stops passing leaves, one that starts passing joins at
// its place. Whatever the changes, the rows are what a full filter of the source gives.
void TestWidgets::syncRecordsFollowsRecordedChanges_data() {
    // The two lists run in parallel: the edit at index i applies to the position at index i. The
    // three numbers count signals, not rows, so several rows covered by one signal count once.
    QTest::addColumn<QList<qsizetype>>("changed"); // source positions changed, each as `edit` says
    QTest::addColumn<QStringList>("edits");        // "fuel" toggles the flag, otherwise the new status
    QTest::addColumn<int>("dataChanges");
    QTest::addColumn<int>("insertions");
    QTest::addColumn<int>("removals");

    // Even positions are BOARDING (shown), odd ones DELAYED (filtered out).
    QTest::newRow("a shown record changes") << QList<qsizetype>{4} << QStringList{"fuel"} << 1 << 0 << 0;
    QTest::newRow("a shown record leaves") << QList<qsizetype>{4} << QStringList{"DELAYED"} << 0 << 0 << 1;
    QTest::newRow("a hidden record joins") << QList<qsizetype>{5} << QStringList{"BOARDING"} << 0 << 1 << 0;
    QTest::newRow("the first leaves, the last joins")
        << QList<qsizetype>{0, 11} << QStringList{"CANCELLED", "BOARDING"} << 0 << 1 << 1;
    // Positions 2, 4 and 6 are rows 1, 2 and 3 of the filtered table. They touch, so one signal
    // covers them.
    QTest::newRow("neighbours change together")
        << QList<qsizetype>{2, 4, 6} << QStringList{"fuel", "fuel", "fuel"} << 1 << 0 << 0;
    // Position 3 joins, position 8 leaves because "GATE" is not BOARDING, and 2 and 10 stay with a
    // new flag. The latter two end up in rows 1 and 5, too far apart for one range, hence two data
    // changes.
    QTest::newRow("changes, a leave and a join")
        << QList<qsizetype>{2, 3, 8, 10} << QStringList{"fuel", "BOARDING", "GATE", "fuel"} << 2 << 1 << 1;
    // Position 6 is BOARDING already. A position may be recorded as changed without its record
    // being different, and then nothing may be announced.
    QTest::newRow("no real change") << QList<qsizetype>{6} << QStringList{"BOARDING"} << 0 << 0 << 0;
    // The record changes but fails the filter before and after, so the table has nothing to say
    // about it.
    QTest::newRow("a hidden record changes") << QList<qsizetype>{7} << QStringList{"fuel"} << 0 << 0 << 0;
}

void TestWidgets::syncRecordsFollowsRecordedChanges() {
    QFETCH(QList<qsizetype>, changed);
    QFETCH(QStringList, edits);
    QFETCH(int, dataChanges);
    QFETCH(int, insertions);
    QFETCH(int, removals);

    QObject owner;
    MovementTable table(&owner);
    QAbstractItemModelTester tester(table.model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const auto boarding = [](const Movement& m) { return m.status == QLatin1String("BOARDING"); };
    ListJournal journal;
    QList<Movement> source = movements(12);
    // The first fill takes the same path with a default-constructed mark. No change has been
    // recorded yet, but all six shown records must still arrive.
    table.model->syncRecords(source, boarding, journal.since(ListMark(), source));
    // Taken after the fill and before the edits, so that what the journal reports since this mark
    // is just the edits.
    const ListMark mark = journal.mark(source);
    QCOMPARE(table.model->rowCount(), 6);

    // Only the source is edited here. The table must not notice before the journal is told and
    // syncRecords is called.
    for (qsizetype i = 0; i < changed.size(); ++i) {
        Movement& movement = source[changed.at(i)];
        if (edits.at(i) == u"fuel")
            movement.needsFuel = !movement.needsFuel;
        else
            movement.status = edits.at(i);
    }
    // The list does not report edits by itself; the positions have to be recorded here, or since()
    // would have nothing to pass on.
    journal.changed(changed);
    // The spies are attached after the first fill, so its signals do not enter the counts.
    QSignalSpy reset(table.model, &QAbstractItemModel::modelReset);
    QSignalSpy dataChanged(table.model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(table.model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(table.model, &QAbstractItemModel::rowsRemoved);
    const ListChanges changes = journal.since(mark, source);
    // Makes sure the journal really narrowed the work down. If it reported everything as changed,
    // the signal counts below would not test the path meant here.
    QCOMPARE(changes.everything, false);
    table.model->syncRecords(source, boarding, changes);

    QCOMPARE(reset.size(), 0);
    QCOMPARE(dataChanged.size(), dataChanges);
    QCOMPARE(inserted.size(), insertions);
    QCOMPARE(removed.size(), removals);
    // The reference result is a plain filter over the whole source, built without the journal, and
    // the rows must equal it in content and order.
    QList<Movement> expected;
    for (const Movement& movement : source) {
        if (boarding(movement))
            expected.append(movement);
    }
    QCOMPARE(table.model->records(), expected);
    QVERIFY(source.isDetached());
}

void TestWidgets::clickOnPaintedButtonReportsRow() {
    DataTable view;
    MovementTable table(&view);
    view.setModel(table.model);
    table.model->setRecords(movements(6));
    view.resize(800, 400);
    view.show();
    // Row and column geometry is settled once the window is exposed; a button rectangle asked for
    // earlier could be out of date by the time of the click.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy spy(&view, &DataTable::actionTriggered);

    // Row 4 offers only "Park Stand" (no fuel request).
    const QModelIndex cell = table.model->index(4, 2);
    // The buttons are painted by the delegate and are not widgets, so there is no child to click.
    // The delegate works out where it paints a given action, in the coordinates of the viewport.
    const QRect park = TableDelegate::actionRect(&view, cell, QStringLiteral("park"));
    QVERIFY(!park.isEmpty());
    // An action the row does not offer has an empty rectangle, so callers can tell it from one
    // that is painted.
    QVERIFY(TableDelegate::actionRect(&view, cell, QStringLiteral("fuel")).isEmpty());
    // Item views take mouse input on their viewport, so the event goes there and not to the view.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, park.center());
    QCOMPARE(spy.size(), 1);
    // The signal carries the row, the action id and the button's rectangle. The column's callback
    // runs for the same click, as the log below shows.
    QCOMPARE(spy.at(0).at(0).toInt(), 4);
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("park"));
    QCOMPARE(spy.at(0).at(2).toRect().size(), park.size());
    QCOMPARE(table.seen, QStringList{QStringLiteral("M4:park")});

    // Row 0 has two buttons; the second one is "park", the first "fuel".
    const QModelIndex first = table.model->index(0, 2);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      TableDelegate::actionRect(&view, first, QStringLiteral("park")).center());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      TableDelegate::actionRect(&view, first, QStringLiteral("fuel")).center());
    // The second button is clicked before the first, so a lookup that took the first button for
    // any click in the cell would give the wrong order.
    QCOMPARE(table.seen, (QStringList{"M4:park", "M0:park", "M0:fuel"}));
    QCOMPARE(spy.size(), 3);
}

// Three ways to ask for a row's actions must behave alike. Key and modifier are carried as int and
// cast back to their Qt types when they are pressed.
void TestWidgets::rowActionsFromTheKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("the Menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
}

// A table is reached with Tab and left with Tab; the arrows move the current row; the key
// presses the row's one button, or offers its several buttons in a menu.
void TestWidgets::rowActionsFromTheKeyboard() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // One field before and one after the table, so that Tab has somewhere to come from and to go
    // to.
    auto* before = new QLineEdit(&window);
    auto* view = new DataTable(&window);
    auto* after = new QLineEdit(&window);
    layout->addWidget(before);
    layout->addWidget(view);
    layout->addWidget(after);
    MovementTable table(&window);
    view->setModel(table.model);
    table.model->setRecords(movements(6));
    window.resize(800, 500);
    window.show();
    // Waits for the window to be active, not just exposed, because only an active window has a
    // focus widget that takes keys.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(view->hasFocus());
    // Entering with Tab must also make a row current; otherwise the action key would have no row
    // to work on.
    QCOMPARE(view->currentIndex().row(), 0);

    // Row 4 has one button, "Park Stand".
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(view, Qt::Key_Down);
    // Four steps down from row 0. Row 4 is one of those that need no fuel, so its single action
    // runs at once and no menu opens.
    QCOMPARE(view->currentIndex().row(), 4);
    QTest::keyClick(view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(table.seen, QStringList{QStringLiteral("M4:park")});

    // Row 0 has two: a menu offers both, and the chosen one is pressed.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The key press returns while the menu is still open, so the menu can be found as the active
    // popup and used from here.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QStringList labels;
    for (QAction* action : menu->actions())
        labels << action->text();
    QCOMPARE(labels, (QStringList{"Confirm Fuel", "Park Stand"}));
    // Triggering an action in code does not close the menu, so it is closed separately. The first
    // entry is the fuel action of row 0.
    menu->actions().constFirst()->trigger();
    menu->close();
    // The log is polled because the chosen action may run only after control is back in the event
    // loop.
    QTRY_COMPARE(table.seen, (QStringList{"M4:park", "M0:fuel"}));

    // Back in the window (the headless platform does not give it back by itself), the focus
    // is where it was, and Tab leaves the table.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(view->hasFocus());
    QTest::keyClick(view, Qt::Key_Tab);
    QVERIFY(after->hasFocus());
}

void TestWidgets::clickOnScrolledRowReportsThatRow() {
    DataTable view;
    MovementTable table(&view);
    view.setModel(table.model);
    table.model->setRecords(movements(200));
    view.resize(800, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Puts row 150 at the top of the viewport, which makes the row drawn at a given height very
    // different from the row of the same number.
    view.scrollTo(table.model->index(150, 0), QAbstractItemView::PositionAtTop);
    QVERIFY(view.verticalScrollBar()->value() > 0);

    const QModelIndex cell = table.model->index(151, 2);
    const QRect park = TableDelegate::actionRect(&view, cell, QStringLiteral("park"));
    // The button must be inside the visible area, or the click would not reach it and the test
    // would say nothing about scrolling.
    QVERIFY(view.viewport()->rect().contains(park));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, park.center());
    // 151 is not divisible by 3, so the row has only the park button. Ignoring the scroll offset
    // would report one of the first rows instead.
    QCOMPARE(table.seen, QStringList{QStringLiteral("M151:park")});
}

void TestWidgets::clickOutsideButtonsDoesNothing() {
    DataTable view;
    MovementTable table(&view);
    view.setModel(table.model);
    table.model->setRecords(movements(4));
    view.resize(800, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy spy(&view, &DataTable::actionTriggered);

    const QModelIndex cell = table.model->index(1, 2);
    const QRect park = TableDelegate::actionRect(&view, cell, QStringLiteral("park"));
    const QRect area = view.visualRect(cell);
    // Two pixels from the cell's right edge is still in the actions column but beyond the button,
    // so being in the right cell is not enough.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(area.right() - 2, area.center().y()));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      view.visualRect(table.model->index(1, 1)).center());
    // Pressing on a button and releasing elsewhere is no click.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, park.center());
    // A click counts only if press and release fall on the button. This release lands in the same
    // cell, so comparing cells alone would wrongly accept it.
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(area.right() - 2, area.center().y()));
    // Only the left button triggers an action, even right in the middle of the painted one.
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, park.center());
    QCOMPARE(spy.size(), 0);
    QVERIFY(table.seen.isEmpty());
}

void TestWidgets::callbackMayReplaceRecords() {
    DataTable view;
    QStringList seen;
    // These columns offer the action but have no callback. The columns set next replace them and
    // bring one that uses the model pointer and the list above by reference.
    auto* model = new RecordTableModel<Movement>(
        {{.heading = QStringLiteral("Tail"), .text = [](const Movement& m) { return m.id; }},
         {.heading = QStringLiteral("Action"),
          .actions =
              [](const Movement&) { return QList<CellAction>{{.id = "park", .text = "Park Stand"}}; }}},
        &view);
    // Like a screen whose engine notifies during the action: the table is refreshed with
    // fewer rows, then the callback reads the record it was given.
    model->setColumns(
        {{.heading = QStringLiteral("Tail"), .text = [](const Movement& m) { return m.id; }},
         {.heading = QStringLiteral("Action"),
          .actions = [](const Movement&) { return QList<CellAction>{{.id = "park", .text = "Park"}}; },
          .onAction =
              [&](const Movement& m, const ActionEvent&) {
                  // Shrinks the table from five rows to one while the callback for row 3 is still
                  // running, so the row that was clicked no longer exists afterwards.
                  model->setRecords(movements(1));
                  // The record must still be readable after the replacement, so the reference may
                  // not point into the model's list. Position 3 is odd, hence the status DELAYED
                  // in the expected text.
                  seen.append(m.id + QLatin1Char('/') + m.status);
              }}});
    view.setModel(model);
    model->setRecords(movements(5));
    view.resize(600, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QRect park = TableDelegate::actionRect(&view, model->index(3, 1), QStringLiteral("park"));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, park.center());
    QCOMPARE(seen, QStringList{QStringLiteral("M3/DELAYED")});
    QCOMPARE(model->rowCount(), 1);
}

namespace {
// Notes the row of each painted cell and then paints as usual, so the table looks and measures the
// same as with its own delegate.
class CountingDelegate : public TableDelegate {
public:
    using TableDelegate::TableDelegate;
    // Mutable because paint() is const. It is a set, so the several cells of one row count once.
    mutable QSet<int> rowsPainted;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        rowsPainted.insert(index.row());
        TableDelegate::paint(painter, option, index);
    }
};
} // namespace

void TestWidgets::longTablePaintsVisibleRowsOnly() {
    DataTable view;
    auto* counting = new CountingDelegate(&view);
    view.setItemDelegate(counting);
    MovementTable table(&view);
    view.setModel(table.model);
    table.model->setRecords(movements(10000));
    view.resize(800, 480);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Showing the window has painted already. Clearing here leaves only the one full repaint that
    // follows.
    counting->rowsPainted.clear();
    // repaint() paints before it returns, unlike update(), so the set is complete on the next
    // line.
    view.viewport()->repaint();
    QVERIFY(!counting->rowsPainted.isEmpty());
    // The bound is the number of full rows that fit in 480 pixels plus two for rows cut at the top
    // and the bottom. It ignores the header, which makes it slightly generous, but it is far below
    // the 10000 rows of the model.
    QVERIFY2(counting->rowsPainted.size() <= 480 / TableDelegate::kRowHeight + 2,
             qPrintable(QString::number(counting->rowsPainted.size())));
    // Column fitting samples the first rows only: a very wide text far down does not widen it.
    QList<Movement> records = movements(10000);
    records[9000].id = QString(400, QLatin1Char('W'));
    table.model->setRecords(records);
    // Row 9000 holds 400 letters W. Fitted to that text the column would be wider than 400 pixels,
    // so staying below shows that the row was not measured.
    QVERIFY(view.horizontalHeader()->sectionSize(0) < 400);
}

void TestWidgets::grownTableMakesRoomForItsScrollBar() {
    QWidget window;
    auto* view = new DataTable(&window);
    MovementTable table(view);
    view->setModel(table.model);
    view->setGrowToContents(true);
    // The columns need 1000 pixels, which fits the first width of 1200 but not the later one of
    // 250.
    view->setMinimumContentWidth(1000);
    table.model->setRecords(movements(3));
    // A height of 10 is far too small on purpose; the table has to set its own height from its
    // rows.
    view->resize(1200, 10);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Header plus three rows. The widget itself is taller by its frame, which is counted once at
    // the top and once at the bottom.
    const int rowsHeight = view->horizontalHeader()->height() + 3 * TableDelegate::kRowHeight;
    QTRY_COMPARE(view->height(), rowsHeight + 2 * view->frameWidth());

    // Narrower than its columns: it scrolls sideways, and grows by the scroll bar so that the
    // last row stays in view.
    view->resize(250, view->height());
    QTRY_VERIFY(view->horizontalScrollBar()->isVisible());
    // The header sits outside the viewport, so the viewport must be exactly three rows high again.
    // Had the table not grown, the scroll bar would have taken its height from the last row.
    QTRY_COMPARE(view->viewport()->height(), rowsHeight - view->horizontalHeader()->height());
    QVERIFY(view->visualRect(table.model->index(2, 0)).bottom() < view->viewport()->height());
}

namespace {
// The horizontal extent of dark (text) pixels of `image` within columns [from, to).
QPair<int, int> inkExtent(const QImage& image, int from, int to, int top, int bottom) {
    // Both stay -1 when no dark pixel is found. The checks for text right of the middle then fail
    // instead of passing on an empty area.
    int first = -1;
    int last = -1;
    for (int x = from; x < to; ++x)
        for (int y = top; y < bottom; ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                // The first column with ink is kept while the last one moves on with the scan. One
                // dark pixel settles a column, so the rest of it is skipped.
                first = first < 0 ? x : first;
                last = x;
                break;
            }
    return {first, last};
}
} // namespace

void TestWidgets::rightToLeftMirrorsHeadingsWithCells() {
    DataTable view;
    auto* model = new RecordTableModel<Movement>(
        {{.heading = QStringLiteral("Tail"), .text = [](const Movement& m) { return m.id; }},
         {.heading = QStringLiteral("Status"), .text = [](const Movement& m) { return m.status; }}},
        &view);
    view.setModel(model);
    model->setRecords(movements(2));
    view.setLayoutDirection(Qt::RightToLeft);
    view.setFocusPolicy(Qt::NoFocus); // the current row's focus ring would count as ink
    view.resize(600, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    // Column 0 is the rightmost in a right-to-left table; its heading and its cell both start
    // at the section's right edge.
    const QImage image = view.grab().toImage();
    // The section position is relative to the header's own viewport. Adding the offset of the
    // table's viewport turns it into a position in the grabbed picture of the whole view.
    const int left = view.horizontalHeader()->sectionViewportPosition(0) + view.viewport()->x();
    const int right = left + view.horizontalHeader()->sectionSize(0);
    const int middle = (left + right) / 2;
    const int headerBottom = view.horizontalHeader()->height();
    const auto heading = inkExtent(image, left, right, 0, headerBottom);
    // Cell rectangles are in viewport coordinates, below the header, and are moved by the
    // viewport's position to match the picture.
    const QRect cell = view.visualRect(model->index(0, 0)).translated(view.viewport()->pos());
    const auto text = inkExtent(image, left, right, cell.top(), cell.bottom());
    // Ink that begins right of the section's middle means the text is set against the right edge.
    // Text set from the left would have its first dark column near the left edge.
    QVERIFY(heading.first > middle);
    QVERIFY(text.first > middle);
}

void TestWidgets::snackBarShowsMessageAtBottomCentre() {
    QWidget root;
    root.resize(900, 600);
    auto* content = new QLabel(QStringLiteral("content"), &root);
    content->setGeometry(root.rect());
    // Created after the content and covering part of it, so the host has to lie above its sibling
    // to be seen.
    auto* host = new SnackBarHost(&root);
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    // The running host can be found without passing it around, and showSnackBar() below, which is
    // given no host, must reach this one.
    QCOMPARE(SnackBarHost::instance(), host);
    QVERIFY(!host->isShowingMessage());

    QSignalSpy shown(host, &SnackBarHost::messageShown);
    SnackBarMessage message;
    message.text = QStringLiteral("Tag 0125994013 reconciled and authorized for ramp loading.");
    message.textColor = QColor(0xFF, 0xFF, 0xFF);
    message.background = QColor::fromRgba(AppTheme::kGreen);
    message.bold = true;
    showSnackBar(message);

    QVERIFY(host->isShowingMessage());
    QCOMPARE(shown.size(), 1);
    QCOMPARE(host->textLabel()->text(), message.text);
    QVERIFY(host->textLabel()->font().bold());
    QCOMPARE(host->textLabel()->palette().color(QPalette::WindowText), message.textColor);
    // The message sets no duration, so this is the default of four seconds.
    QCOMPARE(host->hideTimer()->interval(), 4000);
    QVERIFY(host->hideTimer()->isActive());

    const QRect geometry = host->geometry();
    // One pixel of tolerance allows for integer rounding when a width is halved.
    QVERIFY(qAbs(geometry.center().x() - root.width() / 2) <= 1);
    QVERIFY(geometry.bottom() < root.height());
    // With a root 600 high the lower edge must lie between 541 and 599: near the bottom, but not
    // touching it.
    QVERIFY(geometry.bottom() > root.height() - 60);
    // Drawn above the content, in its background colour.
    const QImage image = root.grab().toImage();
    QCOMPARE(image.pixel(geometry.left() + 4, geometry.center().y()), AppTheme::kGreen);
}

void TestWidgets::snackBarReplacesCurrentMessage() {
    QWidget root;
    root.resize(800, 600);
    // Declared after the root, so it is destroyed first and takes itself off the root's list of
    // children. In the opposite order the root would try to delete an object on the stack.
    SnackBarHost host(&root);
    root.show();
    host.showMessage(QStringLiteral("Copied: Dubai International Airport (DXB)"));
    QCOMPARE(host.hideTimer()->interval(), 4000);

    SnackBarMessage second;
    second.text = QStringLiteral("Logged out session successfully.");
    second.background = QColor::fromRgba(AppTheme::kRed);
    // A shorter time than the default, so that a timer still running with the first message's
    // interval would be noticed.
    second.duration = std::chrono::milliseconds(2500);
    host.showMessage(second);
    QCOMPARE(host.textLabel()->text(), second.text);
    QCOMPARE(host.currentMessage().background, second.background);
    // Settings do not carry over: what the second message leaves unset takes its default, here a
    // label that is not bold.
    QVERIFY(!host.textLabel()->font().bold());
    QCOMPARE(host.hideTimer()->interval(), 2500);
    QVERIFY(host.hideTimer()->isActive());
    // Only one snack bar exists on the root.
    QCOMPARE(root.findChildren<SnackBarHost*>().size(), 1);
}

void TestWidgets::snackBarHidesWhenTimerFires() {
    QWidget root;
    root.resize(800, 600);
    SnackBarHost host(&root);
    root.show();
    QSignalSpy hidden(&host, &SnackBarHost::messageHidden);
    host.showMessage(QStringLiteral("Invoice INV-DXB-2026-1004 successfully emailed!"));
    QVERIFY(host.isShowingMessage());

    // Emits the timer's signal by name instead of waiting four seconds. This does not stop the
    // timer, so its being inactive below is the host's own doing.
    QVERIFY(QMetaObject::invokeMethod(host.hideTimer(), "timeout"));
    QVERIFY(!host.isShowingMessage());
    QCOMPARE(hidden.size(), 1);
    QVERIFY(!host.hideTimer()->isActive());

    // Hiding is not the end of the host; the same object shows the next message.
    host.showMessage(QStringLiteral("again"));
    QVERIFY(host.isShowingMessage());
}

void TestWidgets::snackBarFollowsRootResize() {
    QWidget root;
    root.resize(800, 600);
    SnackBarHost host(&root);
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    host.showMessage(QStringLiteral("Short"));
    root.resize(1200, 700);
    // 600 is half of the new width of 1200. The host must move by itself when the root is resized,
    // and the check polls until it has.
    QTRY_VERIFY(qAbs(host.geometry().center().x() - 600) <= 1);
    QVERIFY(host.geometry().bottom() > 640);
    // Narrow roots keep a margin on both sides.
    root.resize(300, 500);
    // The margin is 16 on each side, 32 in total, so a root 300 wide leaves at most 268 for the
    // message.
    QTRY_VERIFY(host.geometry().width() <= 300 - 32);
    QVERIFY(host.geometry().left() >= 16);
}

void TestWidgets::segmentedSelector() {
    // Each part is a pair of a value, which the code works with, and a label, which is shown. The
    // last argument is the value selected at the start.
    SegmentedSelector selector({{"ALL", "All Flights"}, {"DEPARTURE", "Departures"}, {"ARRIVAL", "Arrivals"}},
                               QStringLiteral("ALL"));
    selector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&selector));
    QSignalSpy spy(&selector, &SegmentedSelector::selectionChanged);
    QCOMPARE(selector.selectedValue(), QStringLiteral("ALL"));

    QTest::mouseClick(selector.button(QStringLiteral("ARRIVAL")), Qt::LeftButton);
    QCOMPARE(selector.selectedValue(), QStringLiteral("ARRIVAL"));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("ARRIVAL"));
    QVERIFY(!selector.button(QStringLiteral("ALL"))->isChecked());

    // Clicking the selected part again keeps it selected and reports nothing.
    QTest::mouseClick(selector.button(QStringLiteral("ARRIVAL")), Qt::LeftButton);
    QVERIFY(selector.button(QStringLiteral("ARRIVAL"))->isChecked());
    // Still one signal after two clicks: it reports changes of the selection, not clicks.
    QCOMPARE(spy.size(), 1);

    selector.setSelectedValue(QStringLiteral("DEPARTURE"));
    QCOMPARE(selector.selectedValue(), QStringLiteral("DEPARTURE"));
    // Selecting from code emits the signal just as a click does, so a handler that sets the value
    // itself has to expect another call.
    QCOMPARE(spy.size(), 2);
    // An unknown value is ignored and the earlier selection stays.
    selector.setSelectedValue(QStringLiteral("NOPE"));
    QCOMPARE(selector.selectedValue(), QStringLiteral("DEPARTURE"));

    // Only the shown text changes. The button is still found by its value, so a change of language
    // does not affect stored values.
    selector.setSegmentLabel(QStringLiteral("DEPARTURE"), QStringLiteral("Salidas"));
    QCOMPARE(selector.button(QStringLiteral("DEPARTURE"))->text(), QStringLiteral("Salidas"));

    // Rounded ends follow the reading direction.
    QCOMPARE(selector.button(QStringLiteral("ALL"))->property("segment").toString(), QStringLiteral("left"));
    selector.setLayoutDirection(Qt::RightToLeft);
    // The first part is on the right in a right-to-left layout, so its rounded end changes sides,
    // and the last part takes the left end.
    QCOMPARE(selector.button(QStringLiteral("ALL"))->property("segment").toString(), QStringLiteral("right"));
    QCOMPARE(selector.button(QStringLiteral("ARRIVAL"))->property("segment").toString(),
             QStringLiteral("left"));
}

void TestWidgets::chipGroup() {
    ChipGroup group({{"RUNWAY", "RUNWAY"}, {"SECURITY", "SECURITY"}, {"TECHNICAL", "TECHNICAL"}},
                    QStringLiteral("TECHNICAL"));
    group.show();
    QVERIFY(QTest::qWaitForWindowExposed(&group));
    QSignalSpy spy(&group, &ChipGroup::selectionChanged);
    QCOMPARE(group.selectedValue(), QStringLiteral("TECHNICAL"));
    QVERIFY(group.chip(QStringLiteral("TECHNICAL"))->isChecked());

    QTest::mouseClick(group.chip(QStringLiteral("RUNWAY")), Qt::LeftButton);
    QCOMPARE(group.selectedValue(), QStringLiteral("RUNWAY"));
    // The chips exclude one another: choosing one clears the one before.
    QVERIFY(!group.chip(QStringLiteral("TECHNICAL"))->isChecked());
    QCOMPARE(spy.size(), 1);

    // Empty text means that nothing is selected. It leaves no chip checked and is reported as a
    // change like any other.
    group.setSelectedValue(QString());
    QCOMPARE(group.selectedValue(), QString());
    for (ChoiceChip* chip : group.chips())
        QVERIFY(!chip->isChecked());
    QCOMPARE(spy.size(), 2);
}

void TestWidgets::formDialogValuesAndCheck() {
    // The last argument is the width of the dialog's body; a field that takes the whole row must
    // come out at this width.
    FormDialog dialog(QStringLiteral("Log New Operations Incident"), nullptr, 480);
    dialog.addField({.key = "title", .label = "Incident Title", .hint = "e.g. Jetbridge Sensor Alert"});
    // Fields passed together share a row. The choice field names its starting entry by value, and
    // its choices are pairs of value and label.
    dialog.addRow({{.key = "severity",
                    .label = "Severity",
                    .initial = "MEDIUM",
                    .kind = FieldKind::Choice,
                    .choices = {{"LOW", "LOW"}, {"MEDIUM", "MEDIUM"}, {"HIGH", "HIGH"}}},
                   {.key = "location", .label = "Airfield Location", .initial = "Terminal 3 / Apron"}});
    dialog.addField({.key = "description", .label = "Operational Description", .kind = FieldKind::MultiLine});
    dialog.setActions(QStringLiteral("Submit Alert"), QStringLiteral("Cancel"), ButtonTone::Danger);
    // Decides on submitting: false keeps the dialog open. It reads the fields through the dialog
    // it is given, so it sees what is typed at that moment.
    dialog.setSubmitCheck([](const FormDialog& d) { return !d.value("title").isEmpty(); });
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QSignalSpy submitted(&dialog, &FormDialog::submitted);
    // open() returns at once, unlike exec(), which would block the test until somebody closed the
    // dialog.
    dialog.open();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QCOMPARE(dialog.value("severity"), QStringLiteral("MEDIUM"));
    QCOMPARE(dialog.value("location"), QStringLiteral("Terminal 3 / Apron"));
    QCOMPARE(dialog.lineEdit("title")->placeholderText(), QStringLiteral("e.g. Jetbridge Sensor Alert"));
    // The body keeps its width: a full-width field spans it, and the dialog is wide enough.
    QCOMPARE(dialog.lineEdit("title")->width(), 480);
    QVERIFY(dialog.width() >= 480);

    // An empty title keeps the dialog open.
    QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QCOMPARE(accepted.size(), 0);

    QTest::keyClicks(dialog.lineEdit("title"), QStringLiteral("  Jetbridge  "));
    // Index 2 is the third choice, "HIGH", which the collected values must report by its value.
    dialog.comboBox("severity")->setCurrentIndex(2);
    QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    QCOMPARE(submitted.size(), 1);
    QCOMPARE(accepted.size(), 1);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const auto values = dialog.values();
    QCOMPARE(values.value("title"), QStringLiteral("  Jetbridge  ")); // untrimmed: the screen trims
    QCOMPARE(values.value("severity"), QStringLiteral("HIGH"));
    // A field that was never touched and has no initial text reads as empty.
    QCOMPARE(values.value("description"), QString());
}

void TestWidgets::formDialogCancel() {
    FormDialog dialog(QStringLiteral("Schedule VIP Aircraft Movement"));
    dialog.addField({.key = "tail", .label = "Tail Registration", .initial = "VP-CAL"});
    // Without a second argument the dialog still gets a cancel button, which is pressed below.
    dialog.setActions(QStringLiteral("Confirm Schedule"));
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    dialog.open();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    QCOMPARE(rejected.size(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    FormDialog notice(QStringLiteral("Airfield Broadcast Broadcasted"));
    notice.addText(
        QStringLiteral("Operational update sent to ATC, Ground Handling teams, and Terminal displays."));
    // Empty text for the cancel button leaves the button out. cancelButton() then returns null, so
    // callers have to check it before use.
    notice.setActions(QStringLiteral("OK"), QString());
    QVERIFY(notice.cancelButton() == nullptr);
    QCOMPARE(notice.primaryButton()->text(), QStringLiteral("OK"));
}

void TestWidgets::iconRendersInColour() {
    const QColor red = QColor::fromRgba(AppTheme::kRed);
    const QImage image = materialPixmap(QStringLiteral("warning"), 32, red).toImage();
    QCOMPARE(image.size(), QSize(32, 32));
    // Counts exact red only; the blended pixels along the edges are left out. The limit of 150 is
    // about 15 percent of the 1024 pixels.
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == AppTheme::kRed)
                ++opaque;
    // A filled warning triangle covers a good part of the square.
    QVERIFY2(opaque > 150, qPrintable(QString::number(opaque)));

    const QIcon icon = materialIcon(QStringLiteral("flight_takeoff"), red);
    QVERIFY(!icon.isNull());
    QVERIFY(!icon.pixmap(24, 24).isNull());

    IconLabel label(QStringLiteral("luggage"), 20, red);
    // The label takes the icon size as its own size on construction, before it is shown or laid
    // out.
    QCOMPARE(label.size(), QSize(20, 20));
    QCOMPARE(label.font().family(), AppTheme::iconFontFamily());
}

void TestWidgets::metricCardUpdates() {
    MetricCard card(MetricCard::Layout::Counter, QStringLiteral("Total Registered Bags"),
                    QStringLiteral("8 Bags"), QStringLiteral("luggage"), QColor::fromRgba(AppTheme::kBlue));
    QCOMPARE(card.title(), QStringLiteral("Total Registered Bags"));
    // In the counter layout the figure itself has the accent colour, and it must follow when the
    // accent is changed later.
    QCOMPARE(card.valueLabel()->palette().color(QPalette::WindowText).rgba(), AppTheme::kBlue);
    card.setValue(QStringLiteral("9 Bags"));
    card.setAccent(QColor::fromRgba(AppTheme::kGreen));
    QCOMPARE(card.value(), QStringLiteral("9 Bags"));
    QCOMPARE(card.valueLabel()->palette().color(QPalette::WindowText).rgba(), AppTheme::kGreen);
    QVERIFY(card.property("card").toBool());

    MetricCard kpi(MetricCard::Layout::Headline, QStringLiteral("On-Time Performance"),
                   QStringLiteral("98.4%"), QStringLiteral("timer"), QColor::fromRgba(AppTheme::kGreen));
    kpi.setFootnote(QStringLiteral("Target > 95.0% (ICAO Grade A)"));
    QCOMPARE(kpi.footnote(), QStringLiteral("Target > 95.0% (ICAO Grade A)"));
    // In the headline layout the figure keeps the normal text colour, although the accent passed
    // in is green.
    QCOMPARE(kpi.valueLabel()->palette().color(QPalette::WindowText).rgba(), AppTheme::kText);
}

// The layout is stored as int and cast back to its enum in the test.
void TestWidgets::metricValueStaysOnOneLine_data() {
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("value");
    QTest::newRow("counter") << int(MetricCard::Layout::Counter) << QStringLiteral("12 In Bereitschaft");
    QTest::newRow("headline") << int(MetricCard::Layout::Headline) << QStringLiteral("1.234.567,89 USD");
}

// A value too wide for its card is drawn smaller on one line; too wide even at the smallest
// size, it is cut with an ellipsis and shows whole in its tool tip. The card never grows taller.
void TestWidgets::metricValueStaysOnOneLine() {
    QFETCH(int, layout);
    QFETCH(QString, value);
    QWidget window;
    // The title is a very short word, so the width the value needs decides the outcome and not the
    // title.
    auto* card = new MetricCard(static_cast<MetricCard::Layout>(layout), QStringLiteral("On"), value,
                                QStringLiteral("luggage"), QColor::fromRgba(AppTheme::kBlue), &window);
    FittedLabel* label = card->valueLabel();
    // Taken before any resizing, as the size the value should have whenever there is room.
    const QFont nominal = label->font();
    const int wide = QFontMetrics(nominal).horizontalAdvance(value);
    window.resize(1000, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // First a generous width, so that the value is surely drawn whole at its normal size.
    card->resize(wide + 300, 200);
    QTRY_VERIFY(label->width() > wide);
    QCOMPARE(label->shownText(), value);
    QCOMPARE(label->shownFont().pixelSize(), nominal.pixelSize());
    // The card's width around its value (padding, icon).
    const int chrome = card->width() - label->width();
    // Sizes the card so that the label inside gets exactly the given width, lets the card choose
    // its height for that, and returns the height. This assumes that the room around the label
    // stays the same at each width, which the width checks below confirm.
    const auto labelWidth = [&](int width) {
        card->resize(chrome + width, card->heightForWidth(chrome + width));
        return card->height();
    };
    const int oneLine = labelWidth(wide + 20);
    // Less than two line heights means that the value was not wrapped. The card height noted above
    // is the measure for the narrower cases.
    QVERIFY(label->height() < 2 * QFontMetrics(nominal).lineSpacing());

    // Three quarters of the room: smaller, whole.
    QCOMPARE(labelWidth(wide * 3 / 4), oneLine);
    QCOMPARE(label->width(), wide * 3 / 4);
    QCOMPARE(label->shownText(), value);
    QVERIFY(label->shownFont().pixelSize() < nominal.pixelSize());
    // Making it smaller is not enough; the text in the chosen size must really fit between the
    // label's margins.
    QVERIFY(QFontMetrics(label->shownFont()).horizontalAdvance(value) <= label->contentsRect().width());
    // The tool tip is used only when text is cut, so a value that is small but whole has none.
    QVERIFY(label->toolTip().isEmpty());

    // A quarter: cut at the smallest size, whole in the tool tip.
    QCOMPARE(labelWidth(wide / 4), oneLine);
    QCOMPARE(label->width(), wide / 4);
    QVERIFY(label->shownText().endsWith(QChar(0x2026)));
    QCOMPARE(label->shownFont().pixelSize(), label->minimumPixelSize());
    QCOMPARE(label->toolTip(), value);
    // Only the drawing is shortened. The card still returns the full value, so code reading it
    // back never gets the ellipsis.
    QCOMPARE(card->value(), value);
}

void TestWidgets::badgeSizeAndColour() {
    Badge badge(QStringLiteral("DELAYED"), AppTheme::getStatusColor(QStringLiteral("DELAYED")));
    const QSize shortSize = badge.sizeHint();
    badge.setText(QStringLiteral("GATE CLOSED"));
    QVERIFY(badge.sizeHint().width() > shortSize.width());
    QImage image(badge.sizeHint(), QImage::Format_ARGB32);
    // The picture starts fully transparent, so the alpha read back is the badge's own and not
    // mixed with a background.
    image.fill(Qt::transparent);
    {
        // The painter has a block of its own so that it is finished before the pixels are read.
        QPainter painter(&image);
        paintBadge(painter, image.rect(), badge.spec(), badge.font());
    }
    // Tinted fill: the colour at 12 % opacity, and text pixels in the full colour.
    const QColor fill = image.pixelColor(3, image.height() / 2);
    // With an opacity of 12 percent this is 255 * 0.12 = 30.6, rounded to 31.
    QCOMPARE(fill.alpha(), qRound(255 * AppTheme::kTintOpacity));
    const QColor orange = QColor::fromRgba(AppTheme::kOrange);
    // Painting stores colours multiplied by their alpha. At an alpha of 31 a channel has only 31
    // steps of about 8 each, so the colour read back can be off by that much.
    QVERIFY(qAbs(fill.red() - orange.red()) <= 8 && qAbs(fill.green() - orange.green()) <= 8 &&
            qAbs(fill.blue() - orange.blue()) <= 8);
    // One pixel in the full colour is enough, and both loops stop at the first. Most text pixels
    // are blended at the edges and would not match.
    bool textInColour = false;
    for (int y = 0; y < image.height() && !textInColour; ++y)
        for (int x = 0; x < image.width() && !textInColour; ++x)
            textInColour = image.pixel(x, y) == AppTheme::kOrange;
    QVERIFY(textInColour);
}

// Title, badge and actions on one line while they fit; the actions, then the badge, move
// under the title as the header narrows, and the header never asks for more than it gets.
void TestWidgets::screenHeaderWrapsWhenNarrow() {
    QWidget window;
    auto* header = new ScreenHeader(&window);
    header->setTitle(QStringLiteral("Corvane BRS \u2022 Baggage Reconciliation"));
    auto* badge = new Badge(QStringLiteral("IATA RES 753 COMPLIANT"), QColor::fromRgba(AppTheme::kGreen));
    header->addTitleBadge(badge);
    header->setSubtitle(QStringLiteral("Real-time Chain of Custody & Barcode Reconciliation"));
    header->addAction(makeButton(QStringLiteral("Handheld Scan Tag")));
    window.resize(1400, 400);
    // The header is in no layout, so the test sets its size directly and resizing the window does
    // not interfere.
    header->resize(1400, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QLabel* title = header->titleLabel();
    // Title and badge are compared in the header's coordinates, since their parents may differ.
    // The badge counts as beside the title while its top is above the title's lower edge.
    const auto badgeBesideTitle = [&] {
        const QPoint badgeAt = badge->mapTo(header, QPoint(0, 0));
        return badgeAt.y() < title->mapTo(header, QPoint(0, 0)).y() + title->height();
    };
    QTRY_VERIFY(!header->actionsWrapped());
    QVERIFY(badgeBesideTitle());

    header->resize(800, 200);
    // The actions give way first: at 800 they are below while the badge is still next to the
    // title.
    QTRY_VERIFY(header->actionsWrapped());
    QVERIFY(badgeBesideTitle());

    header->resize(560, 300);
    QTRY_VERIFY(!badgeBesideTitle());

    header->resize(260, 400);
    // The header must accept a width of 260. A larger minimum would force a narrow window to be
    // wider or cut the header off.
    QVERIFY(header->minimumSizeHint().width() <= 260);

    header->resize(1400, 200);
    // Widening must undo both steps, so the arrangement depends on the current width and not on
    // the widths before.
    QTRY_VERIFY(!header->actionsWrapped());
    QTRY_VERIFY(badgeBesideTitle());
}

QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"

// The kit's label remembers its height for recent widths; every change that can alter the
// height must still give the height a plain QLabel computes.
void TestWidgets::labelHeightFollowsWhatItDependsOn_data() {
    // Each row names the one thing that changes between two rounds of the same widths. The last
    // row changes nothing and so tests the remembered heights by themselves.
    QTest::addColumn<QString>("change");
    QTest::newRow("text") << QStringLiteral("text");
    QTest::newRow("font") << QStringLiteral("font");
    QTest::newRow("style sheet padding") << QStringLiteral("style");
    QTest::newRow("margin") << QStringLiteral("margin");
    QTest::newRow("word wrap off") << QStringLiteral("wrap");
    QTest::newRow("nothing, many widths") << QStringLiteral("widths");
}

void TestWidgets::labelHeightFollowsWhatItDependsOn() {
    QFETCH(QString, change);
    const QString shortText = QStringLiteral("Sign in with your operational credentials.");
    const QString longText = shortText.repeated(6);
    // The factory's result must be a TextLabel. The cast gives null for another kind of label, and
    // the check on the next line then stops the test before it is used.
    auto* label = qobject_cast<TextLabel*>(makePlainLabel(shortText, 13, false, AppTheme::kSlate, nullptr));
    QVERIFY(label);
    // The label was made without a parent, so nothing else would delete it, also when a failed
    // check leaves the function early.
    std::unique_ptr<QLabel> owner(label);
    label->setWordWrap(true);
    // The reference: an ordinary QLabel with the same text, font and wrapping, which is given the
    // same changes as the label under test.
    QLabel plain(shortText);
    plain.setFont(label->font());
    plain.setWordWrap(true);
    // 200 appears twice, so the second request can be answered from memory, and the widths are not
    // in order, so a height remembered for a neighbouring width would show as wrong.
    const QList<int> widths{120, 200, 320, 460, 90, 200};
    for (int width : widths) // fills the memory
        QCOMPARE(label->heightForWidth(width), plain.heightForWidth(width));

    if (change == QLatin1String("text")) {
        label->setText(longText);
        plain.setText(longText);
    } else if (change == QLatin1String("font")) {
        // Size and weight change together, and the plain label copies the resulting font, so both
        // measure with the same one.
        label->setFont(pixelFont(label->font(), 22, true));
        plain.setFont(label->font());
    } else if (change == QLatin1String("style")) {
        label->setStyleSheet(QStringLiteral("QLabel { padding: 12px; }"));
        plain.setStyleSheet(label->styleSheet());
        // Neither label is shown, so the padding from the style sheet takes effect only once the
        // labels are polished. Both are, to keep the comparison fair.
        label->ensurePolished();
        plain.ensurePolished();
    } else if (change == QLatin1String("margin")) {
        label->setMargin(9);
        plain.setMargin(9);
    } else if (change == QLatin1String("wrap")) {
        label->setWordWrap(false);
        plain.setWordWrap(false);
    }
    // The second round asks for the very widths that were remembered. A height kept from before
    // the change would differ from the plain label's here.
    for (int width : widths)
        QCOMPARE(label->heightForWidth(width), plain.heightForWidth(width));
    // Guards the test itself: if 90 and 460 gave the same height, one remembered height would do
    // for both and the comparison would prove little. Without word wrap the height need not depend
    // on the width, so that row is exempt.
    QVERIFY(plain.heightForWidth(90) != plain.heightForWidth(460) || change == QLatin1String("wrap"));
}
