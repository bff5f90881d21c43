/*
 * Builds one scrolling page of airport data from widgets kept in member pointers, then fills it
 * from the engine. The constructor runs the build methods in page order and ends with a refresh;
 * later refreshes write new values into the same widgets. Data flows one way, from the engine's
 * fields to the labels, except in the incident dialog, whose submit handler passes the typed
 * values back to the engine. A refresh uses the members without null checks, so each section must
 * be built before the first one. Incident rows are the only part whose widgets come and go with
 * the data.
 */
#include "views/aocc/aocc_view.h"

#include "localization/app_localizations.h"
#include "services/qel_engine.h"
#include "theme/app_theme.h"
#include "widgets/badge.h"
#include "widgets/buttons.h"
#include "widgets/card.h"
#include "widgets/elided_label.h"
#include "widgets/form_dialog.h"
#include "widgets/formatters.h"
#include "widgets/material_icon.h"
#include "widgets/metric_card.h"
#include "widgets/metric_row.h"
#include "widgets/reading_direction.h"
#include "widgets/screen_header.h"
#include "widgets/scrolling_page.h"
#include "widgets/section_card.h"
#include "widgets/text.h"
#include "widgets/tile_grid_layout.h"
#include "widgets/wrap_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace qel {

namespace {

const QString kBullet = QStringLiteral("\u2022");

// Works on a copy of the label's palette and changes only the WindowText role, the one QLabel
// draws its text with, so the other roles stay as they were. QColor::fromRgba keeps the alpha byte
// of the value, which the plain QColor(QRgb) constructor would drop.
void setLabelColor(QWidget* label, QRgb color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(color));
    label->setPalette(palette);
}

// Starts from the label's current font, so family and other attributes survive and only size and
// weight change. The size is in pixels, not points, and so does not follow the screen's font DPI.
void setLabelFont(QWidget* label, int pixelSize, bool bold) {
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
}

// The text format is fixed to plain text before anything else is set up, so a text containing
// something like "<b>" appears literally instead of being taken as rich text. The label is aligned
// to the reading direction here; a caller that wants it centred has to set that afterwards, as the
// badge code and the line for an empty incident list do.
QLabel* makeText(const QString& text, int pixelSize, bool bold, QRgb color, QWidget* parent = nullptr) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    setLabelFont(label, pixelSize, bold);
    setLabelColor(label, color);
    alignToReadingDirection(label);
    return label;
}

// A label for text that comes from users or the backend (names, places, titles): it wraps
// anywhere rather than widen the page, and with `maximumLines` it is cut after that many
// lines, the whole text then in its tool tip.
WrapLabel* makeDataText(int pixelSize, bool bold, QRgb color, int maximumLines = 0,
                        QWidget* parent = nullptr) {
    // Created empty, because the callers fill these labels during a refresh. A maximumLines of 0
    // sets no limit, as for incident titles and descriptions; the airport lines and the incident
    // location pass 1.
    auto* label = new WrapLabel(QString(), parent);
    setLabelFont(label, pixelSize, bold);
    setLabelColor(label, color);
    label->setMaximumLineCount(maximumLines);
    return label;
}

// HIGH and CRITICAL are red, MEDIUM amber, every other word (LOW) blue.
QColor severityColor(const QString& severity) {
    // The comparison is exact and case-sensitive: "HIGH" gives red, but "High" falls through to
    // blue, as does an empty word.
    if (severity == QLatin1String("HIGH") || severity == QLatin1String("CRITICAL"))
        return QColor::fromRgba(AppTheme::kRed);
    if (severity == QLatin1String("MEDIUM"))
        return QColor::fromRgba(AppTheme::kAmber);
    return QColor::fromRgba(AppTheme::kBlue);
}

// Each word fills both parts of its choice, so what the operator picks is the very word handed to
// the engine. For severity that matters, since severityColor recognises only these exact
// spellings.
QList<FieldChoice> choicesOf(const QStringList& words) {
    QList<FieldChoice> choices;
    for (const QString& word : words)
        choices.append({word, word});
    return choices;
}

} // namespace

AoccView::AoccView(QelEngine& engine, QWidget* parent) : EngineView(engine, parent) {
    setObjectName(QStringLiteral("aoccView"));
    auto* page = ScrollingPage::fill(this);
    page->setObjectName(QStringLiteral("aoccScroll"));
    // The order of these calls is the order of the sections down the page. Each build method also
    // sets the member pointers that the refresh below relies on.
    page->addSection(_buildHeader());
    page->addSection(_buildAirportCard());
    page->addSection(_buildKpiRow());
    page->addSection(_buildWeatherPanel());
    page->addSection(_buildIncidentsPanel());

    // Must stay last: it writes to widgets from all five sections and would follow a null pointer
    // if one of them were not built yet. It also supplies the texts that the build methods leave
    // empty.
    refresh();
}

// Reads the language code from the engine at each call and stores nothing, so a changed language
// takes effect at the next refresh. Texts written as literals in the build methods do not pass
// through here and stay in English.
QString AoccView::t(const QString& key) const {
    return AppLocalizations::t(key, engine().languageCode);
}

// ---- Building ----------------------------------------------------------------------------

QWidget* AoccView::_buildHeader() {
    // Title and subtitle are left unset here; both depend on engine data and are written by the
    // refresh. The object names give style sheets and findChild lookups a fixed handle on the
    // inner labels.
    _header = new ScreenHeader;
    _header->setObjectName(QStringLiteral("aoccHeader"));
    _header->titleLabel()->setObjectName(QStringLiteral("aoccTitle"));
    _header->subtitleLabel()->setObjectName(QStringLiteral("airportLine"));
    _header->setSubtitleDot(QColor::fromRgba(AppTheme::kGreen));
    _broadcastButton = makeButton(QStringLiteral("Broadcast Alert"), ButtonVariant::Outlined,
                                  ButtonTone::Warning, QStringLiteral("campaign"));
    _broadcastButton->setObjectName(QStringLiteral("broadcastButton"));
    // The view is the context object of the connection, so the lambda is disconnected when the
    // view is destroyed and cannot run on a dead pointer. The dialog pointer that the method
    // returns is not needed here.
    connect(_broadcastButton, &QPushButton::clicked, this, [this] { _showBroadcastDialog(); });
    // Starts without a text because its label is translated and set at each refresh, whereas the
    // broadcast button gets a fixed English one.
    _logIncidentButton =
        makeButton(QString(), ButtonVariant::Filled, ButtonTone::Danger, QStringLiteral("warning"));
    _logIncidentButton->setObjectName(QStringLiteral("logIncidentButton"));
    connect(_logIncidentButton, &QPushButton::clicked, this, [this] { _showLogIncidentDialog(); });
    _header->addAction(_broadcastButton);
    _header->addAction(_logIncidentButton);
    return _header;
}

QWidget* AoccView::_buildAirportCard() {
    auto* card = new Card(nullptr, 20);
    card->setObjectName(QStringLiteral("airportCard"));
    auto* row = new QHBoxLayout;
    row->setSpacing(16);

    auto* badge = new QFrame(card);
    badge->setObjectName(QStringLiteral("airportBadge"));
    badge->setFixedSize(64, 64);
    // The rule is tied to the object name so that it applies to the badge frame alone; without the
    // selector the background and rounded corners would cascade to the icon and the code label
    // inside it.
    badge->setStyleSheet(QStringLiteral("#airportBadge { background: %1; border-radius: 12px; }")
                             .arg(QColor::fromRgba(AppTheme::kPrimary).name()));
    auto* badgeColumn = new QVBoxLayout(badge);
    badgeColumn->setContentsMargins(0, 8, 0, 8);
    badgeColumn->setSpacing(0);
    badgeColumn->addWidget(new IconLabel(QStringLiteral("flight"), 24, Qt::white, badge), 0,
                           Qt::AlignHCenter);
    _airportCode = makeText(QString(), 14, true, 0xFFFFFFFF, badge);
    _airportCode->setObjectName(QStringLiteral("airportBadgeCode"));
    // Replaces the reading-direction alignment given by makeText, since the code has to sit
    // centred under the icon in either direction.
    _airportCode->setAlignment(Qt::AlignCenter);
    badgeColumn->addWidget(_airportCode);
    row->addWidget(badge, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(10);
    _airportName = new ElidedLabel(QString(), card);
    _airportName->setObjectName(QStringLiteral("airportName"));
    setLabelFont(_airportName, 18, true);
    setLabelColor(_airportName, AppTheme::kText);
    nameRow->addWidget(_airportName);
    BadgeSpec hub;
    hub.text = QStringLiteral("REGISTERED HUB");
    hub.color = QColor::fromRgba(AppTheme::kGreen);
    hub.style = BadgeStyle::TintedOutlined;
    auto* hubBadge = new Badge(hub, card);
    hubBadge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); // the name gives way, not the badge
    nameRow->addWidget(hubBadge, 0, Qt::AlignVCenter);
    // Takes up the spare width at the end of the row, which keeps the hub badge next to a short
    // name instead of at the far edge of the card.
    nameRow->addStretch(1);
    texts->addLayout(nameRow);

    _airportPlace = makeDataText(13, false, AppTheme::kLabel, 1, card);
    _airportPlace->setObjectName(QStringLiteral("airportPlace"));
    texts->addWidget(_airportPlace);

    auto* codesRow = new QHBoxLayout;
    codesRow->setSpacing(6);
    codesRow->addWidget(
        new IconLabel(QStringLiteral("shield"), 16, QColor::fromRgba(AppTheme::kLabel), card));
    _airportCodes = makeDataText(13, false, AppTheme::kLabel, 1, card);
    _airportCodes->setObjectName(QStringLiteral("airportCodes"));
    // The stretch gives the text all the width the icon leaves, so the codes are cut only when the
    // card itself is too narrow.
    codesRow->addWidget(_airportCodes, 1);
    texts->addLayout(codesRow);

    row->addLayout(texts, 1);
    card->contentLayout()->addLayout(row);
    return card;
}

// The order in which the cards are added is a contract with the refresh, which addresses them by
// position: index 0 movements, 1 punctuality, 2 stand occupancy. Moving a card here means changing
// the indices there as well. The index counts from 0, so card(3) is the fourth card.
QWidget* AoccView::_buildKpiRow() {
    _kpiRow = new MetricCardRow(kKpiBreakpoint, 4, 2, nullptr, kKpiGap);
    _kpiRow->setObjectName(QStringLiteral("kpiRow"));
    // Cards 1 and 2 are titled in the engine's language at every refresh.
    _kpiRow->addCards(MetricCard::Layout::Headline,
                      {
                          {"kpiMovements", "", "flight_takeoff", AppTheme::kBlue},
                          {"kpiOtp", "", "timer", AppTheme::kGreen},
                          {"kpiStandOccupancy", "Stand Occupancy", "local_parking", AppTheme::kAmber},
                          {"kpiBaggage", "Baggage Throughput", "luggage", AppTheme::kSecondary},
                      });
    // Card 4 shows fixed figures.
    _kpiRow->card(3)->setValue(QStringLiteral("4,820 /hr"));
    _kpiRow->card(3)->setFootnote(QStringLiteral("BHS Sortation Efficiency 99.8%"));
    // Set once and not touched again: the refresh rewrites this card's title and value but leaves
    // the footnote, which is a fixed text and is not compared with the rate above it.
    _kpiRow->card(1)->setFootnote(QStringLiteral("Target > 95.0% (ICAO Grade A)"));
    return _kpiRow;
}

// Makes one caption-and-value tile. The frames share one object name so that the same style rule
// fits them all, while objectName goes to the value label and has to be unique within the panel,
// because it is how the panel finds that label again. An empty value marks a figure that the
// refresh fills in.
QWidget* AoccView::_buildWeatherStat(const QString& label, const QString& value, const QString& objectName) {
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("weatherStat"));
    box->setStyleSheet(
        QStringLiteral("#weatherStat { background: %1; border: 1px solid %2; border-radius: 10px; }")
            .arg(QColor::fromRgba(AppTheme::kPageBackground).name(),
                 QColor::fromRgba(AppTheme::kCardBorder).name()));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(2);
    auto* caption = makeText(label, 12, false, AppTheme::kLabel, box);
    column->addWidget(caption);
    auto* valueLabel = new ElidedLabel(value, box);
    valueLabel->setObjectName(objectName);
    setLabelFont(valueLabel, 14, true);
    setLabelColor(valueLabel, AppTheme::kText);
    column->addWidget(valueLabel);
    return box;
}

QWidget* AoccView::_buildWeatherPanel() {
    _weatherCard = new SectionCard(QStringLiteral("air"), QString());
    _weatherCard->setObjectName(QStringLiteral("weatherPanel"));
    _weatherCard->titleLabel()->setObjectName(QStringLiteral("weatherTitle"));
    auto* card = _weatherCard;
    _defconBadge = new Badge(QString(), QColor::fromRgba(AppTheme::kPrimary), BadgeStyle::TintedOutlined);
    _defconBadge->setObjectName(QStringLiteral("defconBadge"));
    card->addHeaderWidget(_defconBadge);

    _metarBox = new QLabel(card);
    _metarBox->setObjectName(QStringLiteral("metarBox"));
    // Plain text keeps the report exactly as received, with no character read as markup.
    _metarBox->setTextFormat(Qt::PlainText);
    _metarBox->setWordWrap(true);
    // Lets the user select the report with the mouse and copy it.
    _metarBox->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _metarBox->setFont(AppTheme::monospaceFont(13));
    alignToReadingDirection(_metarBox);
    // The text colour is part of the style sheet here, not set through the palette as for the
    // other labels, because a style sheet's colour takes precedence over the palette. It names no
    // font, so the monospace font set above stays in force.
    _metarBox->setStyleSheet(
        QStringLiteral("#metarBox { background: %1; border: 1px solid %2; border-radius: 8px; padding: 12px;"
                       " color: %3; }")
            .arg(QColor::fromRgba(AppTheme::kFieldFill).name(),
                 QColor::fromRgba(AppTheme::kCardBorder).name(), QColor::fromRgba(AppTheme::kText).name()));
    card->contentLayout()->addWidget(_metarBox);

    auto* stats = new QWidget(card);
    stats->setObjectName(QStringLiteral("weatherStats"));
    auto* grid = new TileGridLayout(220, 60, 12, stats);
    grid->addWidget(
        _buildWeatherStat(QStringLiteral("Wind Vector"), QString(), QStringLiteral("weatherWind")));
    grid->addWidget(
        _buildWeatherStat(QStringLiteral("Temperature"), QString(), QStringLiteral("weatherTemperature")));
    grid->addWidget(
        _buildWeatherStat(QStringLiteral("Altimeter QNH"), QString(), QStringLiteral("weatherQnh")));
    // The runway system, the dew point, the inHg figure and the friction are fixed figures.
    grid->addWidget(_buildWeatherStat(QStringLiteral("Runway System"),
                                      QStringLiteral("30R (Dep) / 30L (Arr)"),
                                      QStringLiteral("weatherRunway")));
    grid->addWidget(_buildWeatherStat(QStringLiteral("Surface Friction"),
                                      QStringLiteral("0.84 Nominal (Dry)"),
                                      QStringLiteral("weatherFriction")));
    // The tiles return only their frame, so the value labels are looked up by name. findChild
    // searches the whole subtree, but only works once the grid has taken the tiles in as children
    // of stats, hence after the addWidget calls. The names must match the ones passed above
    // exactly: a mismatch yields a null pointer, which the next refresh would dereference.
    _windValue = stats->findChild<ElidedLabel*>(QStringLiteral("weatherWind"));
    _temperatureValue = stats->findChild<ElidedLabel*>(QStringLiteral("weatherTemperature"));
    _qnhValue = stats->findChild<ElidedLabel*>(QStringLiteral("weatherQnh"));
    card->contentLayout()->addWidget(stats);
    return card;
}

QWidget* AoccView::_buildIncidentsPanel() {
    _incidentsCard = new SectionCard(QStringLiteral("warning"), QString());
    _incidentsCard->setObjectName(QStringLiteral("incidentsPanel"));
    _incidentsCard->titleLabel()->setObjectName(QStringLiteral("incidentsTitle"));
    _incidentsCard->iconLabel()->setColor(QColor::fromRgba(AppTheme::kRed));
    auto* card = _incidentsCard;
    _incidentCount = new Badge(QString(), QColor::fromRgba(AppTheme::kRed), BadgeStyle::TintedOutlined);
    _incidentCount->setObjectName(QStringLiteral("incidentCountBadge"));
    // Keeps the badge at the size of its text, so the header's spare width does not stretch it.
    _incidentCount->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    card->addHeaderWidget(_incidentCount);

    _allNormalLine =
        makeText(QStringLiteral("All airfield operations running normally. No active incidents."), 14, false,
                 AppTheme::kLabel, card);
    _allNormalLine->setObjectName(QStringLiteral("allNormalLine"));
    _allNormalLine->setAlignment(Qt::AlignCenter);
    _allNormalLine->setWordWrap(true);
    // The line stands alone in the card when there are no incidents; the margins above and below
    // keep the panel from collapsing to one thin line of text.
    _allNormalLine->setContentsMargins(0, 24, 0, 24);
    card->contentLayout()->addWidget(_allNormalLine);

    // A layout of its own for the rows, below the line for the empty list, so that rows can be
    // appended and deleted without disturbing the rest of the card. Spacing is 0 because each row
    // brings its own divider and 12 pixels of padding above and below.
    _incidentRowsLayout = new QVBoxLayout;
    _incidentRowsLayout->setContentsMargins(0, 0, 0, 0);
    _incidentRowsLayout->setSpacing(0);
    card->contentLayout()->addLayout(_incidentRowsLayout);
    return card;
}

// Returns a plain set of pointers. The row's widget is the ancestor of everything else in it, so
// deleting that one widget frees the whole row, and copying the struct copies only the pointers,
// not the widgets. All labels start empty and are filled by _refreshIncidents.
AoccView::IncidentRow AoccView::_buildIncidentRow() {
    IncidentRow row;
    row.widget = new QWidget;
    row.widget->setObjectName(QStringLiteral("incidentRow"));
    auto* column = new QVBoxLayout(row.widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The divider belongs to the row below it, at its top edge. Rows can therefore be removed from
    // the end without leaving a stray line, and the first row just hides its own.
    auto* divider = new QFrame(row.widget);
    divider->setFixedHeight(1);
    divider->setStyleSheet(
        QStringLiteral("background: %1; border: none;").arg(QColor::fromRgba(AppTheme::kDivider).name()));
    row.divider = divider;
    column->addWidget(divider);

    auto* content = new QHBoxLayout;
    content->setContentsMargins(0, 12, 0, 12);
    content->setSpacing(14);
    // A fixed column for the badge, so the texts of all rows line up.
    auto* badgeSlot = new QWidget(row.widget);
    badgeSlot->setFixedWidth(84);
    auto* badgeLayout = new QVBoxLayout(badgeSlot);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    // Created with an empty text and an invalid colour; the first refresh finds both different
    // from the incident's values and sets them.
    row.severity = new Badge(QString(), QColor(), BadgeStyle::TintedOutlined, badgeSlot);
    row.severity->setObjectName(QStringLiteral("incidentSeverity"));
    badgeLayout->addWidget(row.severity, 0, Qt::AlignLeading | Qt::AlignTop);
    // Pushes the badge to the top of its slot, level with the id line, when a wrapped description
    // makes the row tall.
    badgeLayout->addStretch(1);
    content->addWidget(badgeSlot);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* firstLine = new QHBoxLayout;
    firstLine->setSpacing(6);
    row.id = makeText(QString(), 12, false, AppTheme::kLabel, row.widget);
    row.id->setObjectName(QStringLiteral("incidentId"));
    // Replaces the whole font that makeText set, size included, which is why the size of 12 is
    // given again.
    row.id->setFont(AppTheme::monospaceFont(12));
    firstLine->addWidget(row.id);
    // The bullet is a label of its own, so that it stays between id and location when the
    // screen runs right to left. The location stays on the id's line, cut when too long;
    // title and description wrap.
    auto* bullet = makeText(kBullet, 12, false, AppTheme::kLabel, row.widget);
    bullet->setObjectName(QStringLiteral("incidentLocationBullet"));
    firstLine->addWidget(bullet);
    row.location = makeDataText(12, false, AppTheme::kLabel, 1, row.widget);
    row.location->setObjectName(QStringLiteral("incidentLocation"));
    firstLine->addWidget(row.location, 1);
    texts->addLayout(firstLine);
    row.title = makeDataText(14, true, AppTheme::kText, 0, row.widget);
    row.title->setObjectName(QStringLiteral("incidentTitle"));
    texts->addWidget(row.title);
    row.description = makeDataText(13, false, AppTheme::kLabel, 0, row.widget);
    row.description->setObjectName(QStringLiteral("incidentDescription"));
    texts->addWidget(row.description);
    content->addLayout(texts, 1);
    column->addLayout(content);
    return row;
}

// ---- Refresh -----------------------------------------------------------------------------

QString AoccView::standOccupancyText(qsizetype occupied, qsizetype total) {
    // With no stands the divisor becomes 1, so 0 of 0 reads "0.0%" rather than the result of a
    // division by zero. Otherwise 5 of 8 gives 0.625 * 100 and reads "62.5%", and 2 of 3 is
    // rounded to "66.7%". The result is not capped; the caller counts both numbers from the same
    // list, so it stays within 100 there.
    const double divisor = total == 0 ? 1.0 : static_cast<double>(total);
    return QString::number(static_cast<double>(occupied) / divisor * 100.0, 'f', 1) + QLatin1Char('%');
}

// For example, 300 and 12.5 give "300° @ 13 kts". The finite test is needed because std::llround
// has no defined result for NaN or infinity; those are printed as words such as "nan" instead. The
// direction is shown as it comes, without leading zeros or wrapping at 360.
QString AoccView::windText(qint64 directionDeg, double speedKts) {
    // Whole knots, halves away from zero.
    const QString speed =
        std::isfinite(speedKts) ? QString::number(std::llround(speedKts)) : QString::number(speedKts);
    return QStringLiteral("%1\u00B0 @ %2 kts").arg(QString::number(directionDeg), speed);
}

void AoccView::refresh() {
    // Everything below reads the engine through this const reference, so a refresh shows its state
    // at this moment and changes nothing in it.
    const QelEngine& e = engine();
    const AirportProfile& airport = e.airport;

    _header->setTitle(t(QStringLiteral("nav_aocc")));
    // The six strings go into one arg() call, which replaces all the markers in a single pass.
    // With chained calls, a "%2" inside an airport name would itself be replaced by a later
    // argument. The other lines that combine several texts use the same form.
    _header->setSubtitle(
        QStringLiteral("%1 (%2 / %3) %4 %5, %6")
            .arg(airport.name, airport.iataCode, airport.icaoCode, kBullet, airport.city, airport.country));
    _logIncidentButton->setText(t(QStringLiteral("log_incident")));

    _airportCode->setText(airport.iataCode);
    _airportName->setText(airport.name);
    _airportPlace->setText(
        QStringLiteral("%1, %2 %3 Terminal Headquarters").arg(airport.city, airport.country, kBullet));
    _airportCodes->setText(
        QStringLiteral("ICAO: %1 %2 IATA: %3").arg(airport.icaoCode, kBullet, airport.iataCode));

    // Only the two exact words are counted. A flight of another type still belongs to the total,
    // so the two figures need not add up to it: 10 flights with 5 departures, 4 arrivals and 1
    // other show "10" above "5 Dep • 4 Arr".
    qsizetype departures = 0;
    qsizetype arrivals = 0;
    for (const FlightRecord& flight : e.flights) {
        if (flight.flightType == QLatin1String("DEPARTURE"))
            ++departures;
        else if (flight.flightType == QLatin1String("ARRIVAL"))
            ++arrivals;
    }
    // Any other status word counts as not occupied, yet the stand remains in the total that the
    // percentage is based on.
    qsizetype occupied = 0;
    for (const ResourceStand& stand : e.stands) {
        if (stand.status == QLatin1String("OCCUPIED"))
            ++occupied;
    }
    MetricCard* movements = _kpiRow->card(0);
    movements->setTitle(t(QStringLiteral("active_flights")));
    movements->setValue(QString::number(e.flights.size()));
    movements->setFootnote(QStringLiteral("%1 Dep %2 %3 Arr")
                               .arg(QString::number(departures), kBullet, QString::number(arrivals)));
    _kpiRow->card(1)->setTitle(t(QStringLiteral("otp_rate")));
    _kpiRow->card(1)->setValue(formatShortestDecimal(e.otpRate) + QLatin1Char('%'));
    MetricCard* occupancy = _kpiRow->card(2);
    // The value and the footnote below come from the same two counts, so they agree: 5 occupied of
    // 8 shows "62.5%" and "5 of 8 Bays Active".
    occupancy->setValue(standOccupancyText(occupied, e.stands.size()));
    occupancy->setFootnote(QStringLiteral("%1 of %2 Bays Active")
                               .arg(QString::number(occupied), QString::number(e.stands.size())));

    _weatherCard->setTitle(t(QStringLiteral("airfield_weather")));
    _defconBadge->setText(QStringLiteral("DEFCON: ") + e.defconLevel);
    _metarBox->setText(QStringLiteral("METAR: ") + e.metar);
    // Direction and speed share one tile, so they are joined by windText before the label is set.
    _windValue->setText(windText(e.windDirectionDeg, e.windSpeedKts));
    _temperatureValue->setText(QStringLiteral("%1\u00B0C (Dewpoint 18\u00B0C)").arg(e.temperatureC));
    _qnhValue->setText(QStringLiteral("%1 hPa (29.88 inHg)").arg(e.qnhHpa));

    _incidentsCard->setTitle(t(QStringLiteral("active_incidents")));
    _refreshIncidents();
}

// Brings the list of rows to the length of the list of incidents first, then rewrites each row.
// The incidents are held by reference rather than copied, so the engine's list must not change
// while this runs.
void AoccView::_refreshIncidents() {
    const QList<AoccIncident>& incidents = engine().incidents;
    _incidentCount->setText(QStringLiteral("%1 Active").arg(incidents.size()));
    // Either this line or at least one row is visible, never both, because the rows follow the
    // same list.
    _allNormalLine->setVisible(incidents.isEmpty());

    // Rows are reused in place; only a change in the number of incidents adds or removes them.
    while (_incidentRows.size() < incidents.size()) {
        IncidentRow row = _buildIncidentRow();
        // The row is built without a parent; adding it to the layout makes it a child of the card,
        // which then owns it.
        _incidentRowsLayout->addWidget(row.widget);
        _incidentRows.append(row);
    }
    while (_incidentRows.size() > incidents.size()) {
        // The row leaves the list before its widget is deleted, so no entry is left pointing to
        // freed widgets. Going from 3 incidents to 1 removes the last two rows and keeps the
        // first, whatever incident it was showing.
        IncidentRow row = _incidentRows.takeLast();
        delete row.widget;
    }
    // Both lists now have the same length, so i is valid in each. A row stands for a position, not
    // for a particular incident: if the first of three incidents goes away, rows 0 and 1 take over
    // the texts of the two that remain. Every field must therefore be written here, or a row would
    // keep data from another incident.
    for (qsizetype i = 0; i < incidents.size(); ++i) {
        const AoccIncident& incident = incidents.at(i);
        IncidentRow& row = _incidentRows[i];
        // Only rows after the first show their divider, so lines appear between incidents and not
        // above the list.
        row.divider->setVisible(i > 0);
        // Text and colour are checked separately, so the badge is touched only for what really
        // differs. A change from "HIGH" to "CRITICAL" sets a new text but leaves the red as it is.
        if (row.severity->text() != incident.severity)
            row.severity->setText(incident.severity);
        if (row.severity->color() != severityColor(incident.severity))
            row.severity->setColor(severityColor(incident.severity));
        row.id->setText(incident.id);
        row.location->setText(incident.location);
        row.title->setText(incident.title);
        row.description->setText(incident.description);
        // No description, no line: an empty label would leave a gap under the title.
        row.description->setVisible(!incident.description.isEmpty());
    }
}

// ---- Dialogs -------------------------------------------------------------------------------

FormDialog* AoccView::_showLogIncidentDialog() {
    // The view is the parent, so a dialog still open when the view is destroyed goes with it. With
    // WA_DeleteOnClose the returned pointer is valid only until the dialog closes.
    auto* dialog = new FormDialog(QStringLiteral("Log New Operations Incident"), this, 480);
    dialog->setObjectName(QStringLiteral("logIncidentDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The keys given to the fields are the names that the submit check and the submit handler read
    // the values by, so a key renamed here has to be renamed there too.
    dialog->addField({.key = QStringLiteral("title"),
                      .label = QStringLiteral("Incident Title"),
                      .hint = QStringLiteral("e.g. Jetbridge Sensor Alert")});
    // The category helps the operator classify the alert while writing it, but an incident
    // record has no category and logIncident takes none: it is deliberately not stored and
    // not folded into the location or description, which are kept exactly as typed.
    dialog->addRow({{.key = QStringLiteral("severity"),
                     .label = QStringLiteral("Severity"),
                     .initial = QStringLiteral("MEDIUM"),
                     .kind = FieldKind::Choice,
                     .choices = choicesOf({QStringLiteral("LOW"), QStringLiteral("MEDIUM"),
                                           QStringLiteral("HIGH"), QStringLiteral("CRITICAL")})},
                    {.key = QStringLiteral("category"),
                     .label = QStringLiteral("Category"),
                     .initial = QStringLiteral("TECHNICAL"),
                     .kind = FieldKind::Choice,
                     .choices = choicesOf({QStringLiteral("RUNWAY"), QStringLiteral("SECURITY"),
                                           QStringLiteral("WEATHER"), QStringLiteral("TECHNICAL"),
                                           QStringLiteral("ATC")})}});
    // Comes filled in; if the operator leaves it alone, this text is logged as the location.
    dialog->addField({.key = QStringLiteral("location"),
                      .label = QStringLiteral("Airfield Location"),
                      .initial = QStringLiteral("Terminal 3 / Apron")});
    dialog->addField({.key = QStringLiteral("description"),
                      .label = QStringLiteral("Operational Description"),
                      .hint = QStringLiteral("Provide details for airfield response teams..."),
                      .kind = FieldKind::MultiLine,
                      .lines = 3});
    dialog->setActions(QStringLiteral("Submit Alert"), QStringLiteral("Cancel"), ButtonTone::Danger);
    // Only a title with no characters at all is refused; one of spaces passes and is logged
    // trimmed, that is empty.
    dialog->setSubmitCheck([](const FormDialog& d) { return !d.value(QStringLiteral("title")).isEmpty(); });
    // The values are read when the signal arrives, while the dialog that emits it still exists.
    // Free texts are trimmed, so "  Fuel spill " is logged as "Fuel spill"; the severity is one of
    // the fixed words and passes unchanged.
    connect(dialog, &FormDialog::submitted, this, [this, dialog] {
        engine().logIncident(dialog->value(QStringLiteral("title")).trimmed(),
                             dialog->value(QStringLiteral("severity")),
                             dialog->value(QStringLiteral("location")).trimmed(),
                             dialog->value(QStringLiteral("description")).trimmed());
    });
    // Called after the check and the handler are in place. open() returns at once instead of
    // waiting for the user, so the result arrives only through the submitted signal.
    dialog->open();
    return dialog;
}

FormDialog* AoccView::_showBroadcastDialog() {
    auto* dialog = new FormDialog(QStringLiteral("Airfield Broadcast Broadcasted"), this, 400);
    dialog->setObjectName(QStringLiteral("broadcastDialog"));
    // Each click builds a new dialog, which frees itself when closed, so a caller must not keep
    // the returned pointer beyond that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->addText(
        QStringLiteral("Operational update sent to ATC, Ground Handling teams, and Terminal displays."));
    dialog->setActions(QStringLiteral("OK"), QString());
    dialog->open();
    return dialog;
}

} // namespace qel
