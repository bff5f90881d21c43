/*
 * Lays out the baggage reconciliation page and keeps it in step with the engine's bags. The
 * constructor stacks the header, counters, filter card and table card into one scrolling page,
 * then calls refresh(), which writes the subtitle, recounts if bags changed and goes on to
 * _refreshTable(). A filter choice updates its member and calls _refreshTable() directly, leaving
 * the counters alone. Two journal marks, one for the counters and one for the table, record which
 * state of the bags each last showed. Ramp Load and the scan dialog reconcile through the engine
 * and do not touch the counters or rows themselves.
 */
#include "views/brs/brs_view.h"

#include "services/qel_engine.h"
#include "theme/app_theme.h"
#include "views/brs/bag_manifest.h"
#include "views/brs/scan_dialog.h"
#include "widgets/badge.h"
#include "widgets/buttons.h"
#include "widgets/card.h"
#include "widgets/data_table.h"
#include "widgets/flow_layout.h"
#include "widgets/material_icon.h"
#include "widgets/metric_card.h"
#include "widgets/metric_row.h"
#include "widgets/screen_header.h"
#include "widgets/scrolling_page.h"
#include "widgets/snack_bar_host.h"
#include "widgets/table_card.h"
#include "widgets/text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace qel {

namespace {

constexpr int kCounterBreakpoint = 900;

// fromRgba() keeps the alpha byte of the value, which QColor's own QRgb constructor would ignore.
QColor rgb(QRgb value) {
    return QColor::fromRgba(value);
}

// The columns must stay in the order of BrsView::Column, which names them by position. Their
// callbacks read nothing but the bag they are given; _refreshTable() relies on that when it looks
// at changed bags alone, so a cell that also read other state would go stale. The Action column
// keeps its own copy of rampLoad, which therefore outlives this call.
QList<ColumnSpec<BrsBag>> bagColumns(const std::function<void(const BrsBag&)>& rampLoad) {
    // Built in a variable: GCC 12 crashes on a braced return list that first instantiates
    // ColumnSpec<T> with designated initializers.
    QList<ColumnSpec<BrsBag>> columns{
        {.heading = QStringLiteral("Bag Tag Barcode"),
         .text = [](const BrsBag& b) { return b.bagTag; },
         .icon = [](const BrsBag&) { return QStringLiteral("qr_code"); },
         .iconColor = [](const BrsBag&) { return rgb(AppTheme::kLabel); },
         .bold = true,
         .monospace = true,
         .identifier = true},
        {.heading = QStringLiteral("Flight"),
         .text = [](const BrsBag& b) { return b.flightNumber; },
         .color = [](const BrsBag&) { return rgb(AppTheme::kBlue); },
         .bold = true,
         .identifier = true},
        {.heading = QStringLiteral("Passenger"),
         .text = [](const BrsBag& b) { return b.passengerName; },
         .toolTip = [](const BrsBag& b) { return b.passengerName; }},
        {.heading = QStringLiteral("Seat / PNR"),
         .text = &bagSeatAndPnr,
         .monospace = true,
         .identifier = true},
        {.heading = QStringLiteral("Dest"),
         .text = [](const BrsBag& b) { return b.destinationIata; },
         .bold = true},
        {.heading = QStringLiteral("Weight"), .text = &bagWeight},
        {.heading = QStringLiteral("ULD Container"),
         .text = &bagUld,
         .color = [](const BrsBag&) { return rgb(AppTheme::kLabel); },
         .monospace = true,
         .identifier = true},
        {.heading = QStringLiteral("IATA 753 Status"),
         .text = [](const BrsBag& b) { return bagStatusText(b.status); },
         .color = [](const BrsBag& b) { return bagStatusColor(b.status); },
         .badge = true},
        {.heading = QStringLiteral("Action"),
         .text =
             [](const BrsBag& b) { return isBagReconciled(b) ? QStringLiteral("Reconciled") : QString(); },
         .color = [](const BrsBag&) { return rgb(AppTheme::kGreen); },
         .icon =
             [](const BrsBag& b) { return isBagReconciled(b) ? QStringLiteral("check_circle") : QString(); },
         .iconColor = [](const BrsBag&) { return rgb(AppTheme::kGreen); },
         .actions =
             [](const BrsBag& b) {
                 // A bag shows either the button or the "Reconciled" text with its icon, not both:
                 // "SCREENED" gives an empty text and "Ramp Load", "LOADED_RAMP" gives the text
                 // and an empty action list.
                 if (isBagReconciled(b))
                     return QList<CellAction>{};
                 return QList<CellAction>{{.id = BrsView::kRampLoadActionId,
                                           .text = QStringLiteral("Ramp Load"),
                                           .style = ActionStyle::Outlined}};
             },
         .onAction = [rampLoad](const BrsBag& b, const ActionEvent&) { rampLoad(b); },
         .bold = true},
    };
    return columns;
}

// Stores each value as the entry's text and as its data; the change handlers read the data. The
// view's filters start at "ALL" without asking the box, so the first value has to be "ALL" for the
// two to agree.
QComboBox* makeFilterBox(const QStringList& values, const QString& objectName, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(objectName);
    for (const QString& value : values)
        box->addItem(value, value);
    box->setCurrentIndex(0);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

// A label and its drop-down, kept together when the filter card wraps.
QWidget* filterGroup(const QString& label, QComboBox* box, QWidget* leading, QWidget* parent) {
    // The group becomes the parent of the label, the box and the optional leading widget, so they
    // move and are destroyed together. A null leading widget, as for the status filter, leaves no
    // gap.
    auto* group = new QWidget(parent);
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    if (leading)
        row->addWidget(leading);
    auto* text = makePlainLabel(label, 14, true, AppTheme::kText, group);
    row->addWidget(text);
    box->setParent(group);
    // Named by its label (Windows' screen readers do not read a drop-down's choice as its name).
    text->setBuddy(box);
    // remove() edits in place, hence the copy: "Flight Filter:" stays on the label while the
    // accessible name becomes "Flight Filter".
    box->setAccessibleName(QString(label).remove(QLatin1Char(':')));
    row->addWidget(box);
    return group;
}

} // namespace

// The scroll page comes first because the sections are added to it and the table card grows within
// it. The order of the addSection() calls is the order on the page.
BrsView::BrsView(QelEngine& engine, QWidget* parent)
    : EngineView(engine, parent), _flightFilter(QString::fromLatin1(kBagFilterAll)),
      _statusFilter(QString::fromLatin1(kBagFilterAll)) {
    setObjectName(QStringLiteral("brsView"));
    _scroll = ScrollingPage::fill(this);
    _scroll->setObjectName(QStringLiteral("brsScroll"));

    _header = new ScreenHeader;
    _header->setTitle(QStringLiteral("Corvane BRS \u2022 Baggage Reconciliation"));
    auto* badge = new Badge(QStringLiteral("IATA RES 753 COMPLIANT"), rgb(AppTheme::kGreen),
                            BadgeStyle::TintedOutlined);
    badge->setObjectName(QStringLiteral("screenBadge"));
    _header->addTitleBadge(badge);
    _scanButton = makeButton(QStringLiteral("Handheld Scan Tag"), ButtonVariant::Filled, ButtonTone::Primary,
                             QStringLiteral("qr_code_scanner"));
    _scanButton->setObjectName(QStringLiteral("scanButton"));
    _header->addAction(_scanButton);
    connect(_scanButton, &QPushButton::clicked, this, [this] { _showScanModal(); });
    _scroll->addSection(_header);

    _counterRow = new MetricCardRow(kCounterBreakpoint, 4, 2);
    _counterRow->setObjectName(QStringLiteral("counterRow"));
    // The cards must stay in the order of the Counter enum, because counter() uses the enum value
    // as the card's index.
    _counterRow->addCards(
        MetricCard::Layout::Counter,
        {
            {"totalBagsCounter", "Total Registered Bags", "luggage", AppTheme::kBlue},
            {"rampLoadedCounter", "Ramp Loaded (IATA 753)", "flight_takeoff", AppTheme::kGreen},
            {"screenedCounter", "Security Screened (EDS)", "security", AppTheme::kSecondary},
            {"reconciledCounter", "Boarding Reconciled", "verified", AppTheme::kAmber},
        });
    _scroll->addSection(_counterRow);
    _scroll->addSection(_buildFilterCard());
    _scroll->addSection(_buildTableCard());

    // Has to come last: it writes to the header, the counters, the model and the item count
    // without checking that they exist.
    refresh();
}

QWidget* BrsView::_buildFilterCard() {
    auto* card = new Card(nullptr, 16);
    card->setObjectName(QStringLiteral("filterCard"));
    auto* content = new QWidget(card);
    auto* flow = new FlowLayout(content, 24, 12);
    _flightBox = makeFilterBox(bagFlightFilters(), QStringLiteral("flightFilter"), content);
    _statusBox = makeFilterBox(bagStatusFilters(), QStringLiteral("statusFilter"), content);
    auto* icon = new IconLabel(QStringLiteral("filter_list"), 22, rgb(AppTheme::kLabel));
    flow->addWidget(filterGroup(QStringLiteral("Flight Filter:"), _flightBox, icon, content));
    flow->addWidget(filterGroup(QStringLiteral("Status Filter:"), _statusBox, nullptr, content));
    card->contentLayout()->addWidget(content);

    // A cleared choice (no entry) keeps the filter as it was. The counters count every bag,
    // so a filter changes only the table.
    connect(_flightBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        // The member must be set before the table is refreshed, since _refreshTable() finds out
        // about the new filter by comparing the members with _shownFilter.
        _flightFilter = _flightBox->itemData(index).toString();
        _refreshTable();
    });
    connect(_statusBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        _statusFilter = _statusBox->itemData(index).toString();
        _refreshTable();
    });
    return card;
}

QWidget* BrsView::_buildTableCard() {
    auto* card = new TableCard(QStringLiteral("Live Baggage Telemetry & ULD Assignment"));
    card->setObjectName(QStringLiteral("bagTableCard"));
    _itemCount = makePlainLabel(QString(), 13, true, AppTheme::kLabel, nullptr);
    _itemCount->setObjectName(QStringLiteral("itemCount"));
    card->addHeadingWidget(_itemCount);

    _table = card->table();
    _table->setObjectName(QStringLiteral("bagTable"));
    // The view is the model's parent, so the model does not outlive the view that the row callback
    // captures.
    _model =
        new RecordTableModel<BrsBag>(bagColumns([this](const BrsBag& bag) { _reconcileFromRow(bag); }), this);
    _table->setModel(_model);
    card->growWithin(_scroll);
    return card;
}

// Defined here rather than in the header because the conversion to QScrollArea needs the full
// ScrollingPage type, which the header only declares.
QScrollArea* BrsView::page() const {
    return _scroll;
}

MetricCard* BrsView::counter(Counter counter) const {
    return _counterRow->card(counter);
}

// The subtitle is rewritten at each call, the counters only on the first call or when the journal
// reports changes since _countedMark. The table is refreshed in either case, against its own mark.
void BrsView::refresh() {
    const QelEngine& e = engine();
    _header->setSubtitle(
        QStringLiteral("Real-time Chain of Custody & Barcode Reconciliation \u2022 Airport: %1 (%2)")
            .arg(e.airport.name, e.airport.iataCode));

    // The counters count every bag: counted again only when some bag changed.
    if (!_countedMark || !e.changes().bags.since(*_countedMark, e.bags).isEmpty()) {
        const BagCounts counts = countBags(e.bags);
        counter(TotalCounter)->setValue(QStringLiteral("%1 Bags").arg(counts.total));
        counter(LoadedCounter)->setValue(QStringLiteral("%1 Loaded").arg(counts.loaded));
        counter(ScreenedCounter)->setValue(QStringLiteral("%1 Cleared").arg(counts.screened));
        counter(ReconciledCounter)->setValue(QStringLiteral("%1 Verified").arg(counts.authorized));
        // Taken after the counters are written, so that the mark stands for the bags they show.
        // Without it _countedMark would stay empty and each refresh would count again.
        _countedMark = e.changes().bags.mark(e.bags);
    }

    _refreshTable();
}

void BrsView::_refreshTable() {
    // Cells depend on their bag alone: after one bag changes only its row is looked at (a
    // filter change looks at every bag).
    const QelEngine& e = engine();
    // _shownFilter is empty until the first call, and an empty optional differs from any pair, so
    // the first call also takes the path that looks at every bag.
    const bool filterChanged = _shownFilter != std::pair(_flightFilter, _statusFilter);
    const BagFilter filter(_flightFilter, _statusFilter);
    // The journal knows about changed bags, not about changed filters. Going from "ALL" to
    // "SCREENED" must drop rows although no bag changed, so a new filter asks for all bags instead
    // of the journal's list.
    _model->syncRecords(
        e.bags, [&filter](const BrsBag& bag) { return filter.accepts(bag); },
        filterChanged ? ListChanges::all() : e.changes().bags.since(_tableMark, e.bags));
    // The mark and the filter pair are recorded together after the sync; the next call uses them
    // to decide what to look at again.
    _tableMark = e.changes().bags.mark(e.bags);
    _shownFilter = {_flightFilter, _statusFilter};
    // Counts the rows that passed the filter: with 40 bags of which 12 are accepted it reads "12
    // items manifest", while the total counter still says 40.
    _itemCount->setText(QStringLiteral("%1 items manifest").arg(_model->rowCount()));
}

// A bag that already has a container keeps it; the default is used only when there is none. The
// button works without asking for a container, unlike the scan dialog.
void BrsView::_reconcileFromRow(const BrsBag& bag) {
    engine().reconcileBag(bag.bagTag, bag.uldContainer.value_or(QString::fromLatin1(kDefaultUldContainer)));
}

// At most one scan dialog is current. _scanDialog is a QPointer, so it turns null once a closed
// dialog has been deleted, and the test below does not meet a dangling pointer.
ScanDialog* BrsView::_showScanModal() {
    if (_scanDialog)
        _scanDialog->close();
    auto* dialog = new ScanDialog(engine(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setLayoutDirection(layoutDirection());
    // Leaves 48 pixels of the window free but does not go below 240: a window 768 high allows 720,
    // one 280 high would allow 232 and gets 240.
    dialog->setMaximumHeight(qMax(240, window()->height() - 48));
    connect(dialog, &ScanDialog::reconciled, this, [](const QString& typedTag) {
        showSnackBar(QStringLiteral("Tag %1 reconciled and authorized for ramp loading.").arg(typedTag));
    });
    _scanDialog = dialog;
    // open() returns at once, so the caller receives the dialog while it is still showing. The
    // pointer is good only until the dialog closes, as WA_DeleteOnClose then deletes it.
    dialog->open();
    return dialog;
}

} // namespace qel
