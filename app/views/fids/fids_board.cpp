/*
 * Builds and updates a black flight board: a header with airport code, title, controls and clock,
 * a table of flights, and a notice line where the style asks for one. The constructor creates the
 * widgets with empty texts; rebuild() then hands flights, type and language to the model and
 * rewrites the header. Sizes follow the width: a resize or a change of headings leads to
 * fitColumns(), which derives a scale, has applySizes() pass it to rows, headings and delegate
 * when it changed, and then shares out the columns. Heading texts are measured through caches that
 * setSizes() clears.
 */
#include "views/fids/fids_board.h"

#include "localization/app_localizations.h"
#include "services/qel_engine.h"
#include "theme/app_theme.h"
#include "views/fids/fids_board_delegate.h"
#include "views/fids/fids_board_model.h"
#include "views/fids/fids_header.h"
#include "widgets/badge.h"
#include "widgets/elided_label.h"
#include "widgets/formatters.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>

#include <array>
#include <cmath>

namespace qel {

namespace {

// Gives "#rrggbb" for the style sheet; the alpha byte is dropped.
QString hex(QRgb color) {
    return QColor::fromRgba(color).name(QColor::HexRgb);
}

// Changes one role in a copy of the widget's palette and leaves the others alone. The board's
// style sheet sets no colour for labels, so the palette decides theirs.
void setTextColor(QWidget* widget, QRgb color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(color));
    widget->setPalette(palette);
}

// Sizes are in pixels, not points, so that fonts scale together with the row heights and column
// widths, which are pixels too.
QFont boardFont(int pixelSize, bool bold) {
    QFont font = AppTheme::defaultFont();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// The board's own look: black, with a dark heading row; the rest of the application is light.
// The headings paint themselves (FidsBoardHeadings), in the board's sizes at its width.
QString boardStyleSheet() {
    // The selectors depend on names set elsewhere in the code: the object names fidsBoard,
    // fidsCodeBox and fidsRows, and for buttons the dynamic properties fidsTab and fidsControl.
    // Renaming one without the other loses the look silently. The colours fill %1 to %6 in the
    // order of the arguments, and several are used more than once.
    return QStringLiteral(
               "QWidget#fidsBoard { background: %1; }\n"
               "QFrame#fidsCodeBox { background: %2; border: 2px solid %3; border-radius: 8px; }\n"
               "QTableView#fidsRows { background: %1; border: none; outline: none; }\n"
               "QTableView#fidsRows QHeaderView { background: %4; border: none; }\n"
               "QPushButton[fidsTab=\"true\"] { background: transparent; color: %5; border: 1px solid %3;"
               " border-radius: 6px; padding: 6px 14px; font-size: 13px; font-weight: 700; }\n"
               "QPushButton[fidsTab=\"true\"]:hover { background: %2; }\n"
               "QPushButton[fidsTab=\"true\"]:checked { background: %6; color: #000000;"
               " border: 1px solid %6; }\n"
               "QToolButton[fidsControl=\"true\"] { background: transparent; border: 1px solid %3;"
               " border-radius: 6px; padding: 4px; }\n"
               "QToolButton[fidsControl=\"true\"]:hover { background: %2; }\n")
        .arg(hex(fids::kBoardBackground), hex(fids::kRowOdd), hex(fids::kFrame),
             hex(fids::kHeadingBackground), hex(fids::kCaptionText), hex(fids::kAmber));
}

} // namespace

// ---- Code box -----------------------------------------------------------------------------------

FidsCodeBox::FidsCodeBox(int pixelSize, QRgb color, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("fidsCodeBox"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 6, 12, 6);
    _label = new ElidedLabel({}, this);
    _label->setFont(boardFont(pixelSize, true));
    _label->setAlignment(Qt::AlignCenter);
    setTextColor(_label, color);
    layout->addWidget(_label);
    // Room for a few capitals; a longer code is cut rather than widening the header.
    setMaximumWidth(pixelSize * 5);
    // At a pixel size of 40 the box is at most 200 pixels wide. The Maximum policy keeps the
    // layout from stretching it past its size hint, so spare width goes to the titles beside it.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QString FidsCodeBox::text() const {
    return _label->text();
}

void FidsCodeBox::setText(const QString& text) {
    _label->setText(text);
}

// ---- Headings -----------------------------------------------------------------------------------

FidsBoardHeadings::FidsBoardHeadings(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    // FidsBoardTable::fitColumns() alone decides the widths. A minimum of 1 lets it make narrow
    // columns, and stretching the last section would compete with the width it computes for the
    // status column.
    setSectionsClickable(false);
    setHighlightSections(false);
    setMinimumSectionSize(1);
    setStretchLastSection(false);
}

// The cached advances and fitted sizes were measured with the old font, so they must go when the
// font changes; otherwise headings would be drawn at sizes that no longer match their columns.
void FidsBoardHeadings::setSizes(const fids::FidsBoardSizes& sizes) {
    _font = boardFont(sizes.headingPixelSize, true);
    _padding = sizes.cellPadding;
    _advances.clear();
    _fittedSizes.clear();
    _neededWidths.clear();
    setFixedHeight(sizes.headingHeight);
    viewport()->update();
}

// Empty while the header has no model, which lets the measuring methods run before one is set.
QString FidsBoardHeadings::heading(int logicalIndex) const {
    return model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
}

// Goes through the same fitting as paintSection(), so it reports the font the heading is painted
// in.
QFont FidsBoardHeadings::headingFont(int logicalIndex) const {
    return fittedFont(heading(logicalIndex), textArea(logicalIndex).width());
}

// In viewport coordinates, with the padding taken off both sides: a section 100 wide with a
// padding of 8 leaves 84 for the text.
QRect FidsBoardHeadings::textArea(int logicalIndex) const {
    return QRect(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex), height())
        .adjusted(_padding, 0, -_padding, 0);
}

// The section width at which the heading fits in the given pixel size, padding included: a text 70
// wide with a padding of 8 needs 86. The size is raised to at least 1 because a font's pixel size
// must be positive.
int FidsBoardHeadings::neededWidth(int logicalIndex, int pixelSize) const {
    // Asked at every turn of the language rotation: each heading is measured once a size.
    const auto key = std::make_pair(heading(logicalIndex), qMax(1, pixelSize));
    auto needed = _neededWidths.constFind(key);
    if (needed == _neededWidths.constEnd()) {
        QFont font = _font;
        font.setPixelSize(key.second);
        needed = _neededWidths.insert(key, QFontMetrics(font).horizontalAdvance(key.first));
    }
    // The cached number is the bare text width; the padding is added on the way out.
    return *needed + 2 * _padding;
}

// Returns the row's font if the text fits in the room, otherwise the same font at a smaller pixel
// size. The full-size widths are cached by text, the reduced sizes by text and room, since the
// same heading needs another size in another width.
QFont FidsBoardHeadings::fittedFont(const QString& text, int room) const {
    // The rotation shows the same few headings again and again: each is measured once a size.
    auto advance = _advances.constFind(text);
    if (advance == _advances.constEnd())
        advance = _advances.insert(text, QFontMetrics(_font).horizontalAdvance(text));
    const int rowSize = _font.pixelSize();
    // A row size of 1 leaves nothing smaller to try, and the qBound() below would get an upper
    // limit of 0 under its lower limit of 1.
    if (*advance <= room || rowSize <= 1)
        return _font;
    QFont font = _font;
    const auto key = std::make_pair(text, room);
    auto fitted = _fittedSizes.constFind(key);
    if (fitted == _fittedSizes.constEnd()) {
        // A window dragged narrower meets a new room at every step: keep the last few only.
        if (_fittedSizes.size() >= 64)
            _fittedSizes.clear();
        // Straight to the size the text would fit at if it scaled linearly, then down until
        // it does: glyphs snap to whole pixels, so the first guess may still be too wide.
        int size = qBound(1, rowSize * qMax(0, room) / *advance, rowSize - 1);
        // With a row size of 20, a text 150 wide and room for 100, the first guess is 20 * 100 /
        // 150 = 13. If 13 still measures too wide, 12 is tried, and so on. Size 1 is accepted
        // without measuring, so the loop ends even when there is no room at all.
        for (; size > 1; --size) {
            font.setPixelSize(size);
            if (QFontMetrics(font).horizontalAdvance(text) <= room)
                break;
        }
        fitted = _fittedSizes.insert(key, size);
    }
    font.setPixelSize(*fitted);
    return font;
}

// Paints the whole section without the base class. The background is filled before the model is
// checked, so a header without a model is still dark.
void FidsBoardHeadings::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->fillRect(rect, QColor::fromRgba(fids::kHeadingBackground));
    if (!model())
        return;
    const QString text = heading(logicalIndex);
    const auto alignment =
        model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole).value<Qt::Alignment>();
    const QRect area = rect.adjusted(_padding, 0, -_padding, 0);
    const QFont font = fittedFont(text, area.width());
    const QFontMetrics metrics(font);
    // The same edge as the cells below, mirrored with them on a right-to-left board.
    const bool atRight = QStyle::visualAlignment(layoutDirection(), alignment) & Qt::AlignRight;
    // QRect::right() is the last pixel inside, hence the + 1: an area starting at 10 and 100 wide
    // has its edge at 110, so a text 60 wide starts at 50. An alignment that is not to the right,
    // a centred one included, starts at the left edge.
    const int x = atRight ? area.right() + 1 - metrics.horizontalAdvance(text) : area.left();
    // One baseline for the row, whatever each heading's size.
    const QFontMetrics row(_font);
    // Computed from the row's font and not the fitted one. In an area 30 high, a font 20 high with
    // an ascent of 16 gives 5 + 16 = 21, and a shrunken heading stands on that same line.
    const int baseline = area.top() + (area.height() - row.height()) / 2 + row.ascent();
    painter->save();
    // The direction comes from the heading's own text, not from the board: x is already the left
    // edge of where the text goes. save() and restore() keep this from reaching the next section.
    painter->setLayoutDirection(Qt::LayoutDirectionAuto);
    painter->setFont(font);
    painter->setPen(QColor::fromRgba(fids::kHeadingText));
    painter->drawText(QPoint(x, baseline), text);
    painter->restore();
}

// ---- Table --------------------------------------------------------------------------------------

namespace {
// The smallest heading size on a narrow board, in pixels.
constexpr int kSmallestHeadingPixels = 9;
} // namespace

// Starts at scale 1; fitColumns() replaces that once the table has a width and columns.
// applySizes() comes last because it writes to both the headings and the empty label.
FidsBoardTable::FidsBoardTable(const fids::FidsBoardStyle& style, QWidget* parent)
    : QTableView(parent), _style(style), _sizes(fids::FidsBoardSizes::of(style, 1)) {
    setObjectName(QStringLiteral("fidsRows"));
    setFrameShape(QFrame::NoFrame);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMinimumSize(0, 0);

    QHeaderView* rows = verticalHeader();
    rows->hide();
    // Row heights come from the default section size that applySizes() sets. The minimum of 1
    // keeps the style's own minimum from raising them, and the Fixed mode keeps them from being
    // changed by hand.
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);

    _headings = new FidsBoardHeadings(this);
    setHorizontalHeader(_headings);

    // A child of the viewport, so it covers the rows but not the headings. No layout holds it, so
    // the resize handlers set its geometry.
    _emptyLabel = new QLabel(style.emptyText, viewport());
    _emptyLabel->setObjectName(QStringLiteral("fidsEmptyLine"));
    _emptyLabel->setAlignment(Qt::AlignCenter);
    setTextColor(_emptyLabel, fids::kCaptionText);
    _emptyLabel->hide();
    applySizes(_sizes);
}

// Has to be called after the rows have changed, as rebuild() does; nothing here listens to the
// model. A style with an empty text shows no line at all.
void FidsBoardTable::updateEmptyLine() {
    const bool empty = !model() || model()->rowCount() == 0;
    _emptyLabel->setVisible(empty && !_style.emptyText.isEmpty());
}

void FidsBoardTable::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    fitColumns();
    _emptyLabel->setGeometry(viewport()->rect());
}

bool FidsBoardTable::viewportEvent(QEvent* event) {
    // The vertical scroll bar came or went (rows added or removed): the status column takes
    // the new rest.
    if (event->type() == QEvent::Resize) {
        // The viewport already has its new size when this event arrives, so the columns can be
        // fitted to it before the base class handles the event.
        fitColumns();
        _emptyLabel->setGeometry(viewport()->rect());
    }
    return QTableView::viewportEvent(event);
}

// Passes one set of sizes to the rows, the headings, the empty label and the delegate, so that
// they do not drift apart. During construction the board's delegate is not installed yet; the cast
// then gives null and that step is skipped.
void FidsBoardTable::applySizes(const fids::FidsBoardSizes& sizes) {
    _sizes = sizes;
    verticalHeader()->setDefaultSectionSize(sizes.rowHeight);
    _headings->setSizes(sizes);
    _emptyLabel->setFont(boardFont(sizes.cellPixelSize, true));
    if (auto* delegate = qobject_cast<FidsBoardDelegate*>(itemDelegate()))
        delegate->setSizes(sizes);
    viewport()->update();
}

// Works in this order: scale, basic widths, room for headings, then the rest to the status column.
// It returns early while the status column does not exist, which is the case before a model is
// set.
void FidsBoardTable::fitColumns() {
    if (_headings->count() <= FidsBoardModel::StatusColumn)
        return;
    // The scale follows the width the rows would have without a vertical scroll bar, and the
    // status column takes what the bar leaves: the rows' height follows the scale, so a scale
    // that followed the bar could make the bar come and go for ever.
    const int room = maximumViewportSize().width();
    const qreal scale = fids::FidsBoardSizes::scaleFor(_style, room);
    // Must come before the columns are measured, because neededWidth() uses the padding set here.
    // An unchanged scale is skipped, which also keeps the headings' cached measurements.
    if (scale != _sizes.scale)
        applySizes(fids::FidsBoardSizes::of(_style, scale));

    // Holds the columns before the status column, indexes 0 to StatusColumn - 1. The status column
    // has to stay last for this array and the loops below to cover the others.
    std::array<int, FidsBoardModel::StatusColumn> widths{};
    for (int column = 0; column < FidsBoardModel::StatusColumn; ++column)
        widths[column] = fids::FidsBoardSizes::columnWidth(_style, scale, column);
    // A heading shrinks to fit its column, but not below a size that can still be read from a
    // step back ("GEPÄCKBAND" on a 600-pixel board came down to 5 px): a column whose heading
    // needs more room at that size takes it from the route column, whose long names elide.
    const int readable = qMin(_sizes.headingPixelSize, kSmallestHeadingPixels);
    for (int column = 0; column < FidsBoardModel::StatusColumn; ++column) {
        if (column == FidsBoardModel::RouteColumn)
            continue;
        const int lacking = _headings->neededWidth(column, readable) - widths[column];
        const int spare =
            widths[FidsBoardModel::RouteColumn] - _headings->neededWidth(FidsBoardModel::RouteColumn, readable);
        // A column 60 wide whose heading needs 84 lacks 24. If the route column is 200 wide and
        // needs 90, it can spare 110, so the two become 84 and 176. With only 10 to spare, 10 are
        // moved, and a column that lacks nothing takes 0. The spare width is worked out anew for
        // each column, so earlier columns are served first.
        const int taken = qBound(0, lacking, qMax(0, spare));
        widths[column] += taken;
        widths[FidsBoardModel::RouteColumn] -= taken;
    }
    int fixed = 0;
    for (int column = 0; column < FidsBoardModel::StatusColumn; ++column) {
        if (_headings->sectionSize(column) != widths[column])
            _headings->resizeSection(column, widths[column]);
        fixed += widths[column];
    }
    // With 640 pixels fixed, a viewport of 800 leaves 160; a scroll bar 15 wide makes that 145 and
    // the other columns stay as they are. A viewport narrower than the fixed part gives 0, not a
    // negative width.
    const int status = qMax(0, viewport()->width() - fixed);
    if (_headings->sectionSize(FidsBoardModel::StatusColumn) != status)
        _headings->resizeSection(FidsBoardModel::StatusColumn, status);
}

// ---- Board --------------------------------------------------------------------------------------

FidsBoard::FidsBoard(const fids::FidsBoardStyle& style, QWidget* parent) : QWidget(parent), _style(style) {
    setObjectName(QStringLiteral("fidsBoard"));
    // A subclass of QWidget does not paint its style sheet background by itself; without this the
    // board's black would be missing.
    setAttribute(Qt::WA_StyledBackground);
    // Set on the board, the sheet also applies to the table, the header and controls added later,
    // since children inherit it.
    setStyleSheet(boardStyleSheet());

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(style.margin, style.margin, style.margin, style.margin);
    // Three quarters of the margin: a margin of 24 gives a spacing of 18.
    page->setSpacing(style.margin * 3 / 4);
    page->addWidget(buildHeader());

    _model = new FidsBoardModel(style, this);
    _delegate = new FidsBoardDelegate(style, AppTheme::defaultFont(), this);
    _table = new FidsBoardTable(style, this);
    _table->setAccessibleName(QStringLiteral("Flight information display"));
    _table->setModel(_model);
    // Another language's headings may need other room (see FidsBoardTable::fitColumns).
    connect(_model, &QAbstractItemModel::headerDataChanged, _table, &FidsBoardTable::fitColumns);
    _table->setItemDelegate(_delegate);
    page->addWidget(_table, 1);

    // Without a footer no notice label is created, and rebuild() tests for that before writing to
    // it.
    if (style.showFooter)
        page->addWidget(buildFooter());
}

// Creates three separate groups, brand, controls and clock, and hands them to FidsHeader, which
// places them. Their texts stay empty until rebuild().
QWidget* FidsBoard::buildHeader() {
    auto* brand = new QWidget;
    auto* brandRow = new QHBoxLayout(brand);
    brandRow->setContentsMargins(0, 0, 0, 0);
    // brandWidth() adds the same constant between the code box and the title, so the two must be
    // changed together.
    brandRow->setSpacing(FidsHeader::kSpacing);
    _iata = new FidsCodeBox(_style.iataPixelSize, fids::kAmber, brand);
    brandRow->addWidget(_iata, 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    _title = new ElidedLabel({}, brand);
    _title->setObjectName(QStringLiteral("fidsTitle"));
    _title->setFont(boardFont(_style.titlePixelSize, true));
    _subtitle = new ElidedLabel({}, brand);
    _subtitle->setObjectName(QStringLiteral("fidsSubtitle"));
    // In proportion to the title: 24 gives 13, 48 gives 26. The clock's caption is likewise two
    // fifths of the clock, so 30 gives 12.
    _subtitle->setFont(boardFont(_style.titlePixelSize * 13 / 24, false));
    setTextColor(_subtitle, fids::kCaptionText);
    titles->addWidget(_title);
    titles->addWidget(_subtitle);
    brandRow->addLayout(titles, 1);

    auto* controls = new QWidget;
    _controlsLayout = new QHBoxLayout(controls);
    _controlsLayout->setContentsMargins(0, 0, 0, 0);
    _controlsLayout->setSpacing(12);

    auto* clock = new QWidget;
    auto* clockLines = new QVBoxLayout(clock);
    clockLines->setContentsMargins(0, 0, 0, 0);
    clockLines->setSpacing(0);
    _clock = new QLabel(clock);
    _clock->setObjectName(QStringLiteral("fidsClock"));
    // In a monospaced font the digits have equal widths, so the time does not shift as the seconds
    // change.
    QFont clockFont = AppTheme::monospaceFont(_style.clockPixelSize);
    clockFont.setBold(true);
    _clock->setFont(clockFont);
    _clock->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTextColor(_clock, 0xFFFFFFFF);
    _clockCaption = new ElidedLabel({}, clock);
    _clockCaption->setObjectName(QStringLiteral("fidsClockCaption"));
    _clockCaption->setFont(boardFont(_style.clockPixelSize * 2 / 5, true));
    _clockCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTextColor(_clockCaption, fids::kCaptionText);
    clockLines->addWidget(_clock);
    clockLines->addWidget(_clockCaption);

    _header = new FidsHeader(brand, controls, clock, this);
    _header->setObjectName(QStringLiteral("fidsHeader"));
    return _header;
}

// Sets _notice as a side effect. The notice takes the width the badge leaves and is elided if it
// is longer.
QWidget* FidsBoard::buildFooter() {
    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("fidsFooter"));
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    BadgeSpec info;
    info.text = QStringLiteral("INFO");
    info.color = QColor::fromRgba(fids::kBlue);
    info.style = BadgeStyle::Filled;
    row->addWidget(new Badge(info, footer), 0, Qt::AlignVCenter);
    _notice = new ElidedLabel({}, footer);
    _notice->setObjectName(QStringLiteral("fidsNotice"));
    _notice->setFont(boardFont(12, false));
    setTextColor(_notice, fids::kCaptionText);
    row->addWidget(_notice, 1);
    return footer;
}

// Controls appear in the order of the calls, and the header's controls group becomes their parent.
void FidsBoard::addHeaderControl(QWidget* control) {
    _controlsLayout->addWidget(control, 0, Qt::AlignVCenter);
}

QString FidsBoard::type() const {
    return _model->type();
}

QString FidsBoard::languageCode() const {
    return _model->languageCode();
}

QLabel* FidsBoard::emptyLabel() const {
    return _table->emptyLabel();
}

// Brings the whole board up to date with the engine. The model gets the flights changed since
// _flightsMark, while the header texts and the clock are written at each call.
void FidsBoard::rebuild(const QelEngine& engine, const QString& type, const QString& languageCode) {
    // Has to be read before setBoard() hands the model the new type. A new type scrolls back to
    // the top; a new language or changed flights leave the scroll position alone.
    const bool typeChanged = type != _model->type();
    _model->setBoard(engine.flights, engine.changes().flights.since(_flightsMark, engine.flights), type,
                     languageCode);
    _flightsMark = engine.changes().flights.mark(engine.flights);
    if (typeChanged)
        _table->scrollToTop();
    _table->updateEmptyLine();

    const AirportProfile& airport = engine.airport;
    _iata->setText(airport.iataCode);
    applyTitle(type, languageCode);
    _subtitle->setText(airport.name + _style.subtitleSuffix);
    // Read once, so that the clock and the UTC time in its caption show the same moment.
    const QDateTime now = engine.now();
    _clock->setText(formatTimeWithSeconds(now));
    _clockCaption->setText(_style.clockCaption(formatTimeUtc(now), airport.city));
    if (_notice)
        _notice->setText(fids::passengerNotice(languageCode));
    // Comes after the airport code is set, because the width includes the code box's size hint.
    _header->setBrandWidth(brandWidth());
}

void FidsBoard::applyTitle(const QString& type, const QString& languageCode) {
    // Any type other than departure is titled as arrivals.
    const QString key = type == fids::kDeparture ? QStringLiteral("departures") : QStringLiteral("arrivals");
    // Spacing would tear Arabic's joined letters apart.
    const qreal spacing = languageCode == QLatin1String("ar") ? 0 : _style.titleLetterSpacing;
    // The spacing type is compared too: a font that was never spaced reports 0 as a percentage, so
    // the number alone could match by accident. Unchanged spacing skips setFont() and the layout
    // work it causes.
    if (_title->font().letterSpacing() != spacing ||
        _title->font().letterSpacingType() != QFont::AbsoluteSpacing) {
        QFont font = _title->font();
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
        _title->setFont(font);
    }
    setTextColor(_title, _style.titleColor(type));
    _title->setText(AppLocalizations::t(key, languageCode).toUpper());
}

// The room for the code box and the widest title over both board types and the rotation's
// languages, so the header keeps its shape when the language turns.
int FidsBoard::brandWidth() const {
    // A negative value means not measured yet. The measuring is done once, as the title's size is
    // set once in buildHeader() and the spacing comes from the style. It uses the spacing and
    // capitals of applyTitle(); a change there has to be made here too.
    if (_brandWidth < 0) {
        qreal widest = 0;
        for (const QString& code : fids::rotationLanguages()) {
            QFont font = _title->font();
            font.setLetterSpacing(QFont::AbsoluteSpacing,
                                  code == QLatin1String("ar") ? 0 : _style.titleLetterSpacing);
            const QFontMetricsF metrics(font);
            for (const char* key : {"departures", "arrivals"}) {
                const QString title = AppLocalizations::t(QString::fromLatin1(key), code).toUpper();
                widest = qMax(widest, metrics.horizontalAdvance(title));
            }
        }
        // Rounded up: a title 211.2 wide needs 212 pixels, and 211 would be too narrow for it.
        _brandWidth = static_cast<int>(std::ceil(widest));
    }
    // The code box is asked at each call and not cached, because its code can change from one
    // rebuild to the next.
    return _iata->sizeHint().width() + FidsHeader::kSpacing + _brandWidth;
}

} // namespace qel
