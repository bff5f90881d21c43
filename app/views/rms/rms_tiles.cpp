/*
 * Turns stand, gate, desk and belt records into one common tile description and draws it. The
 * describe functions read a record and decide its texts, colours and the change a press would
 * request. ResourceTile::setContent() shows such a description and keeps a copy, and a click emits
 * the action of the latest copy through actionRequested. The tile changes no record itself: its
 * look stays the same until it is given new content.
 */
#include "views/rms/rms_tiles.h"

#include "theme/app_theme.h"
#include "widgets/badge.h"
#include "widgets/buttons.h"
#include "widgets/elided_label.h"
#include "widgets/material_icon.h"
#include "widgets/wrap_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qel {

namespace {

const QString kBullet = QStringLiteral("\u2022");

QColor rgb(QRgb value) {
    return QColor::fromRgba(value);
}

// A value a use line may name: missing or blank values are left out of the line.
bool hasText(const OptionalText& value) {
    // has_value() must be tested first, as reading an empty optional is undefined. "  " counts as
    // missing, while " DXB " passes and is later shown untrimmed.
    return value.has_value() && !value->trimmed().isEmpty();
}

// Status badge colours of this screen (its own table, not the flight status colours).
QColor standStatusColor(const QString& status) {
    // Any word but these two falls through to green, whereas gates and belts fall back to slate
    // and desks to red.
    if (status == QLatin1String("MAINTENANCE"))
        return rgb(AppTheme::kRed);
    if (status == QLatin1String("OCCUPIED"))
        return rgb(AppTheme::kBlue);
    return rgb(AppTheme::kGreen);
}

QColor gateStatusColor(const QString& status) {
    // Use is blue for gates, as for stands, and green means free. For desks and belts green marks
    // the working state instead.
    if (status == QLatin1String("BOARDING"))
        return rgb(AppTheme::kBlue);
    if (status == QLatin1String("AVAILABLE"))
        return rgb(AppTheme::kGreen);
    return rgb(AppTheme::kSlate);
}

QColor deskStatusColor(const QString& status) {
    // Two outcomes only: each word other than OPEN, an unknown one included, shows red.
    return status == QLatin1String("OPEN") ? rgb(AppTheme::kGreen) : rgb(AppTheme::kRed);
}

QColor beltStatusColor(const QString& status) {
    return status == QLatin1String("ACTIVE") ? rgb(AppTheme::kGreen) : rgb(AppTheme::kSlate);
}

} // namespace

// When the aircraft type, destination or origin is missing (or blank) the use lines name the
// flight alone: "EK 101", "Boarding Flight: EK 001", "Delivering luggage for: EK 384" rather
// than "EK 101 ()" or a dangling "to" / "from". Switching a resource on here stores only the
// flight number, so this is the usual case right after a press.

TileContent describeStand(const ResourceStand& stand) {
    TileContent c;
    c.title = QStringLiteral("Bay ") + stand.standCode;
    // replace() edits in place, so it works on a copy and leaves the record alone: WIDE_BODY shows
    // as "WIDE BODY". Only stands fill the category; the other kinds leave it empty, which hides
    // that badge.
    c.category = QString(stand.aircraftCategory).replace(QLatin1Char('_'), QLatin1Char(' '));
    c.status = stand.status;
    c.statusColor = standStatusColor(stand.status);
    c.lines.append({QStringLiteral("terminalLine"),
                    QStringLiteral("Terminal: %1 %2 %3").arg(stand.terminal, kBullet, stand.standType)});
    const bool occupied = stand.status == QLatin1String("OCCUPIED");
    // Both tests are needed: a flight number left on a stand that is not occupied must not show,
    // and an empty optional must not be read. With flight EK 101 and type A380 the chip reads "EK
    // 101 (A380)".
    if (occupied && stand.flightNumber.has_value()) {
        c.flightChip = *stand.flightNumber;
        if (hasText(stand.aircraftType))
            c.flightChip += QStringLiteral(" (%1)").arg(*stand.aircraftType);
    } else {
        c.lines.append({QStringLiteral("useLine"), QStringLiteral("Ready for next aircraft arrival"),
                        TileLineTone::Ready});
    }
    c.fuelHydrant = stand.hasFuelHydrant;
    c.power400Hz = stand.has400HzPower;
    // Tells the tile that a press ends the current use; setContent() picks the button's style from
    // it. It must agree with the button text and the action, so all three derive from the same
    // flag.
    c.releases = occupied;
    c.buttonText = occupied ? QStringLiteral("Release Bay") : QStringLiteral("Occupy Bay");
    // The values are positional: kind of resource, id, status to request, flight. Releasing asks
    // for AVAILABLE and names no flight; occupying asks for OCCUPIED with a fixed flight number.
    c.action = occupied ? ResourceAction{QStringLiteral("stand"), stand.id, QStringLiteral("AVAILABLE"),
                                         std::nullopt}
                        : ResourceAction{QStringLiteral("stand"), stand.id, QStringLiteral("OCCUPIED"),
                                         QStringLiteral("EK 101")};
    return c;
}

TileContent describeGate(const ResourceGate& gate) {
    TileContent c;
    c.title = QStringLiteral("Gate ") + gate.gateCode;
    c.status = gate.status;
    c.statusColor = gateStatusColor(gate.status);
    c.lines.append({QStringLiteral("terminalLine"),
                    QStringLiteral("Terminal: %1 %2 %3")
                        .arg(gate.terminal, kBullet,
                             gate.hasJetbridge ? QStringLiteral("Jetbridge") : QStringLiteral("Bus Gate"))});
    const bool boarding = gate.status == QLatin1String("BOARDING");
    // Flight EK 001 with destination LHR gives "Boarding Flight: EK 001 to LHR". In the other
    // branch the line keeps its role useLine, so a gate has two lines in either state.
    if (boarding && gate.flightNumber.has_value()) {
        QString text = QStringLiteral("Boarding Flight: ") + *gate.flightNumber;
        if (hasText(gate.destinationIata))
            text += QStringLiteral(" to ") + *gate.destinationIata;
        c.lines.append({QStringLiteral("useLine"), text, TileLineTone::Emphasis});
    } else {
        c.lines.append({QStringLiteral("useLine"),
                        QStringLiteral("Seating Capacity: %1 pax").arg(gate.seatingCapacity)});
    }
    c.releases = boarding;
    c.buttonText = boarding ? QStringLiteral("Close Gate") : QStringLiteral("Open Boarding");
    // A press toggles between two statuses: a boarding gate asks for AVAILABLE, and a gate in any
    // other status asks for BOARDING.
    c.action =
        boarding ? ResourceAction{QStringLiteral("gate"), gate.id, QStringLiteral("AVAILABLE"), std::nullopt}
                 : ResourceAction{QStringLiteral("gate"), gate.id, QStringLiteral("BOARDING"),
                                  QStringLiteral("EK 001")};
    return c;
}

TileContent describeDesk(const ResourceCounter& desk) {
    TileContent c;
    c.title = QStringLiteral("Desk ") + desk.counterCode;
    c.status = desk.status;
    c.statusColor = deskStatusColor(desk.status);
    // A desk has the same two lines whatever its status, so opening or closing it alters just the
    // badge and the button.
    c.lines.append(
        {QStringLiteral("airlineLine"),
         QStringLiteral("Airline: ") + desk.assignedAirline.value_or(QStringLiteral("Unassigned"))});
    c.lines.append({QStringLiteral("classLine"), QStringLiteral("Class: ") + desk.classType});
    const bool open = desk.status == QLatin1String("OPEN");
    c.releases = open;
    c.buttonText = open ? QStringLiteral("Close Desk") : QStringLiteral("Open Desk");
    // A desk belongs to an airline, not to a flight: no flight number is passed.
    c.action = ResourceAction{QStringLiteral("counter"), desk.id,
                              open ? QStringLiteral("CLOSED") : QStringLiteral("OPEN"), std::nullopt};
    return c;
}

TileContent describeBelt(const ResourceCarousel& belt) {
    TileContent c;
    // The code stands alone as the title, without a word before it as in "Bay", "Gate" or "Desk".
    c.title = belt.carouselCode;
    c.status = belt.status;
    c.statusColor = beltStatusColor(belt.status);
    const bool active = belt.status == QLatin1String("ACTIVE");
    // Flight EK 384 with origin LHR gives "Delivering luggage for: EK 384 from LHR". A number
    // still stored on an idle belt is not shown.
    if (active && belt.flightNumber.has_value()) {
        QString text = QStringLiteral("Delivering luggage for: ") + *belt.flightNumber;
        if (hasText(belt.originIata))
            text += QStringLiteral(" from ") + *belt.originIata;
        c.lines.append({QStringLiteral("useLine"), text, TileLineTone::Emphasis});
    } else {
        c.lines.append({QStringLiteral("useLine"), QStringLiteral("Standby for incoming flight")});
    }
    c.releases = active;
    c.buttonText = active ? QStringLiteral("Set Idle") : QStringLiteral("Activate Belt");
    c.action = active
                   ? ResourceAction{QStringLiteral("carousel"), belt.id, QStringLiteral("IDLE"), std::nullopt}
                   : ResourceAction{QStringLiteral("carousel"), belt.id, QStringLiteral("ACTIVE"),
                                    QStringLiteral("EK 384")};
    return c;
}

// ---- The tile widget -----------------------------------------------------------------------

ResourceTile::ResourceTile(QWidget* parent) : Card(parent, 16) {
    contentLayout()->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    _title = new ElidedLabel(QString(), this);
    _title->setObjectName(QStringLiteral("tileTitle"));
    QFont titleFont = _title->font();
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    _title->setFont(titleFont);
    top->addWidget(_title);
    BadgeSpec chip;
    chip.color = rgb(AppTheme::kSlate);
    chip.pixelSize = 10;
    _category = new Badge(chip, this);
    _category->setObjectName(QStringLiteral("tileCategory"));
    top->addWidget(_category, 0, Qt::AlignVCenter);
    top->addStretch(1);
    // The empty text and invalid colour only hold the place until the first setContent().
    _status = new Badge(QString(), QColor(), BadgeStyle::TintedOutlined, this);
    _status->setObjectName(QStringLiteral("tileStatus"));
    top->addWidget(_status, 0, Qt::AlignVCenter);
    contentLayout()->addLayout(top);

    // Starts empty: lineLabel() adds labels as contents need them. Having its own layout keeps the
    // lines between the title row and the flight chip, however late a label is created.
    _lineLayout = new QVBoxLayout;
    _lineLayout->setSpacing(6);
    contentLayout()->addLayout(_lineLayout);

    BadgeSpec flight;
    flight.color = rgb(AppTheme::kPrimary);
    flight.icon = QStringLiteral("flight");
    flight.pixelSize = 12;
    _flightChip = new Badge(flight, this);
    _flightChip->setObjectName(QStringLiteral("flightChip"));
    contentLayout()->addWidget(_flightChip, 0, Qt::AlignLeading);
    // Takes up the spare height, so the buttons sit at the bottom of their tiles whether a tile
    // has one line or two.
    contentLayout()->addStretch(1);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    _fuelIcon = new IconLabel(QStringLiteral("local_gas_station"), 20, rgb(AppTheme::kAmber), this);
    _fuelIcon->setObjectName(QStringLiteral("tileFuelIcon"));
    _powerIcon = new IconLabel(QStringLiteral("bolt"), 20, rgb(AppTheme::kAmber), this);
    _powerIcon->setObjectName(QStringLiteral("tilePowerIcon"));
    bottom->addWidget(_fuelIcon, 0, Qt::AlignVCenter);
    bottom->addWidget(_powerIcon, 0, Qt::AlignVCenter);
    bottom->addStretch(1);
    _button = makeButton(QString(), ButtonVariant::Filled, ButtonTone::Primary, {}, this);
    _button->setObjectName(QStringLiteral("tileButton"));
    // Tiles have fixed heights: a compact button leaves room for the lines.
    _button->setStyleSheet(QStringLiteral("QPushButton { padding: 6px 14px; font-size: 13px; }"));
    // Connected once: the handler reads _content at the time of the click, so it sends the action
    // that belongs to what the tile shows now.
    connect(_button, &QPushButton::clicked, this, [this] { emit actionRequested(_content.action); });
    bottom->addWidget(_button);
    contentLayout()->addLayout(bottom);
}

// Returns the label at this index, creating labels until there are enough: with one present, index
// 1 adds a second. Each new label goes to the end of both the layout and _lines, so the index is
// also the position on screen. Labels are reused and not removed, and the tile owns them as their
// parent.
QLabel* ResourceTile::lineLabel(qsizetype index) {
    while (_lines.size() <= index) {
        // Lines wrap rather than cut: a flight and its origin must stay readable in a
        // narrow tile. Two lines at most, so that the button keeps its place in the
        // fixed-height tile; anything longer is cut and shown whole in the tool tip.
        auto* label = new WrapLabel(QString(), this);
        label->setMaximumLineCount(2);
        _lineLayout->addWidget(label);
        _lines.append(label);
    }
    return _lines.at(index);
}

void ResourceTile::setContent(const TileContent& content) {
    // Refreshes come after every engine change (simulation ticks included): only what
    // differs is touched, so an unchanged tile costs no relayout.
    const bool restyle = !_hasContent || content.releases != _content.releases;
    _title->setText(content.title);
    if (_category->text() != content.category)
        _category->setText(content.category);
    // Set outside the comparison above: a new badge has an empty text, which equals an empty
    // category, yet it still has to be hidden.
    _category->setVisible(!content.category.isEmpty());
    if (_status->text() != content.status)
        _status->setText(content.status);
    if (_status->color() != content.statusColor)
        _status->setColor(content.statusColor);

    for (qsizetype i = 0; i < content.lines.size(); ++i) {
        const TileLine& line = content.lines.at(i);
        QLabel* label = lineLabel(i);
        // The role goes with the content, not with the label, so a reused label must take the name
        // of the line it now shows.
        label->setObjectName(line.role);
        label->setText(line.text);
        const int tone = static_cast<int>(line.tone);
        // The tone is kept as a property on the label so that font and palette are set only when
        // it changes. A new label has no such property, which differs from every tone, so it is
        // styled at first use.
        if (label->property("tone") != tone) {
            label->setProperty("tone", tone);
            QFont font = label->font();
            font.setPixelSize(line.tone == TileLineTone::Plain ? 13 : 14);
            font.setBold(line.tone != TileLineTone::Plain);
            label->setFont(font);
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText,
                             line.tone == TileLineTone::Emphasis ? rgb(AppTheme::kPrimary)
                             : line.tone == TileLineTone::Ready  ? rgb(AppTheme::kGreen)
                                                                 : rgb(AppTheme::kLabel));
            label->setPalette(palette);
        }
        label->show();
    }
    // A stand that goes from free to occupied drops from two lines to one, so its second label is
    // left over. Clearing the name as well keeps a search by role from finding the hidden label
    // with its old text.
    for (qsizetype i = content.lines.size(); i < _lines.size(); ++i) {
        _lines.at(i)->hide();
        _lines.at(i)->setObjectName(QString());
    }

    if (_flightChip->text() != content.flightChip)
        _flightChip->setText(content.flightChip);
    _flightChip->setVisible(!content.flightChip.isEmpty());
    _fuelIcon->setVisible(content.fuelHydrant);
    _powerIcon->setVisible(content.power400Hz);

    _button->setText(content.buttonText);
    // Only a flip of releases changes the button's style; a new text alone does not. When an
    // occupied stand becomes available, releases goes from true to false and the button from
    // outlined to filled.
    if (restyle) {
        // Leaving the working state is the quieter, outlined action.
        styleButton(_button, content.releases ? ButtonVariant::Outlined : ButtonVariant::Filled,
                    content.releases ? ButtonTone::Neutral : ButtonTone::Primary);
    }
    // Stored last, because the restyle test compares the new content with the previous one.
    // _hasContent makes the first call style the button even when its releases value equals that
    // of the initial _content.
    _content = content;
    _hasContent = true;
}

} // namespace qel
