/*
 * Lays out a page of header, four counters and a task table, and turns button presses into engine
 * calls. The constructor builds the widgets once and then runs refresh(), which copies the
 * engine's current tasks into them. A press in the table or a submitted dialog changes only the
 * engine's tasks; the view shows the result at the next refresh(). The three status words tie the
 * parts together: they choose a row's button, its badge colour and the counter it adds to.
 */
#include "views/ramp/ramp_view.h"

#include "services/qel_engine.h"
#include "theme/app_theme.h"
#include "widgets/badge.h"
#include "widgets/buttons.h"
#include "widgets/data_table.h"
#include "widgets/form_dialog.h"
#include "widgets/formatters.h"
#include "widgets/metric_card.h"
#include "widgets/metric_row.h"
#include "widgets/screen_header.h"
#include "widgets/scrolling_page.h"
#include "widgets/table_card.h"
#include "widgets/table_model.h"
#include "widgets/text.h"

#include <QLabel>
#include <QPushButton>

namespace qel {

namespace {

// These words are both compared with a task's status and written back through the engine, so they
// must match the stored spelling exactly, letter case and underscore included.
const QString kPending = QStringLiteral("PENDING");
const QString kInProgress = QStringLiteral("IN_PROGRESS");
const QString kCompleted = QStringLiteral("COMPLETED");

// For display only: replace() works in place, so it runs on a copy and the record keeps its
// underscores. POTABLE_WATER reads "POTABLE WATER" in the table.
QString spaced(const QString& word) {
    return QString(word).replace(QLatin1Char('_'), QLatin1Char(' '));
}

// The order of the entries must match the enum RampView::Column, from FlightColumn to
// ActionColumn; a column that is added or moved has to change in both places. The texts, colours
// and buttons are computed from the task passed in, which is what lets refresh() update changed
// tasks alone.
QList<ColumnSpec<RampServiceTask>> taskColumns(const std::function<void(qint64, const QString&)>& setStatus) {
    const QColor green = QColor::fromRgba(AppTheme::kGreen);
    // Built in a variable: GCC 12 crashes on a braced return list that first instantiates
    // ColumnSpec<T> with designated initializers.
    QList<ColumnSpec<RampServiceTask>> columns{
        {.heading = QStringLiteral("Flight Number"),
         .text = [](const RampServiceTask& t) { return t.flightNumber; },
         .color = [](const RampServiceTask&) { return QColor::fromRgba(AppTheme::kBlue); },
         .bold = true,
         .identifier = true},
        {.heading = QStringLiteral("Apron Stand"),
         .text = [](const RampServiceTask& t) { return t.stand; },
         .color = [](const RampServiceTask&) { return QColor::fromRgba(AppTheme::kSlate); },
         .badge = true},
        {.heading = QStringLiteral("Turnaround Service"),
         .text = [](const RampServiceTask& t) { return spaced(t.serviceType); },
         .bold = true},
        {.heading = QStringLiteral("GSE Asset Code"),
         .text = [](const RampServiceTask& t) { return t.gseAssetCode; },
         .color = [](const RampServiceTask&) { return QColor::fromRgba(AppTheme::kSecondary); },
         .bold = true,
         .monospace = true,
         .identifier = true},
        {.heading = QStringLiteral("Duty Operator"),
         .text = [](const RampServiceTask& t) { return t.operatorName; }},
        // Only the scheduled time is known; the heading keeps room for an actual one.
        {.heading = QStringLiteral("Scheduled / Actual"),
         .text = [](const RampServiceTask& t) { return formatTime(t.scheduledStart); },
         .monospace = true},
        {.heading = QStringLiteral("SLA Target"),
         .text = [](const RampServiceTask& t) { return QStringLiteral("%1 min").arg(t.slaTargetMinutes); }},
        {.heading = QStringLiteral("Status"),
         .text = [](const RampServiceTask& t) { return spaced(t.status); },
         .color = [](const RampServiceTask& t) { return RampView::statusBadgeColor(t.status); },
         .badge = true},
        {.heading = QStringLiteral("Action"),
         // A task that can no longer move shows that it is done instead of a button.
         .text =
             [](const RampServiceTask& t) {
                 // The text, the icon and the buttons test the same two words, so a row has either
                 // a button or the finished mark, not both. A status outside the three known words
                 // counts as finished here.
                 return t.status == kPending || t.status == kInProgress ? QString()
                                                                        : QStringLiteral("Finished");
             },
         .color = [green](const RampServiceTask&) { return green; },
         .icon =
             [](const RampServiceTask& t) {
                 return t.status == kPending || t.status == kInProgress ? QString()
                                                                        : QStringLiteral("check_circle");
             },
         .iconColor = [green](const RampServiceTask&) { return green; },
         .actions =
             [green](const RampServiceTask& t) {
                 // Offers the one step that is open to the task, so work moves only forward:
                 // PENDING gives Start Work, IN_PROGRESS gives Complete, and anything else gives
                 // no button.
                 if (t.status == kPending)
                     return QList<CellAction>{{.id = RampView::kStartActionId,
                                               .text = QStringLiteral("Start Work"),
                                               .color = QColor::fromRgba(AppTheme::kBlue),
                                               .style = ActionStyle::Filled}};
                 if (t.status == kInProgress)
                     return QList<CellAction>{{.id = RampView::kCompleteActionId,
                                               .text = QStringLiteral("Complete"),
                                               .color = green,
                                               .style = ActionStyle::Filled}};
                 return QList<CellAction>{};
             },
         .onAction =
             [setStatus](const RampServiceTask& t, const ActionEvent& event) {
                 // The new status follows from the id of the pressed button, so these ids must be
                 // the ones handed out in the actions above; an unknown id does nothing. The
                 // callback holds its own copy of setStatus, because the parameter is a reference
                 // that need not outlive taskColumns().
                 if (event.actionId == RampView::kStartActionId)
                     setStatus(t.id, kInProgress);
                 else if (event.actionId == RampView::kCompleteActionId)
                     setStatus(t.id, kCompleted);
             },
         .bold = true},
    };
    return columns;
}

// Each word fills both parts of its choice, so the dialog shows a service just as it is stored,
// for example LAVATORY_SERVICE with its underscore.
QList<FieldChoice> choicesOf(const QStringList& words) {
    QList<FieldChoice> choices;
    for (const QString& word : words)
        choices.append({word, word});
    return choices;
}

} // namespace

// Built at the first call and kept until the program ends, so the returned reference stays valid.
// defaultDispatchFlight() must name one of these entries, since the dialog starts on it.
const QStringList& RampView::dispatchFlights() {
    static const QStringList flights = {QStringLiteral("EK 001"), QStringLiteral("EK 201"),
                                        QStringLiteral("EK 405"), QStringLiteral("LH 631")};
    return flights;
}

// Stored spelling, with underscores: the chosen word goes unchanged into the task's serviceType,
// and the table replaces the underscores when it shows it. defaultDispatchService() must stay one
// of these.
const QStringList& RampView::dispatchServices() {
    static const QStringList services = {QStringLiteral("CATERING"), QStringLiteral("POTABLE_WATER"),
                                         QStringLiteral("LAVATORY_SERVICE"), QStringLiteral("ASU_AIR_START"),
                                         QStringLiteral("DEICING_TRUCK")};
    return services;
}

// Only the flight, the service and the time vary; stand, asset, operator and SLA target are the
// same for each dispatch. The time is a parameter so that the caller decides which clock counts.
RampServiceTask RampView::dispatchedTask(const QString& flightNumber, const QString& serviceType,
                                         const QDateTime& now) {
    RampServiceTask task;
    task.flightNumber = flightNumber;
    task.stand = QStringLiteral("A1");
    task.serviceType = serviceType;
    task.gseAssetCode = QStringLiteral("HIGH-LIFT-CAT-03");
    task.operatorName = QStringLiteral("Turnaround Ops Team 2");
    // Converts the zone but not the moment: 10:00 UTC becomes 12:00 on a machine set to UTC+2.
    task.scheduledStart = now.toLocalTime();
    task.slaTargetMinutes = 15;
    // A new task enters at the first step, so it gets the Start Work button and adds to the
    // standby counter.
    task.status = kPending;
    return task;
}

// Static and public because the status column's callback, which has no view at hand, calls it too.
// The comparison is exact, so a word in other letter case gets the slate of an unknown status.
QColor RampView::statusBadgeColor(const QString& status) {
    if (status == kInProgress)
        return QColor::fromRgba(AppTheme::kBlue);
    if (status == kCompleted)
        return QColor::fromRgba(AppTheme::kGreen);
    if (status == kPending)
        return QColor::fromRgba(AppTheme::kAmber);
    return QColor::fromRgba(AppTheme::kSlate);
}

// The order matters: _scroll must exist before _buildTaskCard() hands it to the card, and
// refresh() must come last because it writes to the header, the counters, the count label and the
// model without checking for null.
RampView::RampView(QelEngine& engine, QWidget* parent) : EngineView(engine, parent) {
    setObjectName(QStringLiteral("rampView"));
    _scroll = ScrollingPage::fill(this);
    _scroll->setObjectName(QStringLiteral("rampScroll"));

    _header = new ScreenHeader;
    _header->setTitle(QStringLiteral("Corvane Ramp \u2022 Turnaround GSE Fleet"));
    BadgeSpec fleet;
    fleet.text = QStringLiteral("GSE TELEMATICS & DISPATCH");
    fleet.color = QColor::fromRgba(AppTheme::kSecondary);
    fleet.style = BadgeStyle::TintedOutlined;
    auto* fleetBadge = new Badge(fleet);
    fleetBadge->setObjectName(QStringLiteral("fleetBadge"));
    _header->addTitleBadge(fleetBadge);
    auto* dispatch = makeButton(QStringLiteral("Dispatch GSE Equipment"), ButtonVariant::Filled,
                                ButtonTone::Primary, QStringLiteral("airport_shuttle"));
    dispatch->setObjectName(QStringLiteral("dispatchButton"));
    connect(dispatch, &QPushButton::clicked, this, [this] { _showDispatchModal(); });
    _header->addAction(dispatch);
    _scroll->addSection(_header);

    _counterRow = new MetricCardRow(kCounterBreakpoint, 4, 2, nullptr, kCounterGap);
    _counterRow->setObjectName(QStringLiteral("counterRow"));
    // refresh() addresses these cards by position, 0 to 3, so changing their order here would put
    // values under the wrong captions.
    _counterRow->addCards(
        MetricCard::Layout::Counter,
        {
            {"counterTotal", "Total GSE Turnaround Tasks", "airport_shuttle", AppTheme::kBlue},
            {"counterActive", "Active Apron Tasks", "engineering", AppTheme::kGreen},
            {"counterCompleted", "Milestones Completed", "task_alt", AppTheme::kSecondary},
            {"counterPending", "Pending Aircraft Standby", "hourglass_top", AppTheme::kAmber},
        });
    _scroll->addSection(_counterRow);
    _scroll->addSection(_buildTaskCard());

    refresh();
}

QWidget* RampView::_buildTaskCard() {
    auto* card = new TableCard(QStringLiteral("Active Airside Ground Turnaround Dispatches"));
    card->setObjectName(QStringLiteral("taskCard"));
    // Starts empty; the text comes from refresh().
    _activeCount = makePlainLabel(QString(), 13, true, AppTheme::kLabel, nullptr);
    _activeCount->setObjectName(QStringLiteral("activeCount"));
    card->addHeadingWidget(_activeCount);

    _table = card->table();
    _table->setObjectName(QStringLiteral("taskTable"));
    // The callback looks up the engine at the time of the press and captures this. The model is a
    // child of the view, so it is destroyed along with the view that its callback points to.
    _model = new RecordTableModel<RampServiceTask>(
        taskColumns([this](qint64 id, const QString& status) { engine().updateRampTaskStatus(id, status); }),
        this);
    _table->setModel(_model);
    // Columns take the width of their headings and texts; a narrower card scrolls the table
    // sideways rather than widening the page.
    card->growWithin(_scroll);
    return card;
}

// Defined here rather than in the header, which only forward-declares ScrollingPage: turning the
// pointer into its base class needs the full type. The same holds for counterRow().
QScrollArea* RampView::scrollArea() const {
    return _scroll;
}

QList<MetricCard*> RampView::counters() const {
    return _counterRow->cards();
}

QWidget* RampView::counterRow() const {
    return _counterRow;
}

void RampView::refresh() {
    const QelEngine& e = engine();
    _header->setSubtitle(
        QStringLiteral(
            "Ground Support Fleet Orchestration & SLA Turnaround Milestone Tracking \u2022 Airfield: ") +
        e.airport.name);

    qsizetype inProgress = 0;
    qsizetype completed = 0;
    qsizetype pending = 0;
    // Counts the whole list again on each call, so the numbers can't drift from the engine. Tasks
    // with the statuses PENDING, IN_PROGRESS, COMPLETED and COMPLETED give 4 dispatches, 1 in
    // progress, 2 cleared and 1 on standby. An unknown status adds to the total alone, so the
    // three parts may sum to less than it.
    for (const RampServiceTask& task : e.rampTasks) {
        if (task.status == kInProgress)
            ++inProgress;
        else if (task.status == kCompleted)
            ++completed;
        else if (task.status == kPending)
            ++pending;
    }
    _counterRow->card(0)->setValue(QStringLiteral("%1 Dispatches").arg(e.rampTasks.size()));
    _counterRow->card(1)->setValue(QStringLiteral("%1 In Progress").arg(inProgress));
    _counterRow->card(2)->setValue(QStringLiteral("%1 Cleared").arg(completed));
    _counterRow->card(3)->setValue(QStringLiteral("%1 On Standby").arg(pending));
    const QString active = QStringLiteral("%1 GSE assets active").arg(e.rampTasks.size());
    _activeCount->setText(active);

    // Cells depend on their task alone, so only the tasks that changed are looked at.
    _model->syncRecords(
        e.rampTasks, [](const RampServiceTask&) { return true; },
        e.changes().rampTasks.since(_tasksMark, e.rampTasks));
    // Taken after the sync: moved above it, the mark would already cover the latest changes, and
    // since() would no longer report them to the table.
    _tasksMark = e.changes().rampTasks.mark(e.rampTasks);
}

FormDialog* RampView::_showDispatchModal() {
    auto* dialog = new FormDialog(QStringLiteral("Dispatch Ground Support Equipment"), this, 420);
    dialog->setObjectName(QStringLiteral("dispatchDialog"));
    // A caller may use the returned pointer only until the dialog closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Qt passes a widget's layout direction on to its children but not to child windows such as a
    // dialog, so it is copied by hand.
    dialog->setLayoutDirection(layoutDirection());
    // The submitted handler below reads the values back by these keys, so a key has to be spelled
    // the same in both places.
    dialog->addField({.key = QStringLiteral("flightNumber"),
                      .label = QStringLiteral("Flight Number"),
                      .initial = defaultDispatchFlight(),
                      .kind = FieldKind::Choice,
                      .choices = choicesOf(dispatchFlights())});
    dialog->addField({.key = QStringLiteral("serviceType"),
                      .label = QStringLiteral("Service Type"),
                      .initial = defaultDispatchService(),
                      .kind = FieldKind::Choice,
                      .choices = choicesOf(dispatchServices())});
    dialog->setActions(QStringLiteral("Dispatch to Stand"), QStringLiteral("Cancel"), ButtonTone::Primary,
                       QStringLiteral("send"));
    // Connected before the dialog opens, since the outcome arrives only through this signal. The
    // handler reads the fields while the dialog, as the sender, still exists, and takes the
    // engine's time at submission, not at opening.
    connect(dialog, &FormDialog::submitted, this, [this, dialog] {
        // The engine numbers the task one above the largest id present, so its buttons can
        // never act on an older task that happens to share the id.
        engine().addRampTask(dispatchedTask(dialog->value(QStringLiteral("flightNumber")),
                                            dialog->value(QStringLiteral("serviceType")), engine().now()));
    });
    // Unlike exec(), open() returns at once, so the dialog is still on screen when the caller gets
    // the pointer.
    dialog->open();
    return dialog;
}

} // namespace qel
