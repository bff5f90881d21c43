/*
 * Builds the card's widgets once and afterwards only changes their texts, colours and grid
 * positions. Data comes in through setTurnaround(), which stores the id and hands each time and
 * service value to its pill or tile by position. A tap goes the other way: the tile's click
 * becomes progressRequested() with the stored id and the next value, and the tile keeps its old
 * value until setTurnaround() delivers another. Separately, each resize recalculates how many
 * columns the pills and tiles get.
 */
#include "views/acdm/turnaround_card.h"

#include "theme/app_theme.h"
#include "views/acdm/acdm_style.h"
#include "views/acdm/progress_strip.h"
#include "views/acdm/turnaround_rules.h"
#include "widgets/badge.h"
#include "widgets/elided_label.h"
#include "widgets/formatters.h"
#include "widgets/material_icon.h"
#include "widgets/rounded_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qel {

using namespace acdm;

namespace {

constexpr int kCardPadding = 20;
// Used both as the grid spacing and in the column calculation; the two must agree or cells could
// end up narrower than their minimum.
constexpr int kCellGap = 12;
// Below these widths a pill or tile would cut its texts; the rows then use fewer columns.
constexpr int kPillMinWidth = 150;
constexpr int kTileMinWidth = 150;

// The most columns from `choices` (largest first) whose cells are at least `minWidth` wide.
int columnsFor(int available, int minWidth, std::initializer_list<int> choices) {
    // When no choice fits, the last one tried is kept, so the result is at least 1 for the lists
    // used here and can safely divide an index. With 500 available and a minimum of 150, 4 columns
    // need 4 * 150 + 3 * 12 = 636 and 2 need 312, so {4, 2, 1} gives 2.
    int columns = 1;
    for (int choice : choices) {
        columns = choice;
        if (available >= choice * minWidth + (choice - 1) * kCellGap)
            break;
    }
    return columns;
}

} // namespace

// ---- Service tile ---------------------------------------------------------------------------

ServiceProgressTile::ServiceProgressTile(const QString& service, const QString& label, const QString& icon,
                                         QWidget* parent)
    : TapPanel(parent), _service(service) {
    setObjectName(QStringLiteral("tile_") + service);
    setColors(rgba(AppTheme::kPageBackground), rgba(AppTheme::kCardBorder));
    setHoverColor(AppTheme::withOpacity(QColor::fromRgba(AppTheme::kPrimary), 0.06));
    setToolTip(QStringLiteral("Advance ") + label);
    // The Ignored width policy keeps a long label from widening its grid column; the column
    // stretches alone share out the width.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(8);
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    line->addWidget(new IconLabel(icon, 16, rgba(AppTheme::kLabel), this), 0, Qt::AlignVCenter);
    auto* name = new ElidedLabel(label, this);
    name->setObjectName(QStringLiteral("tileLabel"));
    setPixelFont(name, 12, true);
    setTextColor(name, rgba(AppTheme::kText));
    line->addWidget(name, 1, Qt::AlignVCenter);
    _valueLabel = makePlainLabel(QString(), 13, true, AppTheme::kBlue, this);
    _valueLabel->setObjectName(QStringLiteral("tileValue"));
    line->addWidget(_valueLabel, 0, Qt::AlignVCenter);
    column->addLayout(line);
    _bar = new ProgressStrip(6, rgba(AppTheme::kCardBorder), this);
    _bar->setObjectName(QStringLiteral("tileBar"));
    column->addWidget(_bar);
}

void ServiceProgressTile::setValue(qint64 value) {
    // _value starts at -1, so a first value of 0 still gets past this check and fills in the text,
    // colour and bar.
    if (value == _value)
        return;
    _value = value;
    _valueLabel->setText(QString::number(value) + QLatin1Char('%'));
    const QColor color = progressColor(value);
    setTextColor(_valueLabel, color);
    _bar->setColor(color);
    // The bar limits the fraction to 0..1, while the text above shows the number as it was given.
    _bar->setFraction(static_cast<double>(value) / 100.0);
}

QString ServiceProgressTile::valueText() const {
    return _valueLabel->text();
}

QColor ServiceProgressTile::valueColor() const {
    // Read back from the label's palette under its own foreground role, so it reports the colour
    // in use and not a separate copy.
    return _valueLabel->palette().color(_valueLabel->foregroundRole());
}

// ---- Time pill ------------------------------------------------------------------------------

MilestonePill::MilestonePill(const QString& label, bool isAccent, QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* box = new RoundedPanel(rgba(AppTheme::kFieldFill), QColor(), 10, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(2);
    auto* caption = new ElidedLabel(label, box);
    setPixelFont(caption, 11, true);
    setTextColor(caption, rgba(AppTheme::kLabel));
    column->addWidget(caption);
    _time = makePlainLabel(QString(), 20, true, isAccent ? AppTheme::kPrimary : AppTheme::kText, box);
    // Set after the label is created so that the monospaced font replaces the one it was made
    // with; digits of equal width keep the time from shifting as it changes.
    _time->setFont(pixelFont(AppTheme::monospaceFont(20), 20, true));
    column->addWidget(_time);
}

void MilestonePill::setTime(const QString& time) {
    _time->setText(time);
}

QString MilestonePill::time() const {
    return _time->text();
}

QColor MilestonePill::timeColor() const {
    return _time->palette().color(_time->foregroundRole());
}

// ---- Card -----------------------------------------------------------------------------------

TurnaroundCard::TurnaroundCard(QWidget* parent) : Card(parent, kCardPadding) {
    setObjectName(QStringLiteral("turnaroundCard"));
    contentLayout()->setSpacing(16);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    BadgeSpec stand;
    stand.color = rgba(AppTheme::kSlate);
    stand.style = BadgeStyle::TintedOutlined;
    stand.pixelSize = 12;
    _stand = new Badge(stand, this);
    _stand->setObjectName(QStringLiteral("cardStand"));
    top->addWidget(_stand, 0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    _title = new ElidedLabel(QString(), this);
    _title->setObjectName(QStringLiteral("cardTitle"));
    setPixelFont(_title, 16, true);
    setTextColor(_title, rgba(AppTheme::kText));
    names->addWidget(_title);
    _tail = new ElidedLabel(QString(), this);
    _tail->setObjectName(QStringLiteral("cardTail"));
    setPixelFont(_tail, 12, false);
    setTextColor(_tail, rgba(AppTheme::kLabel));
    names->addWidget(_tail);
    top->addLayout(names, 1);
    _status = new Badge(QString(), QColor(), BadgeStyle::TintedOutlined, this);
    _status->setObjectName(QStringLiteral("cardStatus"));
    top->addWidget(_status, 0, Qt::AlignVCenter);
    contentLayout()->addLayout(top);

    _pillRow = new QWidget(this);
    _pillRow->setObjectName(QStringLiteral("milestonePills"));
    // The order is a contract: setTurnaround() fills the pills by index as SOBT, TOBT, TSAT, TTOT,
    // and pill() exposes the same indexes.
    _pills = {new MilestonePill(QStringLiteral("SOBT (Scheduled)"), false, _pillRow),
              new MilestonePill(QStringLiteral("TOBT (Target Off-Block)"), true, _pillRow),
              new MilestonePill(QStringLiteral("TSAT (Target Startup)"), false, _pillRow),
              new MilestonePill(QStringLiteral("TTOT (Target Takeoff)"), false, _pillRow)};
    contentLayout()->addWidget(_pillRow);

    auto* heading =
        makePlainLabel(QStringLiteral("Ground Servicing Progress & Process Selectors (Click to adjust)"), 13,
                       true, AppTheme::kLabel, this);
    heading->setWordWrap(true);
    contentLayout()->addWidget(heading);

    _tileRow = new QWidget(this);
    _tileRow->setObjectName(QStringLiteral("serviceTiles"));
    // Tiles are appended in serviceKinds() order, and setTurnaround() relies on that to match tile
    // i with kind i.
    for (const ServiceKind& kind : serviceKinds()) {
        auto* tile = new ServiceProgressTile(kind.name, kind.label, kind.icon, _tileRow);
        const QString service = kind.name;
        // _id and the tile's value are read when the tap happens, not when the connection is made,
        // so a card rewritten for another turnaround sends the new id. A tile showing 50 asks for
        // 75.
        connect(tile, &TapPanel::clicked, this, [this, tile, service] {
            emit progressRequested(_id, service, nextProgressValue(tile->value()));
        });
        _tiles.append(tile);
    }
    contentLayout()->addWidget(_tileRow);
    // Both column counts start at 0 and columnsFor() returns at least 1, so this call builds both
    // grids without waiting for a resize event.
    _applyWidth();
}

// Null when no tile has this service name, so callers must check the result.
ServiceProgressTile* TurnaroundCard::tile(const QString& service) const {
    for (ServiceProgressTile* tile : _tiles) {
        if (tile->service() == service)
            return tile;
    }
    return nullptr;
}

QString TurnaroundCard::titleText() const {
    return _title->text();
}

QString TurnaroundCard::tailText() const {
    return _tail->text();
}

void TurnaroundCard::setTurnaround(const TurnaroundMilestone& t) {
    // Kept for the tile connections, which send it with each request.
    _id = t.id;
    const QString stand = QStringLiteral("STAND ") + t.stand;
    _stand->setText(stand);
    _title->setText(QStringLiteral("%1 (Inbound: %2)").arg(t.flightNumber, t.inboundFlightNumber));
    _tail->setText(QStringLiteral("Tail: ") + t.registration);
    const QString status = statusWordText(t.status);
    _status->setText(status);
    // Chosen from the raw status, not from the display text, whose underscores have become spaces
    // and would no longer match READY_PUSHBACK.
    const QColor statusColor = turnaroundStatusColor(t.status);
    _status->setColor(statusColor);

    _pills[0]->setTime(formatTime(t.sobt));
    _pills[1]->setTime(formatTime(t.tobt));
    _pills[2]->setTime(formatTime(t.tsat));
    _pills[3]->setTime(formatTime(t.ttot));

    const QList<ServiceKind>& kinds = serviceKinds();
    // `value` is a pointer to a member of TurnaroundMilestone, so t.* reads the field that belongs
    // to this kind. Adding a service to the table therefore adds its tile and its value without a
    // change here.
    for (int i = 0; i < kinds.size(); ++i)
        _tiles.at(i)->setValue(t.*(kinds.at(i).value));
}

void TurnaroundCard::resizeEvent(QResizeEvent* event) {
    Card::resizeEvent(event);
    _applyWidth();
}

// The grid pointer is passed by reference so that the member ends up holding the new grid, which
// the next call deletes. Deleting null on the first call does nothing.
void TurnaroundCard::_arrange(QGridLayout*& grid, QWidget* host, const QList<QWidget*>& cells, int columns) {
    // A new grid: the cells stay children of the host, the old grid's empty columns go.
    delete grid;
    // The old grid has to be gone by now: a widget holds one layout, and Qt does not install a
    // second over it.
    grid = new QGridLayout(host);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(kCellGap);
    // Fills row by row: with 3 columns, cell 4 lands in row 1, column 1.
    for (int i = 0; i < cells.size(); ++i)
        grid->addWidget(cells.at(i), i / columns, i % columns);
    // Equal stretch gives the columns equal shares of the width, also in a last row that is not
    // full.
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);
}

void TurnaroundCard::_applyWidth() {
    // The padding is taken off both sides. A card 700 wide leaves 660: enough for 4 pills (636),
    // but 5 tiles need 798, so the tiles use 3 columns (474).
    const int available = width() - 2 * kCardPadding;
    const int pillColumns = columnsFor(available, kPillMinWidth, {4, 2, 1});
    // Rebuilding only when the count changes keeps most steps of a drag-resize free of layout
    // work.
    if (pillColumns != _pillColumns) {
        _pillColumns = pillColumns;
        // A QList of MilestonePill pointers does not convert to a QList of QWidget pointers, so
        // the iterators build one with each pointer upcast.
        _arrange(_pillGrid, _pillRow, {_pills.begin(), _pills.end()}, pillColumns);
    }
    const int tileColumns = columnsFor(available, kTileMinWidth, {5, 3, 2, 1});
    if (tileColumns != _tileColumns) {
        _tileColumns = tileColumns;
        _arrange(_tileGrid, _tileRow, {_tiles.begin(), _tiles.end()}, tileColumns);
    }
}

} // namespace qel
