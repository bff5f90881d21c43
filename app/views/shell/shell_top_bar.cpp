/*
 * Draws and runs the shell's top bar, plus the two small painted widgets it contains. The
 * constructor builds the controls once and mostly leaves their texts empty; refresh() then fills
 * them from a state snapshot, while setLayoutClass() decides by width which of them show. The two
 * may come in either order, because each stores the flag that the other needs for the user
 * details. Clicks and language picks leave as signals, and nothing here acts on them. The clock
 * runs on its own path: a single-shot timer calls tickClock(), which reads the supplied time
 * source, rewrites both times and arms the timer again while the bar is visible.
 */
#include "views/shell/shell_top_bar.h"
#include "widgets/text.h"

#include "localization/app_localizations.h"
#include "theme/app_theme.h"
#include "widgets/badge.h"
#include "widgets/brand_logo.h"
#include "widgets/buttons.h"
#include "widgets/elided_label.h"
#include "widgets/formatters.h"
#include "widgets/material_icon.h"
#include "widgets/rounded_panel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace qel {

namespace {

// The size hints and paintEvent() both use these numbers. If they disagreed, the text would be cut
// at the chip's natural width or leave a gap.
constexpr int kChipIconSize = 16;
constexpr int kChipPadding = 12;
constexpr int kChipGap = 6;
constexpr int kChipHeight = 32;

// isHidden() tells the widget's own state, even while the bar itself is not shown yet. isVisible()
// would be false for all controls at that time, so a request to hide one would be skipped and the
// control would appear together with the bar.
void setVisibleIfChanged(QWidget* widget, bool visible) {
    if (widget->isHidden() == visible)
        widget->setVisible(visible);
}

} // namespace

// ---- ShellChipButton ----------------------------------------------------------------------------

ShellChipButton::ShellChipButton(QString icon, QWidget* parent)
    : QAbstractButton(parent), _icon(std::move(icon)) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover); // repaint on entering and leaving
    // Maximum lets the row squeeze the chip below its sizeHint() but never stretch it beyond, so
    // spare width goes to the flexible gap.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setFont(pixelFont(font(), 13, true));
}

// Runs at each refresh, mostly with the same label; the early return spares the row a new layout.
void ShellChipButton::setLabel(const QString& label) {
    if (label == text())
        return;
    setText(label);
    setAccessibleName(label);
    updateGeometry();
}

// Natural width: two paddings, icon and gap make 2 * 12 + 16 + 6 = 46 pixels, and the text's width
// comes on top.
QSize ShellChipButton::sizeHint() const {
    return {2 * kChipPadding + kChipIconSize + kChipGap + fontMetrics().horizontalAdvance(text()),
            kChipHeight};
}

// The floor is measured on a fixed sample, not on the label: room for a three-letter code and the
// ellipsis. As refresh() puts the code before the city, a squeezed chip loses the city first.
QSize ShellChipButton::minimumSizeHint() const {
    return {2 * kChipPadding + kChipIconSize + kChipGap +
                fontMetrics().horizontalAdvance(QStringLiteral("DXB…")),
            kChipHeight};
}

void ShellChipButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A one-pixel pen is centred on its path, so the half-pixel inset puts the border on whole
    // pixels and keeps it inside the widget. At 32 high the box runs from 0.5 to 31.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Pressed wins over hovered, since the pointer is normally over the chip during a press.
    const QColor fill = isDown()       ? rgba(AppTheme::kCardBorder)
                        : underMouse() ? AppTheme::withOpacity(rgba(AppTheme::kPrimary), 0.08)
                                       : rgba(AppTheme::kFieldFill);
    painter.setPen(QPen(rgba(AppTheme::kCardBorder), 1));
    painter.setBrush(fill);
    // A radius of half the height gives fully round ends, 15.5 for the 31-pixel box.
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);

    const QRect inner = rect().adjusted(kChipPadding, 0, -kChipPadding, 0);
    // alignedRect() resolves leading and trailing by the layout direction, so the icon and the
    // text swap sides when the application runs right to left.
    const QRect iconRect = QStyle::alignedRect(layoutDirection(), Qt::AlignLeading | Qt::AlignVCenter,
                                               QSize(kChipIconSize, kChipIconSize), inner);
    paintMaterialIcon(painter, iconRect, _icon, kChipIconSize, rgba(AppTheme::kPrimary));
    // What is left beside icon and gap: a chip 120 wide has 96 inside its padding and 96 - 16 - 6
    // = 74 for the text. qMax keeps the width from going negative when the chip is very small.
    const QRect textRect =
        QStyle::alignedRect(layoutDirection(), Qt::AlignTrailing | Qt::AlignVCenter,
                            QSize(qMax(0, inner.width() - kChipIconSize - kChipGap), inner.height()), inner);
    painter.setPen(rgba(AppTheme::kText));
    painter.setFont(font());
    painter.drawText(textRect, Qt::AlignCenter,
                     fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
}

// ---- AvatarCircle -------------------------------------------------------------------------------

AvatarCircle::AvatarCircle(int diameter, QWidget* parent) : QWidget(parent) {
    setFixedSize(diameter, diameter);
}

void AvatarCircle::setLetter(const QString& letter) {
    if (letter == _letter)
        return;
    _letter = letter;
    update();
}

void AvatarCircle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(rgba(AppTheme::kPrimary));
    painter.drawEllipse(QRectF(rect()));
    painter.setPen(Qt::white);
    // The letter scales with the circle by integer arithmetic, 32 * 7 / 16 = 14 pixels, and never
    // drops below 10: a diameter of 20 would give 8.
    painter.setFont(pixelFont(font(), qMax(10, height() * 7 / 16), true));
    painter.drawText(rect(), Qt::AlignCenter, _letter);
}

// ---- ShellTopBar --------------------------------------------------------------------------------

ShellTopBar::ShellTopBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("shellTopBar"));
    setFixedHeight(kHeight);
    // The bar never holds the window wide: its controls drop out at the breakpoints, and
    // the user's name and the airport chip give way first.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    const QColor slate = rgba(AppTheme::kSlate);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 1); // the bottom pixel is the rule
    row->setSpacing(8);

    // 1. Navigation button: the drawer's menu button when narrow, the sidebar toggle otherwise.
    _drawerButton =
        makeIconButton(QStringLiteral("menu"), QStringLiteral("Open Operational Menu"), slate, this, 24);
    _drawerButton->setObjectName(QStringLiteral("drawerButton"));
    // Signal connected to signal: the bar only reports the click, and the receiver decides what
    // opens.
    connect(_drawerButton, &QToolButton::clicked, this, &ShellTopBar::drawerRequested);
    row->addWidget(_drawerButton);
    _sidebarToggle = makeIconButton(QStringLiteral("menu_open"), QStringLiteral("Hide Navigation Sidebar"),
                                    slate, this, 24);
    _sidebarToggle->setObjectName(QStringLiteral("sidebarToggle"));
    connect(_sidebarToggle, &QToolButton::clicked, this, &ShellTopBar::sidebarToggleRequested);
    row->addWidget(_sidebarToggle);

    // 2. Brand.
    auto* brand = new QHBoxLayout;
    brand->setSpacing(10);
    brand->addWidget(new BrandLogo(36, this));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addStretch();
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    // Empty until refresh() supplies the text in the display language, like the subtitle and the
    // clock labels below.
    _title = makePlainLabel(QString(), 16, true, AppTheme::kText, this);
    _title->setObjectName(QStringLiteral("shellTitle"));
    titleRow->addWidget(_title);
    BadgeSpec pro;
    pro.text = QStringLiteral("PRO");
    pro.color = rgba(AppTheme::kPrimary);
    pro.style = BadgeStyle::Filled;
    pro.pixelSize = 9;
    _proBadge = new Badge(pro, this);
    _proBadge->setObjectName(QStringLiteral("proBadge"));
    _proBadge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    titleRow->addWidget(_proBadge);
    titleRow->addStretch();
    titles->addLayout(titleRow);
    _subtitle = makePlainLabel(QString(), 11, false, AppTheme::kSlate, this);
    _subtitle->setObjectName(QStringLiteral("shellSubtitle"));
    titles->addWidget(_subtitle);
    titles->addStretch();
    brand->addLayout(titles);
    row->addLayout(brand);

    // 3. Airport chip.
    _airportChip = new ShellChipButton(QStringLiteral("location_on"), this);
    _airportChip->setObjectName(QStringLiteral("airportChip"));
    connect(_airportChip, &ShellChipButton::clicked, this, &ShellTopBar::airportChipClicked);
    row->addWidget(_airportChip);

    // 4. The flexible gap.
    row->addStretch(1);

    // 5. Clock and mode badge.
    _clockBox = new QWidget(this);
    _clockBox->setObjectName(QStringLiteral("clockBox"));
    auto* clock = new QHBoxLayout(_clockBox);
    clock->setContentsMargins(0, 0, 0, 0);
    clock->setSpacing(6);
    clock->addWidget(new IconLabel(QStringLiteral("schedule"), 16, slate, _clockBox));
    _localClock = makePlainLabel(QString(), 13, true, AppTheme::kText, _clockBox);
    _localClock->setObjectName(QStringLiteral("localClock"));
    clock->addWidget(_localClock);
    _clockSeparator = makePlainLabel(QStringLiteral("\u2022"), 12, false, AppTheme::kSlate, _clockBox);
    _clockSeparator->setObjectName(QStringLiteral("clockSeparator"));
    clock->addWidget(_clockSeparator);
    _utcClock = makePlainLabel(QString(), 12, false, AppTheme::kSlate, _clockBox);
    _utcClock->setObjectName(QStringLiteral("utcClock"));
    clock->addWidget(_utcClock);
    row->addWidget(_clockBox);
    _clockTimer = new QTimer(this);
    _clockTimer->setObjectName(QStringLiteral("clockTimer"));
    // Each tick aims anew at the next second. A repeating timer would keep the phase of its start
    // and drift away from the second's edge.
    _clockTimer->setSingleShot(true);
    // Qt's default coarse timer may be off by about 5%, some 50 ms on a one-second wait. Firing
    // that early would show the old second again.
    _clockTimer->setTimerType(Qt::PreciseTimer);
    connect(_clockTimer, &QTimer::timeout, this, &ShellTopBar::tickClock);
    // Only the look is fixed here; refresh() sets the text and colour by mode.
    BadgeSpec mode;
    mode.dot = true;
    mode.style = BadgeStyle::TintedOutlined;
    mode.pixelSize = 10;
    _modeBadge = new Badge(mode, this);
    _modeBadge->setObjectName(QStringLiteral("modeBadge"));
    _modeBadge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); // the chip and the name give way first
    row->addWidget(_modeBadge);

    // 6. Language picker: the supported languages by their own names, no underline.
    _languagePicker = new QComboBox(this);
    _languagePicker->setObjectName(QStringLiteral("languagePicker"));
    _languagePicker->setAccessibleName(QStringLiteral("Display language"));
    // The code travels as item data. Both the pick handler below and the findData() call in
    // refresh() depend on it, so the shown names can change freely.
    for (const AppLanguage& language : AppLocalizations::supportedLanguages())
        _languagePicker->addItem(language.nativeName, language.code);
    _languagePicker->setCursor(Qt::PointingHandCursor);
    _languagePicker->setProperty("flat", true); // borderless, from the theme's style sheet
    // activated comes only from the user's own choice, not from setCurrentIndex(), so refresh()
    // cannot trigger a language change.
    connect(_languagePicker, &QComboBox::activated, this, [this](int index) {
        const QString code = _languagePicker->itemData(index).toString();
        if (!code.isEmpty())
            emit languagePicked(code);
    });
    row->addWidget(_languagePicker);

    // 7. User area: the demo's way out, or the signed-in user with the sign-out button.
    _exitDemo = makeButton(QStringLiteral("Exit Demo / Sign In"), ButtonVariant::Filled, ButtonTone::Primary,
                           QStringLiteral("login"), this);
    _exitDemo->setObjectName(QStringLiteral("exitDemoButton"));
    connect(_exitDemo, &QPushButton::clicked, this, &ShellTopBar::exitDemoRequested);
    row->addWidget(_exitDemo);

    _userChip = new RoundedPanel(rgba(AppTheme::kFieldFill), rgba(AppTheme::kCardBorder), 22, this);
    _userChip->setObjectName(QStringLiteral("userChip"));
    // Preferred allows the chip to shrink, which is how a long user name gives way in a tight row.
    _userChip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* chip = new QHBoxLayout(_userChip);
    chip->setContentsMargins(5, 4, 12, 4);
    chip->setSpacing(8);
    _avatar = new AvatarCircle(32, _userChip);
    _avatar->setObjectName(QStringLiteral("userAvatar"));
    chip->addWidget(_avatar);
    _userDetails = new QWidget(_userChip);
    _userDetails->setObjectName(QStringLiteral("userDetails"));
    auto* details = new QVBoxLayout(_userDetails);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(2);
    _userName = new ElidedLabel({}, _userDetails);
    _userName->setObjectName(QStringLiteral("userName"));
    _userName->setFont(pixelFont(_userName->font(), 13, true));
    _userName->setMaximumWidth(240);
    QPalette namePalette = _userName->palette();
    namePalette.setColor(QPalette::WindowText, rgba(AppTheme::kText));
    _userName->setPalette(namePalette);
    details->addWidget(_userName);
    BadgeSpec role;
    role.color = rgba(AppTheme::kGreen);
    role.style = BadgeStyle::Tinted;
    role.pixelSize = 9;
    _roleBadge = new Badge(role, _userDetails);
    _roleBadge->setObjectName(QStringLiteral("roleBadge"));
    details->addWidget(_roleBadge, 0, Qt::AlignLeading); // aligned, so its fixed width does not cap the name
    chip->addWidget(_userDetails);
    row->addWidget(_userChip);
    _signOut = makeIconButton(QStringLiteral("logout"), QStringLiteral("Sign Out Session"), slate, this, 22);
    _signOut->setObjectName(QStringLiteral("signOutButton"));
    connect(_signOut, &QToolButton::clicked, this, &ShellTopBar::signOutRequested);
    row->addWidget(_signOut);

    // Sets the starting visibility for a wide window. The choice between the demo exit and the
    // signed-in controls is made only in refresh(), so that must run before the user area is
    // right.
    setLayoutClass(false, false, false);
}

QString ShellTopBar::avatarLetter(const QString& fullName) {
    if (fullName.isEmpty())
        return QStringLiteral("U");
    // The first character, whole even when it takes two UTF-16 units.
    const qsizetype length = fullName.at(0).isHighSurrogate() && fullName.size() > 1 ? 2 : 1;
    // A lone high surrogate counts as one unit, so the cut never runs past the end of the name.
    return fullName.left(length).toUpper();
}

void ShellTopBar::refresh(const TopBarState& state) {
    _title->setText(AppLocalizations::t(QStringLiteral("app_title"), state.languageCode));
    _subtitle->setText(AppLocalizations::t(QStringLiteral("app_subtitle"), state.languageCode));
    _airportChip->setLabel(state.iataCode + QStringLiteral(" • ") + state.city);

    // Shows the snapshot's time at once, without emitting clockTicked or touching the timer.
    showTime(state.now);
    _modeBadge->setText(state.simulationActive ? QStringLiteral("SIM LIVE") : QStringLiteral("CLOUD API"));
    _modeBadge->setColor(rgba(state.simulationActive ? AppTheme::kGreen : AppTheme::kBlue));

    // findData() gives -1 for an unknown code, which leaves the picker with no selection.
    const int current = _languagePicker->findData(state.languageCode);
    if (current != _languagePicker->currentIndex()) {
        // Keeps currentIndexChanged from reaching listeners, for whom a refresh would look like a
        // change made in the picker.
        const QSignalBlocker blocker(_languagePicker);
        _languagePicker->setCurrentIndex(current);
    }

    // Stored before the visibility calls below, and kept for later setLayoutClass() calls.
    _hasUser = state.hasUser;
    // Without a user the old name and role stay in their widgets, which are hidden further down.
    if (_hasUser) {
        _avatar->setLetter(avatarLetter(state.fullName));
        _userName->setText(state.fullName);
        _roleBadge->setText(state.role);
    }
    setVisibleIfChanged(_exitDemo, !_hasUser);
    setVisibleIfChanged(_userChip, _hasUser);
    setVisibleIfChanged(_signOut, _hasUser);
    // Needs both conditions, exactly as in setLayoutClass(). If the two places differed, the
    // details would appear or vanish depending on which ran last.
    setVisibleIfChanged(_userDetails, _hasUser && !_compact);
}

// narrow swaps the navigation button and drops the clock and mode badge; compact shrinks the brand
// and drops the subtitle, airport chip and user details. The flags are independent, and neither is
// derived from the other.
void ShellTopBar::setLayoutClass(bool narrow, bool compact, bool sidebarHidden) {
    _narrow = narrow;
    _compact = compact;
    _sidebarHidden = sidebarHidden;

    setVisibleIfChanged(_drawerButton, narrow);
    setVisibleIfChanged(_sidebarToggle, !narrow);
    const QString toggleIcon = sidebarHidden ? QStringLiteral("menu") : QStringLiteral("menu_open");
    const QString toggleTip =
        sidebarHidden ? QStringLiteral("Show Navigation Sidebar") : QStringLiteral("Hide Navigation Sidebar");
    // The tooltip doubles as the record of which icon is set, so both must change together. The
    // comparison avoids rendering the icon again on each call.
    if (_sidebarToggle->toolTip() != toggleTip) {
        _sidebarToggle->setToolTip(toggleTip);
        _sidebarToggle->setIcon(materialIcon(toggleIcon, rgba(AppTheme::kSlate)));
    }

    const int titleSize = compact ? 14 : 16;
    if (_title->font().pixelSize() != titleSize)
        _title->setFont(pixelFont(_title->font(), titleSize, true));
    setVisibleIfChanged(_subtitle, !compact);
    setVisibleIfChanged(_airportChip, !compact);
    setVisibleIfChanged(_clockBox, !narrow);
    setVisibleIfChanged(_modeBadge, !narrow);
    setVisibleIfChanged(_userDetails, _hasUser && !compact);
}

// Both texts come from one moment, so they cannot disagree about the second.
void ShellTopBar::showTime(const QDateTime& now) {
    _localClock->setText(QStringLiteral("LOC ") + formatTimeWithSeconds(now));
    _utcClock->setText(QStringLiteral("UTC ") + formatTimeUtc(now));
}

// On a hidden bar the source is only stored; showEvent() makes the first tick.
void ShellTopBar::setClock(std::function<QDateTime()> clock) {
    _clock = std::move(clock);
    if (isVisible())
        tickClock();
}

// Without a source nothing is shown, emitted or scheduled, and the times change only through
// refresh(). On a hidden bar a direct call still updates and emits once, but arms no timer.
void ShellTopBar::tickClock() {
    if (!_clock)
        return;
    const QDateTime now = _clock();
    showTime(now);
    emit clockTicked(now);
    // Checked after the signal, so if a listener hides the bar the timer stays off.
    if (isVisible())
        scheduleClockTick(now);
}

// The next tick comes just after the next whole second, so the seconds change in step with
// the clock and none is skipped or shown twice.
void ShellTopBar::scheduleClockTick(const QDateTime& now) {
    // An invalid time would report -1 milliseconds; 0 gives a plain wait of about a second
    // instead.
    const int msec = now.isValid() ? now.time().msec() : 0;
    // At 12:00:07.300 the wait is 1000 - 300 + 5 = 705 ms, which lands at 12:00:08.005. The extra
    // 5 ms keep the tick past the edge. Starting a timer that is already running restarts it, so
    // additional ticks never leave two pending.
    _clockTimer->start(1000 - msec + 5);
}

// The texts may be stale after a time hidden; this tick corrects them and starts the timer chain
// again.
void ShellTopBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    tickClock();
}

void ShellTopBar::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    _clockTimer->stop();
}

void ShellTopBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // Covers the one pixel row that the layout's bottom margin keeps free of controls, y = 63 at
    // the fixed height of 64.
    painter.fillRect(QRect(0, height() - 1, width(), 1), rgba(AppTheme::kDivider));
}

} // namespace qel
