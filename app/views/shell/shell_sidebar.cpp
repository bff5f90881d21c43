/*
 * Builds the navigation column from a constant table of ten entries and keeps it in step with a
 * SidebarState. The constructor stacks a header for the chosen form, three sections of entries and
 * the hub box inside a vertical scroll area. After that, refresh() changes texts, visibility and
 * selection in place, and showTime() alone updates the drawer's clock. Each entry caches its
 * laid-out label lines, which painting then reads. Clicks leave as entrySelected() or
 * hideRequested(); the sidebar itself changes neither the selection nor its own visibility.
 */
#include "views/shell/shell_sidebar.h"

#include "localization/app_localizations.h"
#include "theme/app_theme.h"
#include "widgets/brand_logo.h"
#include "widgets/elided_label.h"
#include "widgets/formatters.h"
#include "widgets/material_icon.h"
#include "widgets/reading_direction.h"
#include "widgets/rounded_panel.h"
#include "widgets/text.h"
#include "widgets/wrap_label.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace qel {

namespace {

// An entry needs either a key or a fixed label. navLabel() tests the key first, so a fixed label
// beside a key would not be used.
struct NavEntry {
    const char* icon;
    const char* key;   // translation key, or nullptr for a fixed English label
    const char* fixed; // the fixed label when there is no key
};

// Index order; the icon is drawn outlined when the entry is not selected.
constexpr std::array<NavEntry, 10> kNavEntries{{
    {"dashboard", "nav_aocc", nullptr},
    {"flight_takeoff", "nav_aodb", nullptr},
    {"domain", "nav_rms", nullptr},
    {"tv", "nav_fids", nullptr},
    {"sync", "nav_acdm", nullptr},
    {"receipt_long", "nav_billing", nullptr},
    {"luggage", nullptr, "BRS Baggage 753"},
    {"flight", nullptr, "FBO VIP Terminal"},
    {"local_shipping", nullptr, "Ramp GSE Fleet"},
    {"settings", "nav_settings", nullptr},
}};

// An entry is a 44-pixel row inset by kColumnMargin at the sides and 2 pixels above and
// below; the inset is part of the entry, so a hidden entry leaves no gap at all.
constexpr int kItemHeight = 48;
constexpr int kItemInsetY = 2;
constexpr int kItemIconSize = 20;
constexpr int kItemPadding = 14;
constexpr int kItemGap = 12;
constexpr int kColumnMargin = 12;

// Works on a copy of the palette and changes only the text colour, so the caller has to set the
// result on the label again.
QPalette textPalette(QPalette palette, QRgb color) {
    palette.setColor(QPalette::WindowText, rgba(color));
    return palette;
}

} // namespace

// An index outside the table gives an empty string. The check comes before the cast, because a
// negative index would turn into a huge unsigned one.
QString navLabel(int index, const QString& languageCode) {
    if (index < 0 || index >= static_cast<int>(kNavEntries.size()))
        return {};
    const NavEntry& entry = kNavEntries.at(static_cast<std::size_t>(index));
    // The fixed labels ignore languageCode and read the same in every language.
    return entry.key ? AppLocalizations::t(QLatin1String(entry.key), languageCode)
                     : QLatin1String(entry.fixed);
}

// ---- ShellNavItem -----------------------------------------------------------------------------

ShellNavItem::ShellNavItem(int index, QString icon, QWidget* parent)
    : QAbstractButton(parent), _index(index), _icon(std::move(icon)) {
    // The index makes the name unique within a sidebar, for example "navItem3".
    setObjectName(QStringLiteral("navItem%1").arg(index));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The Tab key reaches an entry but a click does not focus it, so the focus fill drawn in
    // paintEvent() does not linger after a mouse click.
    setFocusPolicy(Qt::TabFocus);
}

// The early return keeps a refresh with an unchanged selection from laying out and repainting the
// entry.
void ShellNavItem::setSelected(bool selected) {
    if (selected == _selected)
        return;
    _selected = selected;
    layOutLabel(); // the selected label is bold, hence wider
    update();
}

void ShellNavItem::setLabel(const QString& label) {
    if (label == text())
        return;
    setText(label);
    setAccessibleName(label);
    layOutLabel();
}

// Tries one line first, then lets QTextLayout find the break for a first line and treats
// everything after it as the second. The result holds one or two strings. With a width of 166, a
// label 150 pixels wide comes back unchanged; one of 230 pixels is split, and its second line is
// cut only if the rest is itself wider than 166.
QStringList ShellNavItem::labelLines(const QString& label, const QFont& font, int width) {
    const QFontMetrics metrics(font);
    // Before the entry has a usable width the whole label is returned; resizeEvent() computes the
    // lines again once there is one.
    if (width <= 0 || metrics.horizontalAdvance(label) <= width)
        return {label};
    // A hyphen inside a word ("A-CDM") is no place to break: it becomes a non-breaking one.
    QString text = label;
    // Starts at 1 and stops before the last character, so both neighbours exist. In "A-CDM" the
    // hyphen at 1 stands between A and C and is replaced, while one with spaces around it stays a
    // possible break. The replacement is one character for one, so the text keeps its length.
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('-') && text.at(i - 1).isLetterOrNumber() &&
            text.at(i + 1).isLetterOrNumber())
            text[i] = QChar(0x2011);
    }
    QTextLayout layout(text, font);
    QTextOption option;
    // Breaks between words where possible, but also inside a word that is wider than the line by
    // itself, which would otherwise run out of the row.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    // Only this one line is created. Its textLength() is the position in the text where the
    // remainder begins.
    QTextLine first = layout.createLine();
    first.setLineWidth(width);
    layout.endLayout();
    // Trimming drops the space at the break, which would otherwise shift the text when it is
    // aligned or measured.
    const QString head = text.left(first.textLength()).trimmed();
    const QString tail = text.mid(first.textLength()).trimmed();
    if (metrics.horizontalAdvance(tail) <= width)
        return {head, tail};
    // Too long for two lines: cut the second in its middle, so the label's end stays.
    return {head, metrics.elidedText(tail, Qt::ElideMiddle, width)};
}

// The area left for the label beside the icon, on the side away from it in either layout
// direction. For an entry 250 wide and 48 high the row is 226 by 44, the padding leaves 198, and
// taking off the icon (20) and the gap (12) leaves 166. A very narrow entry gives a width of 0,
// not a negative one.
QRect ShellNavItem::textRect() const {
    const QRect row = rect().adjusted(kColumnMargin, kItemInsetY, -kColumnMargin, -kItemInsetY);
    const QRect inner = row.adjusted(kItemPadding, 0, -kItemPadding, 0);
    return QStyle::alignedRect(layoutDirection(), Qt::AlignTrailing | Qt::AlignVCenter,
                               QSize(qMax(0, inner.width() - kItemIconSize - kItemGap), inner.height()),
                               inner);
}

// Used both for measuring in layOutLabel() and for drawing in paintEvent(). The two must agree, or
// lines that were measured to fit would overflow.
QFont ShellNavItem::labelFont() const {
    return pixelFont(font(), 14, _selected);
}

// Refreshes the cached _lines. It must run after each change of text, font, width or selection,
// because paintEvent() draws the cache without checking it.
void ShellNavItem::layOutLabel() {
    _lines = labelLines(text(), labelFont(), textRect().width());
    // The tip is empty only when the single line equals the full text; a label split over two
    // lines gets one even if nothing was cut.
    const QString tip = _lines.size() == 1 && _lines.first() == text() ? QString() : text();
    if (tip != toolTip())
        setToolTip(tip);
}

void ShellNavItem::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    layOutLabel();
}

void ShellNavItem::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    // A new font changes the text widths without necessarily resizing the entry, so resizeEvent()
    // alone would leave stale lines.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange)
        layOutLabel();
}

// Measured in bold whatever the state, so selecting an entry does not change its preferred width.
// The fixed part is 2 * (12 + 14) + 20 + 12 = 84 pixels, plus the label.
QSize ShellNavItem::sizeHint() const {
    const QFontMetrics metrics(pixelFont(font(), 14, true));
    return {2 * (kColumnMargin + kItemPadding) + kItemIconSize + kItemGap + metrics.horizontalAdvance(text()),
            kItemHeight};
}

// Leaves the label out: 2 * (12 + 14) + 20 = 72 pixels. A long translation therefore cannot force
// the column wider than the sidebar; it wraps or is cut instead.
QSize ShellNavItem::minimumSizeHint() const {
    return {2 * (kColumnMargin + kItemPadding) + kItemIconSize, kItemHeight};
}

// The outer margins belong to the widget but not to the visible row, so a press 5 pixels from the
// side does nothing.
bool ShellNavItem::hitButton(const QPoint& position) const {
    return rect().adjusted(kColumnMargin, kItemInsetY, -kColumnMargin, -kItemInsetY).contains(position);
}

void ShellNavItem::enterEvent(QEnterEvent* event) {
    _hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ShellNavItem::leaveEvent(QEvent* event) {
    _hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ShellNavItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = rgba(AppTheme::kPrimary);
    const QRect row = rect().adjusted(kColumnMargin, kItemInsetY, -kColumnMargin, -kItemInsetY);
    // Moved in by half a pixel so that the one-pixel border covers whole pixels and stays sharp
    // under antialiasing.
    const QRectF box = QRectF(row).adjusted(0.5, 0.5, -0.5, -0.5);
    // Selection takes precedence: a selected entry looks the same whether or not it is hovered or
    // focused.
    if (_selected) {
        painter.setPen(QPen(AppTheme::withOpacity(primary, AppTheme::kTintBorderOpacity), 1));
        painter.setBrush(AppTheme::withOpacity(primary, AppTheme::kTintOpacity));
        painter.drawRoundedRect(box, 10, 10);
    } else if (_hovered || hasFocus()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::withOpacity(rgba(AppTheme::kSlate), 0.06));
        painter.drawRoundedRect(box, 10, 10);
    }

    const QRect inner = row.adjusted(kItemPadding, 0, -kItemPadding, 0);
    const QRect iconRect = QStyle::alignedRect(layoutDirection(), Qt::AlignLeading | Qt::AlignVCenter,
                                               QSize(kItemIconSize, kItemIconSize), inner);
    paintMaterialIcon(painter, iconRect, _icon, kItemIconSize, _selected ? primary : rgba(AppTheme::kSlate),
                      _selected ? IconStyle::Filled : IconStyle::Outlined);

    const QFont font = labelFont();
    painter.setFont(font);
    painter.setPen(_selected ? rgba(AppTheme::kText) : rgba(AppTheme::kSlate));
    // Resolved against this widget's own direction, so each line starts next to the icon in
    // right-to-left layouts too.
    const int alignment = static_cast<int>(QStyle::visualAlignment(layoutDirection(), Qt::AlignLeading)) |
                          Qt::AlignVCenter | Qt::TextSingleLine;
    const QRect area = textRect();
    const int lineHeight = QFontMetrics(font).lineSpacing();
    // Centres the block of lines in the row. With an area from y = 2, 44 high, and a line spacing
    // of 17, one line starts at 2 + 27 / 2 = 15 and two lines start at 2 + 10 / 2 = 7.
    int y = area.top() + (area.height() - lineHeight * static_cast<int>(_lines.size())) / 2;
    for (const QString& line : std::as_const(_lines)) {
        painter.drawText(QRect(area.left(), y, area.width(), lineHeight), alignment, line);
        y += lineHeight;
    }
}

// ---- ShellSidebar -------------------------------------------------------------------------------

ShellSidebar::ShellSidebar(Form form, QWidget* parent) : QWidget(parent), _form(form) {
    setObjectName(form == Form::Desktop ? QStringLiteral("desktopSidebar") : QStringLiteral("drawerSidebar"));
    setFixedWidth(form == Form::Desktop ? kDesktopWidth : kDrawerWidth);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, which gives the entries their width for wrapping.
    // With the horizontal bar switched off, anything wider would be out of reach.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setProperty("page", true);
    // Transparent all the way down, so the sidebar's own white and its trailing rule show.
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("sidebarContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(0);

    if (form == Form::Drawer)
        _buildDrawerHeader(column);
    else
        _buildDesktopHeader(column);

    _items.reserve(static_cast<qsizetype>(kNavEntries.size()));
    // The sections must be added in index order without gaps (0 to 5, 6 to 8, 9), because
    // navItem() uses the screen index as a position in _items.
    _addSection(column, QStringLiteral("CORE QEL MODULES"), 0, 5);
    column->addSpacing(8);
    column->addWidget(makeDivider(content));
    _addSection(column, QStringLiteral("ENTERPRISE SUITES"), 6, 8);
    column->addSpacing(8);
    column->addWidget(makeDivider(content));
    _addSection(column, QStringLiteral("INFRASTRUCTURE"), 9, 9);
    column->addSpacing(16);
    _buildHubBox(column);
    column->addStretch();

    // Done last, since Qt expects the content's layout to be in place before setWidget(), which
    // also takes ownership of the widget.
    scroll->setWidget(content);
    outer->addWidget(scroll);
}

void ShellSidebar::_buildDrawerHeader(QVBoxLayout* column) {
    // This parent is provisional: adding the header to the column moves it into the scrolled
    // content.
    auto* header = new QWidget(this);
    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(20, 24, 20, 16);
    layout->setSpacing(14);

    auto* brand = new QHBoxLayout;
    brand->setSpacing(12);
    brand->addWidget(new BrandLogo(40, header));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    // The brand texts wrap (at most two lines, then cut) instead of making the panel's
    // content wider than the panel: translations differ in length.
    _title = new WrapLabel({}, header);
    _title->setFont(pixelFont(_title->font(), 16, true));
    _title->setPalette(textPalette(_title->palette(), AppTheme::kText));
    _title->setMaximumLineCount(2);
    _title->setObjectName(QStringLiteral("drawerTitle"));
    _subtitle = new WrapLabel({}, header);
    _subtitle->setFont(pixelFont(_subtitle->font(), 12, false));
    _subtitle->setPalette(textPalette(_subtitle->palette(), AppTheme::kSlate));
    _subtitle->setMaximumLineCount(1);
    _subtitle->setObjectName(QStringLiteral("drawerSubtitle"));
    titles->addWidget(_title);
    titles->addWidget(_subtitle);
    titles->addStretch(1);
    // Together with the stretch at the end this centres the two texts vertically beside the logo.
    titles->insertStretch(0, 1);
    brand->addLayout(titles, 1);
    layout->addLayout(brand);

    auto* clockBox = new RoundedPanel(rgba(AppTheme::kFieldFill), rgba(AppTheme::kCardBorder), 10, header);
    clockBox->setObjectName(QStringLiteral("drawerClockBox"));
    auto* clockRow = new QHBoxLayout(clockBox);
    clockRow->setContentsMargins(12, 8, 12, 8);
    clockRow->setSpacing(8);
    clockRow->addWidget(new IconLabel(QStringLiteral("schedule"), 16, rgba(AppTheme::kPrimary), clockBox));
    // Both clock labels start empty and get their text from showTime().
    _localClock = makePlainLabel({}, 13, true, AppTheme::kText, clockBox);
    _localClock->setObjectName(QStringLiteral("drawerLocalClock"));
    _utcClock = makePlainLabel({}, 13, true, AppTheme::kSlate, clockBox);
    _utcClock->setObjectName(QStringLiteral("drawerUtcClock"));
    clockRow->addWidget(_localClock);
    clockRow->addStretch();
    clockRow->addWidget(_utcClock);
    layout->addWidget(clockBox);

    column->addWidget(header);
    column->addWidget(makeDivider(this));
    column->addSpacing(4);
}

// Creates the link but none of the brand or clock labels, so those pointers stay null in this
// form; refresh() and showTime() test the form before using them.
void ShellSidebar::_buildDesktopHeader(QVBoxLayout* column) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(20, 14, 10, 2);
    auto* caption = makeLabel(QStringLiteral("NAVIGATION MENU"), TextRole::Caption, this);
    caption->setObjectName(QStringLiteral("navigationMenuCaption"));
    row->addWidget(caption);
    row->addStretch();
    auto* link = new QToolButton(this);
    link->setObjectName(QStringLiteral("hideSidebarLink"));
    link->setText(QStringLiteral("Hide"));
    link->setIcon(materialIcon(QStringLiteral("keyboard_double_arrow_left"), rgba(AppTheme::kPrimary)));
    link->setIconSize(QSize(14, 14));
    link->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    link->setAutoRaise(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setFont(pixelFont(link->font(), 12, true));
    QPalette p = link->palette();
    p.setColor(QPalette::ButtonText, rgba(AppTheme::kPrimary));
    link->setPalette(p);
    // Only passes the request on; the owner decides whether the sidebar is hidden.
    connect(link, &QToolButton::clicked, this, &ShellSidebar::hideRequested);
    _hideLink = link;
    row->addWidget(link);
    column->addLayout(row);
}

// Adds a caption and the entries first to last, both included, so 9, 9 gives a single entry. The
// bounds must lie within kNavEntries, as at() throws beyond it.
void ShellSidebar::_addSection(QVBoxLayout* column, const QString& caption, int first, int last) {
    auto* label = makeLabel(caption, TextRole::Caption, this);
    QFont font = label->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    label->setFont(font);
    label->setContentsMargins(20, 14, 20, 6);
    alignToReadingDirection(label); // English captions stand at the start of a right-to-left sidebar too
    _captions.append(label);
    column->addWidget(label);
    for (int index = first; index <= last; ++index) {
        auto* item = new ShellNavItem(
            index, QLatin1String(kNavEntries.at(static_cast<std::size_t>(index)).icon), this);
        // The index is captured by value because the loop variable is gone by the time of a click.
        connect(item, &ShellNavItem::clicked, this, [this, index] { emit entrySelected(index); });
        column->addWidget(item);
        _items.append(item);
    }
}

void ShellSidebar::_buildHubBox(QVBoxLayout* column) {
    const QColor primary = rgba(AppTheme::kPrimary);
    auto* box = new RoundedPanel(AppTheme::withOpacity(primary, 0.06),
                                 AppTheme::withOpacity(primary, AppTheme::kTintBorderOpacity), 12, this);
    box->setObjectName(QStringLiteral("airportHubBox"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(4);
    auto* captionRow = new QHBoxLayout;
    captionRow->setSpacing(6);
    captionRow->addWidget(new IconLabel(QStringLiteral("flight_takeoff"), 16, primary, box));
    auto* caption = makePlainLabel(QStringLiteral("AIRPORT HUB"), 11, true, AppTheme::kPrimary, box);
    QFont font = caption->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    caption->setFont(font);
    captionRow->addWidget(caption);
    captionRow->addStretch();
    layout->addLayout(captionRow);
    _hubCodes = makePlainLabel({}, 14, true, AppTheme::kText, box);
    _hubCodes->setObjectName(QStringLiteral("airportHubCodes"));
    layout->addWidget(_hubCodes, 0, Qt::AlignLeading); // the layout mirrors it for right-to-left
    _hubName = new ElidedLabel({}, box);
    _hubName->setObjectName(QStringLiteral("airportHubName"));
    _hubName->setFont(pixelFont(_hubName->font(), 12, false));
    QPalette p = _hubName->palette();
    p.setColor(QPalette::WindowText, rgba(AppTheme::kSlate));
    _hubName->setPalette(p);
    layout->addWidget(_hubName);

    auto* holder = new QHBoxLayout;
    // The same side margin as the rows of the entries, so the box lines up with their fills: 226
    // pixels in a 250-pixel column.
    holder->setContentsMargins(kColumnMargin, 0, kColumnMargin, 0);
    holder->addWidget(box);
    column->addLayout(holder);
}

// Can be called as often as needed: the entries skip labels and selections that have not changed.
// The state is applied to hidden entries as well, so they are current when they reappear.
void ShellSidebar::refresh(const SidebarState& state) {
    for (ShellNavItem* item : std::as_const(_items)) {
        const int index = item->index();
        const bool accessible = state.accessible.at(static_cast<std::size_t>(index));
        // A hidden entry takes no space at all.
        if (item->isHidden() == accessible)
            item->setHidden(!accessible);
        item->setLabel(navLabel(index, state.languageCode));
        item->setSelected(index == state.selectedIndex);
    }
    if (_form == Form::Drawer) {
        // These labels exist only in the drawer form.
        _title->setText(AppLocalizations::t(QStringLiteral("app_title"), state.languageCode));
        _subtitle->setText(AppLocalizations::t(QStringLiteral("app_subtitle"), state.languageCode));
    }
    showTime(state.now);
    // Reads like "DXB / OMDB".
    _hubCodes->setText(state.iataCode + QStringLiteral(" / ") + state.icaoCode);
    _hubName->setText(state.airportName);
}

// Kept apart from refresh() so that a clock tick rewrites two labels and leaves the entries alone.
// The form test also guards the null clock pointers of the desktop form.
void ShellSidebar::showTime(const QDateTime& now) {
    if (_form != Form::Drawer)
        return;
    _localClock->setText(QStringLiteral("LOC ") + formatTimeWithSeconds(now));
    _utcClock->setText(QStringLiteral("UTC ") + formatTimeUtc(now));
}

void ShellSidebar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (_form == Form::Desktop) {
        // The thin rule on the trailing edge.
        const int x = layoutDirection() == Qt::RightToLeft ? 0 : width() - 1;
        // The trailing edge is x = 0 in a right-to-left layout and otherwise the last column, 249
        // for a width of 250.
        painter.fillRect(QRect(x, 0, 1, height()), rgba(AppTheme::kDivider));
    }
}

} // namespace qel
