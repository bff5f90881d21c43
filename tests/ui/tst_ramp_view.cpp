// The ramp dispatch screen: the four counters, what each table cell reads, the status
// transitions through the row buttons, the counter row's width rule, and the dispatch
// dialog (its starting choices, what a dispatched task holds, and its id on backend data
// whose ids have gaps).

#include "support/memory_stores.h"

#include "theme/app_theme.h"
#include "views/ramp/ramp_view.h"
#include "widgets/data_table.h"
#include "widgets/flow_layout.h"
#include "widgets/form_dialog.h"
#include "widgets/metric_card.h"
#include "widgets/screen_header.h"
#include "widgets/table_delegate.h"
#include "widgets/table_model.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace qel;

namespace {

// The one clock reading for all tests: Screen hands it to the engine, so a dispatched task's
// scheduled start can be compared exactly and not within a tolerance. It is in local time, and the
// time cells are expected to show it as 14:05.
const QDateTime kNow(QDate(2026, 3, 9), QTime(14, 5), Qt::LocalTime);

// Builds a task in which only the id, status and service vary; the other values are fixed so that
// tests can expect them literally. The start time lies id minutes after kNow, which gives tasks
// with different ids different times. The values are positional, so they must stay in the order
// that RampServiceTask expects.
RampServiceTask task(qint64 id, const QString& status,
                     const QString& service = QStringLiteral("BAGGAGE_OFFLOAD")) {
    return RampServiceTask{id,
                           QStringLiteral("EK 201"),
                           QStringLiteral("A1"),
                           service,
                           QStringLiteral("BELT-LOADER-02"),
                           QStringLiteral("Baggage Crew Alpha"),
                           kNow.addSecs(id * 60),
                           15,
                           status};
}

// A live ramp screen on an in-memory engine, built afresh by each test. A click changes the
// engine's task list, the engine notifies the listener set up here, and the listener refreshes the
// view, so tests can check both the stored tasks and what the cells show. The member order
// matters: the window, and the view inside it, are destroyed before the engine they refer to.
struct Screen {
    test::TestEngine engine = test::makeTestEngine([] { return kNow; });
    QWidget window;
    // Owned by the window as its parent, so it is never deleted here.
    RampView* view = nullptr;
    // Counts engine notifications, which lets a test tell one change from several and a refused
    // action from a performed one.
    int notifications = 0;

    // The tasks go into the engine before the view is built and the listener is added, so the rows
    // are present from the start while the notification count is still 0.
    explicit Screen(QList<RampServiceTask> tasks, QSize size = {1280, 1400}) {
        e().rampTasks = std::move(tasks);
        view = new RampView(e(), &window);
        // The refresh happens inside the notification, which is why tests can read cells and
        // counters straight after a click.
        e().addListener(view, [this] {
            ++notifications;
            view->refresh();
        });
        // No layout is set on the window here, so the view needs its own resize; sizing the window
        // alone would not give the view the width under test.
        window.resize(size);
        view->resize(size);
        window.show();
        // Waiting also processes events, so the first layout can take place before a test measures
        // or clicks. A timeout only warns, and the test goes on.
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("window not exposed");
    }
    QelEngine& e() { return *engine.engine; }

    // The values come in the order of the view's counters: total, in progress, completed, pending.
    QStringList counterValues() const {
        QStringList values;
        for (MetricCard* card : view->counters())
            values << card->value();
        return values;
    }
    QString cell(int row, int column) const {
        return view->taskModel()->index(row, column).data(Qt::DisplayRole).toString();
    }
    // Fetches the whole cell description, with colours, badge flag and actions, where cell() gives
    // only the displayed text. If the model holds no such value, the result is a default
    // CellContent.
    CellContent content(int row, int column) const {
        return view->taskModel()->index(row, column).data(TableModel::CellRole).value<CellContent>();
    }
    // Clicks the action button of a row; false when the row has no such button.
    bool clickAction(int row, const QString& actionId) {
        // The button is painted by the delegate and is not a widget, so its place is asked from
        // the delegate and the click goes to the table's viewport at that point. An empty
        // rectangle means that the row does not offer this action, and then no click is sent.
        DataTable* table = view->taskTable();
        const QModelIndex index = view->taskModel()->index(row, RampView::ActionColumn);
        const QRect button = TableDelegate::actionRect(table, index, actionId);
        if (button.isEmpty())
            return false;
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, button.center());
        return true;
    }
    // The dialog is looked up right after the click returns, so opening it must not block in a
    // loop of its own. The result is null when no dialog opened, which callers check first.
    FormDialog* openDispatchDialog() {
        view->findChild<QPushButton*>(QStringLiteral("dispatchButton"))->click();
        return view->findChild<FormDialog*>(QStringLiteral("dispatchDialog"));
    }
    // Searches by id and not by row, returning null for an unknown id. The pointer leads into the
    // engine's list, so fetch it again after anything that may change that list.
    const RampServiceTask* stored(qint64 id) const {
        for (const RampServiceTask& t : engine.engine->rampTasks) {
            if (t.id == id)
                return &t;
        }
        return nullptr;
    }
};

QStringList comboItems(QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

// Qt Test runs the private slots in turn and feeds a slot from the one of the same name ending in
// _data, once per row. Tests share nothing but the installed theme, since each makes its own
// Screen.
class TestRampView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void emptyListShowsZeroCountersAndHeadingsOnly();
    void headerAndCounters();
    void rowCells();
    void statusTransitions_data();
    void statusTransitions();
    void startThenCompleteMovesTheCounters();
    void counterWidthRule_data();
    void counterWidthRule();
    void dispatchDialogStartsFromItsDefaults();
    void dispatchAppendsAPendingTask_data();
    void dispatchAppendsAPendingTask();
    void cancelAddsNothing();
    void dispatchOnBackendDataWithIdGapsTakesAnUnusedId();
    void narrowWindowScrollsTheTableNotThePage();
};

// Runs once before the other slots, so the theme is in place before the first widget is created.
void TestRampView::initTestCase() {
    AppTheme::install(*qApp);
}

// With no tasks the counters must read 0 and not go blank, and the table must stay visible with
// its headings. The visibility check relies on Screen having shown the window, because a child of
// a hidden window is never visible.
void TestRampView::emptyListShowsZeroCountersAndHeadingsOnly() {
    Screen s(QList<RampServiceTask>{});
    QCOMPARE(s.counterValues(), (QStringList{"0 Dispatches", "0 In Progress", "0 Cleared", "0 On Standby"}));
    QCOMPARE(s.view->activeCount()->text(), QStringLiteral("0 GSE assets active"));
    QCOMPARE(s.view->taskModel()->rowCount(), 0);
    QStringList headings;
    for (int c = 0; c < s.view->taskModel()->columnCount(); ++c)
        headings << s.view->taskModel()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headings,
             (QStringList{"Flight Number", "Apron Stand", "Turnaround Service", "GSE Asset Code",
                          "Duty Operator", "Scheduled / Actual", "SLA Target", "Status", "Action"}));
    QVERIFY(s.view->taskTable()->isVisible());
}

void TestRampView::headerAndCounters() {
    Screen s({task(1, "COMPLETED"), task(2, "COMPLETED"), task(3, "IN_PROGRESS"), task(4, "PENDING"),
              task(5, "ON_HOLD")});
    QCOMPARE(s.view->header()->titleLabel()->text(),
             QStringLiteral("Corvane Ramp \u2022 Turnaround GSE Fleet"));
    // The airfield name is read from the engine, so this expectation follows whatever airport the
    // test engine is set up with.
    QCOMPARE(s.view->header()->subtitleLabel()->text(),
             QStringLiteral(
                 "Ground Support Fleet Orchestration & SLA Turnaround Milestone Tracking \u2022 Airfield: ") +
                 s.e().airport.name);
    QStringList titles;
    QList<QRgb> colors;
    for (MetricCard* card : s.view->counters()) {
        titles << card->title();
        colors << card->accent().rgba();
    }
    QCOMPARE(titles, (QStringList{"Total GSE Turnaround Tasks", "Active Apron Tasks", "Milestones Completed",
                                  "Pending Aircraft Standby"}));
    QCOMPARE(colors, (QList<QRgb>{AppTheme::kBlue, AppTheme::kGreen, 0xFF2563EB, AppTheme::kAmber}));
    // The unknown word counts in the total only.
    QCOMPARE(s.counterValues(), (QStringList{"5 Dispatches", "1 In Progress", "2 Cleared", "1 On Standby"}));
    // This label counts every task, whatever its status: the two completed ones and the one on
    // hold are part of the 5.
    QCOMPARE(s.view->activeCount()->text(), QStringLiteral("5 GSE assets active"));
}

void TestRampView::rowCells() {
    Screen s({task(3, "PENDING", "BAGGAGE_OFFLOAD")});
    QCOMPARE(s.cell(0, RampView::FlightColumn), QStringLiteral("EK 201"));
    QVERIFY(s.content(0, RampView::FlightColumn).bold);
    QCOMPARE(s.content(0, RampView::FlightColumn).color.rgba(), AppTheme::kBlue);
    QCOMPARE(s.cell(0, RampView::StandColumn), QStringLiteral("A1"));
    QVERIFY(s.content(0, RampView::StandColumn).badge);
    QCOMPARE(s.content(0, RampView::StandColumn).color.rgba(), AppTheme::kSlate);
    // Underscores become spaces for display only; the stored service type keeps them, as the
    // dispatch test checks.
    QCOMPARE(s.cell(0, RampView::ServiceColumn), QStringLiteral("BAGGAGE OFFLOAD"));
    QCOMPARE(s.cell(0, RampView::AssetColumn), QStringLiteral("BELT-LOADER-02"));
    QVERIFY(s.content(0, RampView::AssetColumn).monospace);
    QVERIFY(s.content(0, RampView::AssetColumn).bold);
    QCOMPARE(s.content(0, RampView::AssetColumn).color.rgba(), 0xFF2563EB);
    QCOMPARE(s.cell(0, RampView::OperatorColumn), QStringLiteral("Baggage Crew Alpha"));
    // Task 3 starts three minutes after 14:05.
    QCOMPARE(s.cell(0, RampView::ScheduledColumn), QStringLiteral("14:08"));
    QVERIFY(s.content(0, RampView::ScheduledColumn).monospace);
    QCOMPARE(s.cell(0, RampView::SlaColumn), QStringLiteral("15 min"));
}

// An empty actionId marks a row that must offer no button; its "after" value then equals its
// starting status.
void TestRampView::statusTransitions_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<QRgb>("color");
    QTest::addColumn<QString>("actionId");
    QTest::addColumn<QString>("actionText");
    QTest::addColumn<QString>("after");

    QTest::newRow("pending starts") << "PENDING"
                                    << "PENDING" << AppTheme::kAmber << RampView::kStartActionId
                                    << "Start Work"
                                    << "IN_PROGRESS";
    QTest::newRow("in progress completes")
        << "IN_PROGRESS"
        << "IN PROGRESS" << AppTheme::kBlue << RampView::kCompleteActionId << "Complete"
        << "COMPLETED";
    QTest::newRow("completed is finished")
        << "COMPLETED"
        << "COMPLETED" << AppTheme::kGreen << QString() << QString() << "COMPLETED";
    QTest::newRow("other words are finished")
        << "ON_HOLD"
        << "ON HOLD" << AppTheme::kSlate << QString() << QString() << "ON_HOLD";
    // Status words are matched with case: lower-case "pending" gets the slate badge and no button,
    // unlike "PENDING".
    QTest::newRow("words are exact") << "pending"
                                     << "pending" << AppTheme::kSlate << QString() << QString() << "pending";
}

// The task under test has id 2 and sits in row 1, between a pending and an in-progress task. Both
// neighbours could be acted on themselves, so a click that reached the wrong row would show up as
// a changed neighbour.
void TestRampView::statusTransitions() {
    QFETCH(QString, status);
    QFETCH(QString, badge);
    QFETCH(QRgb, color);
    QFETCH(QString, actionId);
    QFETCH(QString, actionText);
    QFETCH(QString, after);

    Screen s({task(1, "PENDING"), task(2, status), task(3, "IN_PROGRESS")});
    const CellContent statusCell = s.content(1, RampView::StatusColumn);
    QCOMPARE(statusCell.text, badge);
    QVERIFY(statusCell.badge);
    QCOMPARE(statusCell.color.rgba(), color);

    const CellContent action = s.content(1, RampView::ActionColumn);
    if (actionId.isEmpty()) {
        QVERIFY(action.actions.isEmpty());
        QCOMPARE(action.text, QStringLiteral("Finished"));
        QCOMPARE(action.icon, QStringLiteral("check_circle"));
        QCOMPARE(action.iconColor.rgba(), AppTheme::kGreen);
        // Both actions are tried, so a finished row must refuse starting as well as completing,
        // and the engine must not report a change.
        QVERIFY(!s.clickAction(1, RampView::kStartActionId));
        QVERIFY(!s.clickAction(1, RampView::kCompleteActionId));
        QCOMPARE(s.notifications, 0);
    } else {
        QCOMPARE(action.actions.size(), 1);
        QCOMPARE(action.actions.at(0).text, actionText);
        QCOMPARE(action.actions.at(0).style, ActionStyle::Filled);
        // The button has a colour of its own, separate from the badge: a pending row has an amber
        // badge but a blue button, and a row in progress has a blue badge but a green one.
        QCOMPARE(action.actions.at(0).color.rgba(),
                 actionId == RampView::kStartActionId ? AppTheme::kBlue : AppTheme::kGreen);
        QVERIFY(s.clickAction(1, actionId));
        QCOMPARE(s.notifications, 1);
    }
    QCOMPARE(s.stored(2)->status, after);
    // The neighbours keep their status.
    QCOMPARE(s.stored(1)->status, QStringLiteral("PENDING"));
    QCOMPARE(s.stored(3)->status, QStringLiteral("IN_PROGRESS"));
}

// Follows one task through both steps on the same screen. Standby goes from 1 to 0 as in progress
// goes from 0 to 1, then cleared goes from 1 to 2, while the total stays 2. The second click works
// only if the row was refreshed to offer the next action.
void TestRampView::startThenCompleteMovesTheCounters() {
    Screen s({task(1, "COMPLETED"), task(2, "PENDING")});
    QCOMPARE(s.counterValues(), (QStringList{"2 Dispatches", "0 In Progress", "1 Cleared", "1 On Standby"}));
    QVERIFY(s.clickAction(1, RampView::kStartActionId));
    QCOMPARE(s.counterValues(), (QStringList{"2 Dispatches", "1 In Progress", "1 Cleared", "0 On Standby"}));
    QCOMPARE(s.content(1, RampView::ActionColumn).actions.at(0).text, QStringLiteral("Complete"));
    QVERIFY(s.clickAction(1, RampView::kCompleteActionId));
    QCOMPARE(s.counterValues(), (QStringList{"2 Dispatches", "0 In Progress", "2 Cleared", "0 On Standby"}));
    QCOMPARE(s.content(1, RampView::ActionColumn).text, QStringLiteral("Finished"));
}

void TestRampView::counterWidthRule_data() {
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("perLine");
    QTest::newRow("wide: four to a line") << 1280 << 4;
    QTest::newRow("narrow: two to a line") << 800 << 2;
    QTest::newRow("compact: two to a line") << 600 << 2;
}

void TestRampView::counterWidthRule() {
    QFETCH(int, windowWidth);
    QFETCH(int, perLine);
    Screen s({task(1, "PENDING")}, QSize(windowWidth, 1200));
    // Lets pending layout work finish, so that the widths read below are final.
    QApplication::processEvents();
    const int row = s.view->counterRow()->width();
    // Four cards have three gaps of 16 between them, 48 in all; two cards have one gap. A row of
    // 1000 gives (1000 - 48) / 4 = 238, and a row of 600 gives (600 - 16) / 2 = 292. The limit
    // applies to the row and not to the window, and a row of exactly 900 still takes two cards.
    const int expected = row > 900 ? (row - 48) / 4 : (row - 16) / 2;
    QCOMPARE(cardWidth(row, 900, 4, 2), expected);
    const QList<MetricCard*> cards = s.view->counters();
    for (MetricCard* card : cards)
        QVERIFY2(qAbs(card->width() - expected) <= 1, qPrintable(QString::number(card->width())));
    // Cards on a line share its height, so no wrapped title is cut.
    for (MetricCard* card : cards) {
        QCOMPARE(card->height(), cards.at(0)->height());
        QVERIFY(card->height() >= card->heightForWidth(card->width()));
    }
    // Card perLine - 1 is the last on the first line and card perLine the first on the next: with
    // two to a line, card 1 is level with card 0 and card 2 lies lower. With four to a line there
    // is no card 4, hence the guard.
    QCOMPARE(cards.at(perLine - 1)->y(), cards.at(0)->y());
    if (perLine < 4)
        QVERIFY(cards.at(perLine)->y() > cards.at(0)->y());
}

// Opens the dialog twice and changes both choices in between, so the second pass shows that a
// cancelled choice is not remembered.
void TestRampView::dispatchDialogStartsFromItsDefaults() {
    Screen s({task(1, "PENDING")});
    for (int opening = 0; opening < 2; ++opening) {
        // QPointer turns null when the dialog is destroyed, so the wait at the end of the pass is
        // for its deletion and not just its closing. Without that wait the next lookup by name
        // could find the old dialog.
        QPointer<FormDialog> dialog = s.openDispatchDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Dispatch Ground Support Equipment"));
        QComboBox* flight = dialog->comboBox(QStringLiteral("flightNumber"));
        QComboBox* service = dialog->comboBox(QStringLiteral("serviceType"));
        QCOMPARE(comboItems(flight), (QStringList{"EK 001", "EK 201", "EK 405", "LH 631"}));
        QCOMPARE(comboItems(service), (QStringList{"CATERING", "POTABLE_WATER", "LAVATORY_SERVICE",
                                                   "ASU_AIR_START", "DEICING_TRUCK"}));
        // The starting choices come back at every opening, whatever was chosen before.
        QCOMPARE(flight->currentText(), QStringLiteral("EK 201"));
        QCOMPARE(service->currentText(), QStringLiteral("CATERING"));
        QCOMPARE(dialog->primaryButton()->text(), QStringLiteral("Dispatch to Stand"));
        QVERIFY(dialog->primaryButton()->isEnabled());
        // Index 3 is LH 631 and index 4 is DEICING_TRUCK, both different from the starting
        // choices.
        flight->setCurrentIndex(3);
        service->setCurrentIndex(4);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!dialog);
    }
}

// An index of -1 leaves that combo box untouched, so the first row dispatches exactly what the
// dialog opens with. The second row changes both choices, and only flight and service may differ
// in the resulting task.
void TestRampView::dispatchAppendsAPendingTask_data() {
    QTest::addColumn<int>("flightIndex");
    QTest::addColumn<int>("serviceIndex");
    QTest::addColumn<QString>("flight");
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("serviceShown");
    QTest::newRow("starting choices") << -1 << -1 << "EK 201"
                                      << "CATERING"
                                      << "CATERING";
    QTest::newRow("potable water keeps the asset code") << 3 << 1 << "LH 631"
                                                        << "POTABLE_WATER"
                                                        << "POTABLE WATER";
}

void TestRampView::dispatchAppendsAPendingTask() {
    QFETCH(int, flightIndex);
    QFETCH(int, serviceIndex);
    QFETCH(QString, flight);
    QFETCH(QString, service);
    QFETCH(QString, serviceShown);

    Screen s({task(1, "COMPLETED"), task(2, "PENDING")});
    QPointer<FormDialog> dialog = s.openDispatchDialog();
    QVERIFY(dialog);
    if (flightIndex >= 0)
        dialog->comboBox(QStringLiteral("flightNumber"))->setCurrentIndex(flightIndex);
    if (serviceIndex >= 0)
        dialog->comboBox(QStringLiteral("serviceType"))->setCurrentIndex(serviceIndex);
    QTest::mouseClick(dialog->primaryButton(), Qt::LeftButton);
    QTRY_VERIFY(!dialog);

    // One dispatch must reach listeners as a single change.
    QCOMPARE(s.notifications, 1);
    QCOMPARE(s.e().rampTasks.size(), 3);
    // A reference is enough here, as nothing below changes the list.
    const RampServiceTask& added = s.e().rampTasks.last();
    QCOMPARE(added.id, qint64(3));
    QCOMPARE(added.flightNumber, flight);
    QCOMPARE(added.stand, QStringLiteral("A1"));
    QCOMPARE(added.serviceType, service);
    // The asset code, stand and operator are the same for both data rows: they do not follow the
    // chosen flight or service.
    QCOMPARE(added.gseAssetCode, QStringLiteral("HIGH-LIFT-CAT-03"));
    QCOMPARE(added.operatorName, QStringLiteral("Turnaround Ops Team 2"));
    QCOMPARE(added.scheduledStart, kNow);
    QCOMPARE(added.slaTargetMinutes, qint64(15));
    QCOMPARE(added.status, QStringLiteral("PENDING"));

    QCOMPARE(s.view->taskModel()->rowCount(), 3);
    QCOMPARE(s.cell(2, RampView::FlightColumn), flight);
    QCOMPARE(s.cell(2, RampView::ServiceColumn), serviceShown);
    QCOMPARE(s.cell(2, RampView::AssetColumn), QStringLiteral("HIGH-LIFT-CAT-03"));
    QCOMPARE(s.cell(2, RampView::ScheduledColumn), QStringLiteral("14:05"));
    QCOMPARE(s.cell(2, RampView::SlaColumn), QStringLiteral("15 min"));
    QCOMPARE(s.content(2, RampView::ActionColumn).actions.at(0).text, QStringLiteral("Start Work"));
    // The new task joins the pending one already there, so standby goes from 1 to 2 while the
    // other two status counters stay as they were.
    QCOMPARE(s.counterValues(), (QStringList{"3 Dispatches", "0 In Progress", "1 Cleared", "2 On Standby"}));
    QCOMPARE(s.view->activeCount()->text(), QStringLiteral("3 GSE assets active"));
}

void TestRampView::cancelAddsNothing() {
    Screen s({task(1, "PENDING")});
    // A copy taken before the dialog opens, so the comparison covers every task's contents as well
    // as the count.
    const QList<RampServiceTask> before = s.e().rampTasks;
    QPointer<FormDialog> dialog = s.openDispatchDialog();
    QVERIFY(dialog);
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!dialog);
    QCOMPARE(s.e().rampTasks, before);
    QCOMPARE(s.notifications, 0);
}

void TestRampView::dispatchOnBackendDataWithIdGapsTakesAnUnusedId() {
    // Ids as a backend may send them: three tasks, so "count + 1" would be 4, which the
    // pending task in the middle already has.
    Screen s({task(2, "COMPLETED"), task(4, "PENDING"), task(9, "IN_PROGRESS")});
    QPointer<FormDialog> dialog = s.openDispatchDialog();
    QVERIFY(dialog);
    QTest::mouseClick(dialog->primaryButton(), Qt::LeftButton);
    QTRY_VERIFY(!dialog);

    // Copied and not referenced, since the click further down changes the list's contents.
    const RampServiceTask added = s.e().rampTasks.last();
    // One more than the highest id, 9 + 1; the gaps at 3 and 5 to 8 are not filled.
    QCOMPARE(added.id, qint64(10));
    QList<qint64> ids;
    for (const RampServiceTask& t : s.e().rampTasks)
        ids << t.id;
    QCOMPARE(ids, (QList<qint64>{2, 4, 9, 10}));

    // Its button acts on the new task alone.
    QVERIFY(s.clickAction(3, RampView::kStartActionId));
    QCOMPARE(s.stored(10)->status, QStringLiteral("IN_PROGRESS"));
    QCOMPARE(s.stored(4)->status, QStringLiteral("PENDING"));
    QCOMPARE(s.stored(2)->status, QStringLiteral("COMPLETED"));
    QCOMPARE(s.stored(9)->status, QStringLiteral("IN_PROGRESS"));
    // Row 1 holds task 4, the one a count-based id would have clashed with; it must still be
    // waiting to start.
    QCOMPARE(s.content(1, RampView::ActionColumn).actions.at(0).text, QStringLiteral("Start Work"));
}

void TestRampView::narrowWindowScrollsTheTableNotThePage() {
    RampServiceTask long_ = task(1, "PENDING");
    // A name of 200 letters makes the columns need far more width than the window has, which
    // forces the overflow this test is about.
    long_.operatorName = QString(200, QLatin1Char('O'));
    Screen s({long_, task(2, "IN_PROGRESS")}, QSize(552, 1000));
    QApplication::processEvents();
    QWidget* page = s.view->scrollArea()->widget();
    // The page must fit its viewport, so the excess width is left to the table's own scroll bar.
    QVERIFY2(page->width() <= s.view->scrollArea()->viewport()->width(),
             qPrintable(QStringLiteral("page %1 wide in a %2 viewport")
                            .arg(page->width())
                            .arg(s.view->scrollArea()->viewport()->width())));
    // The view must also be able to shrink this far; a larger minimum width would keep a layout
    // from making it this narrow.
    QVERIFY(s.view->minimumSizeHint().width() <= 552);
    DataTable* table = s.view->taskTable();
    // A maximum above 0 means that the table has columns beyond its visible width.
    QVERIFY(table->horizontalScrollBar()->maximum() > 0);
    // The scroll bar has room of its own under the last row.
    const int lastRowBottom = table->rowViewportPosition(1) + TableDelegate::kRowHeight;
    // Row 1 is the last row, and its top plus the row height gives its bottom edge. The viewport's
    // height excludes the scroll bar, so the row fits only if the bar does not take space from it.
    QVERIFY2(lastRowBottom <= table->viewport()->height(),
             qPrintable(QStringLiteral("%1 > %2").arg(lastRowBottom).arg(table->viewport()->height())));
    QVERIFY(s.view->header()->actionsWrapped());
}

// Supplies main() with the QApplication that the widgets and the theme need. The moc file is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestRampView)
#include "tst_ramp_view.moc"
