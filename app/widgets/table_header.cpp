/*
 * Breaks column headings over one or two lines and paints them over sections the style has drawn
 * without text. lines() does the splitting for painting as well as for the wrapped and cut tests,
 * so these agree as long as they measure in the same font. The row's height follows _twoLines,
 * which updateLineCount() alone changes: it has to run after widths, hidden sections or headings
 * change, since sizeHint() only reads the flag.
 */
#include "widgets/table_header.h"

#include "theme/app_theme.h"
#include "widgets/text.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace qel {

TableHeader::TableHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

QString TableHeader::heading(int logicalIndex) const {
    return model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
}

QFont TableHeader::headingFont() const {
    return pixelFont(font(), kHeadingPixelSize, true);
}

// The reference points into the cache, and a font change destroys what it refers to, so fetch it
// anew in each call instead of storing it.
const QFontMetrics& TableHeader::headingMetrics() const {
    if (!_metrics)
        _metrics.emplace(headingFont());
    return *_metrics;
}

void TableHeader::changeEvent(QEvent* event) {
    // Dropped before the base class reacts, so that a size asked for during its handling is
    // measured in the new font.
    if (event->type() == QEvent::FontChange)
        _metrics.reset();
    QHeaderView::changeEvent(event);
}

QStringList TableHeader::lines(const QString& text, int width, const QFontMetrics& metrics) {
    if (metrics.horizontalAdvance(text) <= width)
        return {text};
    // The last space before which the first line still fits.
    qsizetype split = -1;
    // With room for 110 px, "Actual departure time" measuring 40 px up to its first space and 105
    // px up to its second splits at index 16, leaving "time" for the second line. A space at index
    // 0 ends the search, as it would leave the first line empty.
    for (qsizetype space = text.indexOf(QLatin1Char(' ')); space > 0;
         space = text.indexOf(QLatin1Char(' '), space + 1)) {
        if (metrics.horizontalAdvance(text.left(space)) > width)
            break;
        split = space;
    }
    // No break helps when even the first word is too wide, so the heading stays on one line and is
    // cut there.
    if (split < 0)
        return {metrics.elidedText(text, Qt::ElideRight, width)};
    // The space at the break is skipped; isHeadingCut() puts it back when it joins the lines.
    return {text.left(split), metrics.elidedText(text.mid(split + 1), Qt::ElideRight, width)};
}

int TableHeader::wrappedSectionWidth(int logicalIndex, int oneLineWidth) const {
    const QString text = heading(logicalIndex);
    const QFontMetrics& metrics = headingMetrics();
    const int whole = metrics.horizontalAdvance(text);
    // Starts from the unbroken heading, so one without spaces keeps oneLineWidth. If the whole is
    // 100 px and its two breaks give longer lines of 65 and 70 px, best is 65, and a oneLineWidth
    // of 124 becomes 124 - 100 + 65 = 89.
    int best = whole;
    for (qsizetype space = text.indexOf(QLatin1Char(' ')); space > 0;
         space = text.indexOf(QLatin1Char(' '), space + 1)) {
        best = qMin(best, qMax(metrics.horizontalAdvance(text.left(space)),
                               metrics.horizontalAdvance(text.mid(space + 1))));
    }
    // The section on one line is as wide as the whole heading plus its padding.
    return oneLineWidth - whole + best;
}

bool TableHeader::isHeadingWrapped(int logicalIndex) const {
    return isHeadingWrapped(logicalIndex, headingMetrics());
}

// A heading that is too wide but has no usable break gets a single cut line, so it does not count
// as wrapped and adds no height to the row.
bool TableHeader::isHeadingWrapped(int logicalIndex, const QFontMetrics& metrics) const {
    const QString text = heading(logicalIndex);
    const int width = sectionSize(logicalIndex) - 2 * kHeadingPadding;
    // Most headings fit on one line: that costs one measure.
    return metrics.horizontalAdvance(text) > width && lines(text, width, metrics).size() > 1;
}

bool TableHeader::isHeadingCut(int logicalIndex) const {
    const QString text = heading(logicalIndex);
    const QStringList shown = lines(text, sectionSize(logicalIndex) - 2 * kHeadingPadding, headingMetrics());
    // Joined with a space, uncut lines give back the exact heading; an ellipsis in either line
    // makes the comparison fail.
    return shown.join(QLatin1Char(' ')) != text;
}

QSize TableHeader::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    if (_twoLines)
        size.rheight() += headingMetrics().lineSpacing();
    return size;
}

void TableHeader::updateLineCount() {
    const QFontMetrics& metrics = headingMetrics();
    bool twoLines = false;
    // One visible wrapped heading settles the answer, so the scan stops there. Hidden sections
    // must not make the row taller.
    for (int section = 0; section < count() && !twoLines; ++section)
        twoLines = !isSectionHidden(section) && isHeadingWrapped(section, metrics);
    if (twoLines == _twoLines)
        return;
    // Stored before anyone is told, so that sizeHint() already gives the new height to the layout
    // and to the signal's receivers.
    _twoLines = twoLines;
    updateGeometry();
    emit lineCountChanged();
}

void TableHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const {
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    // Turns left and right into physical sides: in a right-to-left layout AlignLeft becomes
    // AlignRight, unless the alignment is already absolute.
    option->textAlignment = QStyle::visualAlignment(layoutDirection(), option->textAlignment);
}

// The style draws the section; the heading is written here, so that it can take two lines and
// keep a colour of its own (the style sheet's colour would override the model's).
void TableHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid())
        return;
    QStyleOptionHeader option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    const QString text = option.text;
    // Emptied after the copy is taken, otherwise the style would write the heading too, beneath
    // the one drawn below.
    option.text.clear();
    style()->drawControl(QStyle::CE_Header, &option, painter, this);

    const QVariant foreground = model()->headerData(logicalIndex, orientation(), Qt::ForegroundRole);
    // Without a colour from the model this is an invalid QColor, which selects the theme's text
    // colour for the pen.
    const QColor color = foreground.value<QColor>();
    painter->save();
    // The style sheet style leaves the painter clipped to nothing after drawing a section.
    painter->setClipRect(rect, Qt::ReplaceClip);
    painter->setFont(headingFont());
    painter->setPen(color.isValid() ? color : QColor::fromRgba(AppTheme::kText));
    const QRect area = rect.adjusted(kHeadingPadding, 0, -kHeadingPadding, 0);
    // The mask keeps AlignAbsolute, so drawText does not mirror the already resolved side a second
    // time.
    const Qt::Alignment horizontal = option.textAlignment & Qt::AlignHorizontal_Mask;
    painter->drawText(area, static_cast<int>(horizontal | Qt::AlignVCenter),
                      lines(text, area.width(), painter->fontMetrics()).join(QLatin1Char('\n')));
    painter->restore();
}

// A cut heading shows whole in a tool tip.
bool TableHeader::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip && model()) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int logical = logicalIndexAt(help->pos());
        if (logical >= 0 && isHeadingCut(logical))
            QToolTip::showText(help->globalPos(), heading(logical), this);
        else
            QToolTip::hideText();
        // Handled here in both cases, so the base class does not go on to show a tool tip of its
        // own.
        return true;
    }
    return QHeaderView::viewportEvent(event);
}

} // namespace qel
