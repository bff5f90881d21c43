/*
 * Shows the engine's flights as a table that can be filtered by movement type and searched, with
 * actions to print it, add a flight or change a flight's status. The constructor builds the
 * widgets once; after that refresh() is the one path from engine to screen: it updates the texts,
 * passes the flights through the current filter into the table model and picks the table or the
 * empty note. The type selector and search field store their value in the view and then call
 * refresh(). Status changes run the other way, from a row's button through a popup menu into the
 * engine, without touching the model, so they appear in the table with the next refresh().
 */
#include "views/aodb/aodb_view.h"

#include "localization/app_localizations.h"
#include "services/qel_engine.h"
#include "theme/app_theme.h"
#include "views/aodb/add_flight_dialog.h"
#include "views/aodb/flight_filter.h"
#include "widgets/buttons.h"
#include "widgets/card.h"
#include "widgets/data_table.h"
#include "widgets/formatters.h"
#include "widgets/material_icon.h"
#include "widgets/reading_direction.h"
#include "widgets/screen_header.h"
#include "widgets/scrolling_page.h"
#include "widgets/segmented_selector.h"
#include "widgets/text.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qel {

namespace {

// Stands in for a stand or gate that has no value at all. One that is present but an empty text,
// as the add-flight form leaves it, passes through value_or() unchanged and gives a blank cell.
const QString kNoStandOrGate = QStringLiteral("-");

// Heading keys by column; "ROUTE" and "ACTIONS" are not translated.
const char* const kHeadingKeys[AodbView::ColumnCount] = {"flight", "airline", "ROUTE", "time",   "aircraft",
                                                         "stand",  "gate",    "pax",   "status", "ACTIONS"};

// Tells updateTexts() whether a heading is a key to look up or already the text to show.
bool isTranslatedHeading(int column) {
    return column != AodbView::RouteColumn && column != AodbView::ActionsColumn;
}

// An exact comparison: any other movement type gets the landing icon and the arrival form of the
// passenger count.
bool isDeparture(const FlightRecord& flight) {
    return flight.flightType == QLatin1String(kFlightTypeDeparture);
}

// The ten columns; `openMenu` opens the status menu of a flight under its button.
QList<ColumnSpec<FlightRecord>> flightColumns(const std::function<void(qint64, const QRect&)>& openMenu) {
    // Built in a variable: GCC 12 crashes on a braced return list that first instantiates
    // ColumnSpec<T> with designated initializers.
    QList<ColumnSpec<FlightRecord>> columns{
        {.text = [](const FlightRecord& f) { return f.flightNumber; },
         .icon =
             [](const FlightRecord& f) {
                 return isDeparture(f) ? QStringLiteral("flight_takeoff") : QStringLiteral("flight_land");
             },
         .iconColor = [](const FlightRecord&) { return QColor::fromRgba(AppTheme::kPrimary); },
         .bold = true,
         .identifier = true},
        {.text = [](const FlightRecord& f) { return f.airlineName; }},
        {.text =
             [](const FlightRecord& f) {
                 return f.originIata + QStringLiteral(" \u2794 ") + f.destinationIata;
             }},
        {.text = [](const FlightRecord& f) { return formatTime(f.scheduledTime); }},
        {.text =
             [](const FlightRecord& f) {
                 return f.aircraftType + QStringLiteral(" (") + f.registration + u')';
             }},
        {.text = [](const FlightRecord& f) { return f.standCode.value_or(kNoStandOrGate); }},
        {.text = [](const FlightRecord& f) { return f.gateCode.value_or(kNoStandOrGate); }},
        {.text =
             [](const FlightRecord& f) {
                 // With 120 boarded of 280 booked, a departure reads "120/280", while an arrival
                 // reads "280 pax" and leaves the boarded count out.
                 return isDeparture(f) ? QStringLiteral("%1/%2").arg(f.paxBoarded).arg(f.paxBooked)
                                       : QStringLiteral("%1 pax").arg(f.paxBooked);
             }},
        {.text = [](const FlightRecord& f) { return f.status; },
         .color = [](const FlightRecord& f) { return AppTheme::getStatusColor(f.status); },
         .badge = true},
        {.actions =
             [](const FlightRecord&) {
                 // Every row gets the same button; which flight it belongs to is known when it is
                 // pressed. onAction then hands on the flight's id rather than the record, so an
                 // open menu does not depend on a row that a refresh may rewrite or remove.
                 return QList<CellAction>{{.id = AodbView::kMenuActionId,
                                           .icon = QStringLiteral("more_vert"),
                                           .toolTip = QStringLiteral("Change status"),
                                           .color = QColor::fromRgba(AppTheme::kLabel),
                                           .style = ActionStyle::Icon}};
             },
         .onAction = [openMenu](const FlightRecord& f,
                                const ActionEvent& event) { openMenu(f.id, event.globalButtonRect); }},
    };
    // The order of this list is the column numbering. updateTexts() sets heading n from
    // kHeadingKeys[n], so adding or moving a column means the same change in that array and in the
    // column constants isTranslatedHeading() tests.
    return columns;
}

} // namespace

// Each entry pairs the menu's wording with the status word sent to the engine, and the two can
// differ: "Set ON TIME" sends "SCHEDULED". The same list is offered for departures and arrivals.
const QList<AodbView::StatusChange>& AodbView::statusChanges() {
    static const QList<StatusChange> changes = {
        {QStringLiteral("Set ON TIME"), QStringLiteral("SCHEDULED")},
        {QStringLiteral("Set BOARDING"), QStringLiteral("BOARDING")},
        {QStringLiteral("Set GATE CLOSED"), QStringLiteral("GATE CLOSED")},
        {QStringLiteral("Set DEPARTED"), QStringLiteral("DEPARTED")},
        {QStringLiteral("Set LANDED"), QStringLiteral("LANDED")},
        {QStringLiteral("Set DELAYED"), QStringLiteral("DELAYED")},
        {QStringLiteral("Set CANCELLED"), QStringLiteral("CANCELLED")},
    };
    return changes;
}

AodbView::AodbView(QelEngine& engine, QWidget* parent)
    : EngineView(engine, parent), _typeFilter(QString::fromLatin1(kFlightTypeAll)) {
    setObjectName(QStringLiteral("aodbView"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(ScrollingPage::kMargin, ScrollingPage::kMargin, ScrollingPage::kMargin,
                             ScrollingPage::kMargin);
    page->setSpacing(ScrollingPage::kSpacing);

    // Header: title and airport on the start side, the scheduling button on the end side
    // (under them when both do not fit). The airport's name comes from the backend: the
    // header's texts wrap, whatever their length.
    auto* header = new ScreenHeader(this);
    _title = header->titleLabel();
    _subtitle = header->subtitleLabel();
    // Made without a text; updateTexts() fills it in the current language.
    _newFlight = makeButton({}, ButtonVariant::Filled, ButtonTone::Primary, QStringLiteral("add"), this);
    _newFlight->setObjectName(QStringLiteral("newFlightButton"));
    // The flights as the table shows them (filter and search applied), on paper.
    auto* print = makeButton(QStringLiteral("Print"), ButtonVariant::Outlined, ButtonTone::Primary,
                             QStringLiteral("print"), this);
    print->setObjectName(QStringLiteral("printFlights"));
    // _table does not exist yet at this point. The lambda reads it, and the title, when the button
    // is clicked, so the printed heading is in the language shown at that moment.
    connect(print, &QPushButton::clicked, this, [this] { _table->printRows(_title->text()); });
    header->addAction(print);
    header->addAction(_newFlight);
    page->addWidget(header);

    // Filter card: movement type and search.
    auto* filterCard = new Card(this);
    auto* filterRow = new QHBoxLayout;
    filterRow->setSpacing(16);
    // The selector starts on _typeFilter, so both agree before the first click. The two empty
    // labels are filled by updateTexts(); "All Flights" stays as written here in every language.
    _typeSelector =
        new SegmentedSelector({{QString::fromLatin1(kFlightTypeAll), QStringLiteral("All Flights")},
                               {QString::fromLatin1(kFlightTypeDeparture), {}},
                               {QString::fromLatin1(kFlightTypeArrival), {}}},
                              _typeFilter, filterCard);
    _typeSelector->setObjectName(QStringLiteral("typeSelector"));
    filterRow->addWidget(_typeSelector);
    _searchField = new QLineEdit(filterCard);
    _searchField->setObjectName(QStringLiteral("searchField"));
    QAction* searchIcon =
        _searchField->addAction(materialIcon(QStringLiteral("search"), QColor::fromRgba(AppTheme::kLabel)),
                                QLineEdit::LeadingPosition);
    searchIcon->setText(QStringLiteral("Search")); // what a screen reader says for the icon
    _clearSearch =
        _searchField->addAction(materialIcon(QStringLiteral("close"), QColor::fromRgba(AppTheme::kLabel)),
                                QLineEdit::TrailingPosition);
    _clearSearch->setObjectName(QStringLiteral("clearSearch"));
    _clearSearch->setToolTip(QStringLiteral("Clear"));
    _clearSearch->setVisible(false);
    filterRow->addWidget(_searchField, 1);
    filterCard->contentLayout()->addLayout(filterRow);
    page->addWidget(filterCard);

    // Table card: the table, or a note when no flight passes the filter.
    auto* tableCard = new Card(this, 0);
    _tableStack = new QStackedWidget(tableCard);
    _emptyState = new QWidget(_tableStack);
    _emptyState->setObjectName(QStringLiteral("emptyState"));
    auto* empty = new QVBoxLayout(_emptyState);
    empty->setContentsMargins(24, 48, 24, 48);
    empty->setSpacing(12);
    empty->addStretch(1);
    empty->addWidget(
        new IconLabel(QStringLiteral("flight"), 56, QColor::fromRgba(AppTheme::kMutedText), _emptyState), 0,
        Qt::AlignHCenter);
    auto* emptyText =
        makeLabel(QStringLiteral("No flights match the filter criteria"), TextRole::Subtitle, _emptyState);
    emptyText->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptyText);
    empty->addStretch(1);
    _table = new DataTable(_tableStack);
    _table->setObjectName(QStringLiteral("flightTable"));
    // The callback brings a row's button press back to this view as a flight id and the button's
    // rectangle in global coordinates, which showStatusMenu() needs to place the menu.
    _model = new RecordTableModel<FlightRecord>(
        flightColumns([this](qint64 id, const QRect& button) { showStatusMenu(id, button); }), this);
    _table->setModel(_model);
    _table->setMinimumContentWidth(kMinimumTableWidth);
    _tableStack->addWidget(_table);
    _tableStack->addWidget(_emptyState);
    tableCard->contentLayout()->addWidget(_tableStack);
    page->addWidget(tableCard, 1);

    connect(_newFlight, &QPushButton::clicked, this, [this] { _showAddFlightDialog(); });
    // A filter change alters nothing in the engine, so the view has to refresh itself.
    connect(_typeSelector, &SegmentedSelector::selectionChanged, this, [this](const QString& value) {
        _typeFilter = value;
        refresh();
    });
    connect(_searchField, &QLineEdit::textChanged, this, &AodbView::setSearchText);
    // Clearing the field emits textChanged, so setSearchText() resets the filter and hides this
    // icon without further code here.
    connect(_clearSearch, &QAction::triggered, _searchField, &QLineEdit::clear);

    // Has to come last: refresh() uses the labels, selector, table, model and stack created above.
    refresh();
}

QString AodbView::t(const QString& key) const {
    return AppLocalizations::t(key, engine().languageCode);
}

void AodbView::refresh() {
    updateTexts();
    const QelEngine& e = engine();
    // Cells depend on their flight alone: after a change to some flights only their rows are
    // looked at (a filter change looks at every flight).
    const bool filterChanged = _shownFilter != std::pair(_typeFilter, _searchText);
    // A new filter can change which rows show although no flight changed, for example on switching
    // from departures to arrivals. The changes since the last mark would then miss rows, so all
    // flights are gone through.
    const ListChanges changes =
        filterChanged ? ListChanges::all() : e.changes().flights.since(_flightsMark, e.flights);
    const FlightFilter filter(_typeFilter, _searchText);
    _model->syncRecords(
        e.flights, [&filter](const FlightRecord& flight) { return filter.accepts(flight); }, changes);
    // The mark and the filter record what the model now holds, so they are stored after the sync.
    // Moving the mark forward without syncing would make the next refresh() skip those changes.
    _flightsMark = e.changes().flights.mark(e.flights);
    _shownFilter = {_typeFilter, _searchText};
    // Decided by the rows left after filtering, so an engine without flights and a search without
    // matches both show the note.
    _tableStack->setCurrentWidget(_model->rowCount() == 0 ? _emptyState : static_cast<QWidget*>(_table));
}

bool AodbView::showsEmptyState() const {
    return _tableStack->currentWidget() == _emptyState;
}

// The translated texts change only with the language; the subtitle with the airport.
void AodbView::updateTexts() {
    const QelEngine& e = engine();
    // Both values go into one arg() call, which replaces the markers in a single pass; a "%2"
    // inside an airport's name would stay as it is.
    const QString subtitle =
        QStringLiteral("Real-time flight movements \u2022 %1 (%2)").arg(e.airport.name, e.airport.iataCode);
    if (_subtitle->text() != subtitle)
        _subtitle->setText(subtitle);
    // Everything below runs on the first call, when no language is stored yet, and after a
    // language change. A text that depends on other data belongs above this line, as the subtitle
    // does.
    if (_textsLanguage && *_textsLanguage == e.languageCode)
        return;
    _textsLanguage = e.languageCode;
    _title->setText(t(QStringLiteral("nav_aodb")));
    // Reads the title back, so the title must be set first.
    _table->setAccessibleName(_title->text()); // the screen's one table takes its title
    _searchField->setAccessibleName(t(QStringLiteral("search_placeholder")));
    _newFlight->setText(t(QStringLiteral("new_flight")));
    _typeSelector->setSegmentLabel(QString::fromLatin1(kFlightTypeDeparture),
                                   t(QStringLiteral("departures")));
    _typeSelector->setSegmentLabel(QString::fromLatin1(kFlightTypeArrival), t(QStringLiteral("arrivals")));
    _searchField->setPlaceholderText(t(QStringLiteral("search_placeholder")));
    for (int column = 0; column < ColumnCount; ++column) {
        const QString key = QString::fromLatin1(kHeadingKeys[column]);
        _model->setHeading(column, isTranslatedHeading(column) ? t(key) : key);
    }
}

// Filters by the trimmed text but leaves the field as typed. Going from "QE" to "QE " therefore
// causes no refresh, and a field holding only spaces counts as empty and shows no clear icon.
void AodbView::setSearchText(const QString& typed) {
    const QString trimmed = typed.trimmed();
    _clearSearch->setVisible(!trimmed.isEmpty());
    if (trimmed == _searchText)
        return;
    _searchText = trimmed;
    refresh();
}

// Builds the menu without showing it; `parent` owns it. The actions hold the engine by reference
// and the flight by id, not this view, so the engine must outlive the menu.
QMenu* AodbView::createStatusMenu(qint64 flightId, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("statusMenu"));
    // A menu is a window of its own and does not inherit the screen's reading direction.
    menu->setLayoutDirection(layoutDirection());
    QelEngine& e = engine();
    for (const StatusChange& change : statusChanges()) {
        QAction* action = menu->addAction(change.label);
        action->setData(change.status);
        const QString status = change.status;
        connect(action, &QAction::triggered, menu,
                [&e, flightId, status] { e.updateFlightStatus(flightId, status); });
    }
    return menu;
}

void AodbView::showStatusMenu(qint64 flightId, const QRect& globalButtonRect) {
    // Closes the previous menu before its pointer is overwritten, so at most one opened here stays
    // up.
    if (_statusMenu)
        _statusMenu->close();
    QMenu* menu = createStatusMenu(flightId, this);
    // Without this, every closed menu would live on as a child of the view until the view itself
    // is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    _statusMenu = menu;
    // Under the button, flush with its leading edge. Popup positions name the menu's top-left
    // corner in either direction, so in a right-to-left layout the menu is moved by its width.
    QPoint anchor = globalButtonRect.bottomLeft();
    // QRect::right() is the last pixel inside the button, hence the + 1. With right() at 499 and a
    // menu 180 wide, the menu starts at 320 and its last column is 499, level with the button's.
    if (layoutDirection() == Qt::RightToLeft)
        anchor.rx() = globalButtonRect.right() + 1 - menu->sizeHint().width();
    menu->popup(anchor);
}

// open() returns at once, so the caller gets a dialog that is still showing. It deletes itself on
// closing, and the returned pointer must not be used after that.
AddFlightDialog* AodbView::_showAddFlightDialog() {
    if (_addFlightDialog)
        _addFlightDialog->close();
    auto* dialog = new AddFlightDialog(engine(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setLayoutDirection(layoutDirection());
    // Never taller than the window it belongs to: the fields scroll instead.
    dialog->setMaximumHeight(qMax(240, window()->height() - 48));
    _addFlightDialog = dialog;
    dialog->open();
    return dialog;
}

} // namespace qel
