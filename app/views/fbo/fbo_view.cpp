/*
 * Turns the engine's movements into four totals and one table row each. The constructor builds the
 * page from top to bottom and ends with refresh(), which fills in the values; later refreshes
 * reuse the same widgets. A row button calls the engine and leaves the table alone, so its effect
 * is shown by the next refresh(). Totals are summed afresh on each pass, while a mark kept from
 * the pass before narrows the table's work to what changed since.
 */
#include "views/fbo/fbo_view.h"

#include "services/qel_engine.h"
#include "theme/app_theme.h"
#include "views/fbo/schedule_movement_dialog.h"
#include "widgets/badge.h"
#include "widgets/buttons.h"
#include "widgets/data_table.h"
#include "widgets/formatters.h"
#include "widgets/metric_card.h"
#include "widgets/metric_row.h"
#include "widgets/screen_header.h"
#include "widgets/scrolling_page.h"
#include "widgets/table_card.h"
#include "widgets/text.h"

#include <QLabel>
#include <QPushButton>

namespace qel {

namespace {

constexpr int kCounterBreakpoint = 900;

// Compared with and written to the movements' fields as they stand, case included, so the spelling
// must match the engine's. A value that none of the tests below recognises falls through to their
// default text or colour.
const QLatin1String kFuelNone("NONE");
const QLatin1String kFuelRequested("REQUESTED");
const QLatin1String kFuelled("FUELED");
const QLatin1String kScheduled("SCHEDULED");
const QLatin1String kOnStand("ON_STAND");

// fromRgba() keeps the alpha byte, which QColor's own QRgb constructor ignores. A colour given as
// 0x00RRGGBB would therefore be fully transparent.
QColor rgb(QRgb value) {
    return QColor::fromRgba(value);
}

// The columns stand in the order of FboView::Column, from Tail Number at 0 to Actions at 9; adding
// or moving one means changing both. The action handler keeps a reference to the engine, so the
// engine must outlive the model that holds these columns.
QList<ColumnSpec<FboMovement>> movementColumns(QelEngine& engine) {
    // Built in a variable: GCC 12 crashes on a braced return list that first instantiates
    // ColumnSpec<T> with designated initializers.
    QList<ColumnSpec<FboMovement>> columns{
        {.heading = QStringLiteral("Tail Number"),
         .text = [](const FboMovement& m) { return m.tailNumber; },
         .color = [](const FboMovement&) { return rgb(AppTheme::kBlue); },
         .bold = true,
         .monospace = true,
         .identifier = true},
        {.heading = QStringLiteral("Aircraft Model"),
         .text = [](const FboMovement& m) { return m.aircraftModel; }},
        {.heading = QStringLiteral("Operator / Owner"),
         .text = [](const FboMovement& m) { return m.operatorName; },
         .toolTip = [](const FboMovement& m) { return m.operatorName; }},
        {.heading = QStringLiteral("Route"), .text = &fboRouteText, .monospace = true, .identifier = true},
        {.heading = QStringLiteral("VIP Pax"), .text = &fboPaxText},
        {.heading = QStringLiteral("Apron Stand"),
         .text = [](const FboMovement& m) { return m.assignedApronStand; },
         .color = [](const FboMovement&) { return rgb(AppTheme::kSlate); },
         .badge = true},
        {.heading = QStringLiteral("Assigned VIP Lounge"),
         .text = [](const FboMovement& m) { return m.assignedLounge; },
         .color = [](const FboMovement&) { return rgb(AppTheme::kSecondary); },
         .bold = true,
         .toolTip = [](const FboMovement& m) { return m.assignedLounge; }},
        {.heading = QStringLiteral("Fuel Status"),
         .text = &fboFuelText,
         .color = &fboFuelColor,
         .bold = true},
        {.heading = QStringLiteral("Status"),
         .text = [](const FboMovement& m) { return fboStatusText(m.status); },
         .color = [](const FboMovement& m) { return fboStatusColor(m.status); },
         .badge = true},
        {.heading = QStringLiteral("Actions"),
         .actions =
             [](const FboMovement& m) {
                 // The two tests are independent: a SCHEDULED movement with fuel REQUESTED gets
                 // both buttons, fuel first, and one that is ON_STAND and FUELED gets an empty
                 // list.
                 QList<CellAction> actions;
                 if (m.fuelStatus == kFuelRequested)
                     actions.append(
                         {.id = FboView::kConfirmFuelActionId, .text = QStringLiteral("Confirm Fuel")});
                 if (m.status == kScheduled)
                     actions.append(
                         {.id = FboView::kParkStandActionId, .text = QStringLiteral("Park Stand")});
                 return actions;
             },
         .onAction =
             [&engine](const FboMovement& m, const ActionEvent& event) {
                 // Confirming fuel passes the row's present status along with the new fuel status,
                 // because the status comes first in the call. Parking passes a status alone.
                 if (event.actionId == FboView::kConfirmFuelActionId)
                     engine.updateFboStatus(m.id, m.status, QString(kFuelled));
                 else if (event.actionId == FboView::kParkStandActionId)
                     engine.updateFboStatus(m.id, QString(kOnStand));
             }},
    };
    return columns;
}

} // namespace

// The three-argument arg() fills all places in one pass, so a "%2" inside an airport code would
// stay plain text instead of being replaced.
QString fboRouteText(const FboMovement& movement) {
    return QStringLiteral("%1 \u2794 %2 (%3)")
        .arg(movement.originIata, movement.destinationIata, formatTime(movement.etaEtd));
}

QString fboPaxText(const FboMovement& movement) {
    return QStringLiteral("%1 Pax (%2 Crew)").arg(movement.vipPaxCount).arg(movement.crewCount);
}

// NONE is tested first, so the litres are left out whatever their value. Any other status is shown
// as stored: 4500 litres with FUELED gives "4500 L (FUELED)".
QString fboFuelText(const FboMovement& movement) {
    if (movement.fuelStatus == kFuelNone)
        return QStringLiteral("No Fuel Req");
    return QStringLiteral("%1 L (%2)").arg(movement.fuelRequestedLiters).arg(movement.fuelStatus);
}

// Everything except FUELED is amber, NONE included.
QColor fboFuelColor(const FboMovement& movement) {
    return rgb(movement.fuelStatus == kFuelled ? AppTheme::kGreen : AppTheme::kAmber);
}

// Works on a copy because replace() edits in place: "ON_STAND" becomes "ON STAND" for display, and
// the stored value keeps its underscore for comparisons.
QString fboStatusText(const QString& status) {
    QString text = status;
    return text.replace(QLatin1Char('_'), QLatin1Char(' '));
}

// Expects the stored status, not the text from fboStatusText(): "ON STAND" with a space would miss
// the first test and come out slate, like SCHEDULED and any unknown status.
QColor fboStatusColor(const QString& status) {
    if (status == kOnStand)
        return rgb(AppTheme::kBlue);
    if (status == QLatin1String("SERVICING"))
        return rgb(AppTheme::kAmber);
    if (status == QLatin1String("DEPARTED"))
        return rgb(AppTheme::kGreen);
    return rgb(AppTheme::kSlate);
}

FboView::FboView(QelEngine& engine, QWidget* parent) : EngineView(engine, parent) {
    setObjectName(QStringLiteral("fboView"));
    _scroll = ScrollingPage::fill(this);
    _scroll->setObjectName(QStringLiteral("fboScroll"));

    _header = new ScreenHeader;
    _header->setTitle(QStringLiteral("Corvane FBO \u2022 VIP & Executive Terminal"));
    auto* badge =
        new Badge(QStringLiteral("PRIVATE AVIATION SUITE"), rgb(AppTheme::kBlue), BadgeStyle::TintedOutlined);
    badge->setObjectName(QStringLiteral("screenBadge"));
    _header->addTitleBadge(badge);
    _scheduleButton = makeButton(QStringLiteral("Schedule VIP Flight"), ButtonVariant::Filled,
                                 ButtonTone::Primary, QStringLiteral("add"));
    _scheduleButton->setObjectName(QStringLiteral("scheduleButton"));
    _header->addAction(_scheduleButton);
    connect(_scheduleButton, &QPushButton::clicked, this, [this] { _showScheduleFlightModal(); });
    _scroll->addSection(_header);

    _counterRow = new MetricCardRow(kCounterBreakpoint, 4, 2);
    _counterRow->setObjectName(QStringLiteral("counterRow"));
    // The cards must keep the order of the Counter enum, since counter() looks a card up by the
    // enum's value: BilledCounter is 3, the fourth card.
    _counterRow->addCards(
        MetricCard::Layout::Counter,
        {
            {"aircraftCounter", "Active Tail Numbers", "flight", AppTheme::kBlue},
            {"passengersCounter", "VIP Passengers", "groups", AppTheme::kGreen},
            {"fuelCounter", "Jet A-1 Fuel Uplift", "local_gas_station", AppTheme::kSecondary},
            {"billedCounter", "FBO Handling Billed", "payments", AppTheme::kAmber},
        });
    _scroll->addSection(_counterRow);
    _scroll->addSection(_buildTableCard());

    // Must come last: refresh() writes through _header, _counterRow, _activeCount and _model,
    // which are null until the steps above have set them.
    refresh();
}

QWidget* FboView::_buildTableCard() {
    auto* card = new TableCard(QStringLiteral("Executive Aircraft Apron Parking & Lounge Manifest"));
    card->setObjectName(QStringLiteral("manifestCard"));
    _activeCount = makePlainLabel(QString(), 13, true, AppTheme::kLabel, nullptr);
    _activeCount->setObjectName(QStringLiteral("activeCount"));
    card->addHeadingWidget(_activeCount);

    _table = card->table();
    _table->setObjectName(QStringLiteral("movementTable"));
    // The view is the model's parent and deletes it; setting a model on a Qt item view does not
    // hand over ownership.
    _model = new RecordTableModel<FboMovement>(movementColumns(engine()), this);
    _table->setModel(_model);
    card->growWithin(_scroll);
    return card;
}

MetricCard* FboView::counter(Counter counter) const {
    return _counterRow->card(counter);
}

// The filter given to syncRecords() accepts every movement, and both the aircraft counter and the
// heading label take the list's size, so the figures agree with the table.
void FboView::refresh() {
    const QelEngine& e = engine();
    _header->setSubtitle(
        QStringLiteral("Diplomatic, Head of State & VIP Private Jet Management \u2022 Hub: ") +
        e.airport.name);

    // 64-bit sums leave room for totals beyond the int range. Litres count whatever the fuel
    // status, and crew are left out of the passengers: movements with 6 and 2 passengers and 3
    // crew each give "8 Passengers". An empty list shows zeros.
    qint64 passengers = 0;
    qint64 fuel = 0;
    double fees = 0;
    for (const FboMovement& movement : e.fboMovements) {
        passengers += movement.vipPaxCount;
        fuel += movement.fuelRequestedLiters;
        fees += movement.handlingFeeUsd;
    }
    counter(AircraftCounter)->setValue(QStringLiteral("%1 Aircraft").arg(e.fboMovements.size()));
    counter(PassengersCounter)->setValue(QStringLiteral("%1 Passengers").arg(passengers));
    counter(FuelCounter)->setValue(QStringLiteral("%1 L").arg(fuel));
    counter(BilledCounter)->setValue(formatMoney(fees));

    _activeCount->setText(QStringLiteral("%1 executive operations active").arg(e.fboMovements.size()));
    // Cells depend on their movement alone, so only the movements that changed are looked at.
    _model->syncRecords(
        e.fboMovements, [](const FboMovement&) { return true; },
        e.changes().fboMovements.since(_movementsMark, e.fboMovements));
    // Taken after the sync, because since() needs the mark of the previous pass. Moving it earlier
    // would make the changes look already shown and leave old rows on screen.
    _movementsMark = e.changes().fboMovements.mark(e.fboMovements);
}

ScheduleMovementDialog* FboView::_showScheduleFlightModal() {
    // The QPointer becomes null once a closed dialog has been deleted, so this closes a dialog
    // that still exists and keeps a second press from stacking another on top.
    if (_scheduleDialog)
        _scheduleDialog->close();
    auto* dialog = new ScheduleMovementDialog(engine(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A dialog is a window of its own, and Qt does not pass a parent's layout direction on to
    // windows, so it is copied here.
    dialog->setLayoutDirection(layoutDirection());
    // Leaves 48 pixels of the window free but never limits the dialog to less than 240: a window
    // 800 high allows 752, one 250 high allows 240 rather than 202.
    dialog->setMaximumHeight(qMax(240, window()->height() - 48));
    _scheduleDialog = dialog;
    dialog->open();
    return dialog;
}

} // namespace qel
