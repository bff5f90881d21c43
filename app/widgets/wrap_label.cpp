/*
 * Breaks plain text into lines itself and uses the same result for measuring, painting and the
 * tool tip. These paths meet in linesFor, which keeps its last result with the width, text, font
 * and line limit it was made for. Layouts ask through heightForWidth with a proposed outer width,
 * while painting asks with the contents width, so the lines are computed again when the two
 * differ. The cache is mutable because const size queries fill it.
 */
#include "widgets/wrap_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QToolTip>
#include <QtMath>

namespace qel {

namespace {

// The width a label may be squeezed to: a few characters, enough to stay readable.
constexpr int kMinimumCharacters = 4;
// Like QLabel, the preferred width of a long text is about 80 characters: the label is happy
// to wrap beyond that rather than push its neighbours aside.
constexpr int kPreferredCharacters = 80;

} // namespace

WrapLabel::WrapLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true); // the height-for-width size policy
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The call above replaces the whole policy, including the height-for-width flag that word wrap
    // had set, so the flag is put back on a copy.
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAlignment(Qt::AlignLeading | Qt::AlignTop);
}

void WrapLabel::setMaximumLineCount(int lines) {
    if (lines == _maximumLines)
        return;
    // A negative count becomes 0, which means no limit. The cache needs no reset because the limit
    // is part of its key.
    _maximumLines = qMax(0, lines);
    updateGeometry();
    update();
}

// The returned reference points into the cache, so a later call with another width, text, font or
// limit overwrites what the caller holds.
const WrapLabel::Lines& WrapLabel::linesFor(int width) const {
    // Widths below 1 come from margins wider than the label. The clamp also means the initial
    // cached width of -1 can't match.
    width = qMax(1, width);
    const QString current = text();
    if (width == _cachedWidth && current == _cachedText && font() == _cachedFont &&
        _maximumLines == _cachedMaximumLines)
        return _cachedLines;
    _cachedWidth = width;
    _cachedText = current;
    _cachedFont = font();
    _cachedMaximumLines = _maximumLines;
    // Emptied before the check for an empty text, which therefore yields no lines and height 0.
    _cachedLines = Lines{};
    if (current.isEmpty())
        return _cachedLines;

    // Line breaks in the text stay line breaks (QTextLayout breaks at line separators only).
    QString paragraphs = current;
    // One character replaces one character, so positions in the layout stay valid in this string.
    paragraphs.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const QFontMetrics metrics(font());
    QTextLayout layout(paragraphs, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const int start = line.textStart();
        // With a limit of 2 this holds once one line is stored, so the second line takes all the
        // text that is left. Whitespace alone does not count as text left over.
        if (_maximumLines > 0 && _cachedLines.texts.size() == _maximumLines - 1 &&
            !paragraphs.mid(start + line.textLength()).trimmed().isEmpty()) {
            // The last line allowed and text after it: the rest, cut with an ellipsis.
            _cachedLines.texts.append(
                metrics.elidedText(paragraphs.mid(start).simplified(), Qt::ElideRight, width));
            _cachedLines.cut = true;
            break;
        }
        // Trimming drops the spaces and the separator at the break, which would otherwise shift
        // centred or right-aligned lines.
        _cachedLines.texts.append(paragraphs.mid(start, line.textLength()).trimmed());
    }
    layout.endLayout();
    // paintEvent moves down by the same line spacing, and the two must agree for the text to fit
    // the height reported here.
    _cachedLines.height = static_cast<int>(_cachedLines.texts.size()) * metrics.lineSpacing();
    return _cachedLines;
}

int WrapLabel::naturalWidth() const {
    int widest = 0;
    const QFontMetricsF metrics(font());
    for (const QString& paragraph : text().split(QLatin1Char('\n')))
        widest = qMax(widest, qCeil(metrics.horizontalAdvance(paragraph)));
    return widest;
}

QStringList WrapLabel::displayedLines() const {
    return linesFor(contentsRect().width()).texts;
}

bool WrapLabel::isCut() const {
    return linesFor(contentsRect().width()).cut;
}

QSize WrapLabel::sizeHint() const {
    if (text().isEmpty())
        return {0, 0};
    const QMargins margins = contentsMargins();
    const int preferred = fontMetrics().averageCharWidth() * kPreferredCharacters;
    // A short text asks for its own width and a long one for the preferred width, which then
    // decides the height below.
    const int width = qMax(1, qMin(naturalWidth(), preferred));
    return {width + margins.left() + margins.right(),
            heightForWidth(width + margins.left() + margins.right())};
}

QSize WrapLabel::minimumSizeHint() const {
    if (text().isEmpty())
        return {0, 0};
    const QMargins margins = contentsMargins();
    const QFontMetrics metrics = fontMetrics();
    // A text narrower than four wide letters asks for no more than its own width.
    const int width = qMin(naturalWidth(), metrics.horizontalAdvance(QLatin1Char('M')) * kMinimumCharacters);
    return {width + margins.left() + margins.right(),
            metrics.lineSpacing() + margins.top() + margins.bottom()};
}

int WrapLabel::heightForWidth(int width) const {
    if (text().isEmpty())
        return 0;
    const QMargins margins = contentsMargins();
    // The width passed in includes the margins, which is why sizeHint adds them before calling.
    return linesFor(width - margins.left() - margins.right()).height + margins.top() + margins.bottom();
}

void WrapLabel::paintEvent(QPaintEvent*) {
    const QRect area = contentsRect();
    // The reference stays valid through the loop because nothing below asks for lines again.
    const Lines& lines = linesFor(area.width());
    if (lines.texts.isEmpty())
        return;
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, foregroundRole()));
    // Turns the leading edge into left or right for the current layout direction.
    const Qt::Alignment horizontal =
        QStyle::visualAlignment(layoutDirection(), alignment() & Qt::AlignHorizontal_Mask);
    const int lineSpacing = fontMetrics().lineSpacing();
    int y = area.top();
    if (alignment() & Qt::AlignVCenter)
        y += (area.height() - lines.height) / 2;
    else if (alignment() & Qt::AlignBottom)
        y += area.height() - lines.height;
    for (const QString& line : lines.texts) {
        // The lines are already broken, so each is drawn as a single line and drawText does not
        // wrap it again.
        painter.drawText(QRect(area.left(), y, area.width(), lineSpacing),
                         static_cast<int>(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), line);
        y += lineSpacing;
    }
}

bool WrapLabel::event(QEvent* event) {
    // A tool tip set by the owner takes precedence and goes to QLabel.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        // A cut text shows whole in the tool tip.
        auto* help = static_cast<QHelpEvent*>(event);
        if (isCut())
            QToolTip::showText(help->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    // The font is part of the cache key, so only the layout has to be told to ask for the size
    // again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange)
        updateGeometry();
    return QLabel::event(event);
}

} // namespace qel
