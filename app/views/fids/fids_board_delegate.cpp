/*
 * Draws each cell by hand instead of going through the style, so measuring, cutting and placing
 * text share one set of fonts and metrics. Sizes come in through setSizes, which remakes the fonts
 * only when the type size changes. Painting and tool tips both go through textArea and
 * displayedText, so a tip appears exactly for text that was drawn cut. The style is held by
 * reference and must outlive the delegate.
 */
#include "views/fids/fids_board_delegate.h"

#include "theme/app_theme.h"
#include "views/fids/fids_board_model.h"
#include "widgets/text.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace qel {

// The metrics start from default fonts only because QFontMetrics has no default constructor;
// makeFonts replaces them before anything is measured.
FidsBoardDelegate::FidsBoardDelegate(const fids::FidsBoardStyle& style, const QFont& baseFont,
                                     QObject* parent)
    : QStyledItemDelegate(parent), _style(style), _sizes(fids::FidsBoardSizes::of(style, 1)),
      _baseFont(baseFont), _textMetrics(_textFont), _boldMetrics(_boldFont), _figureMetrics(_figureFont) {
    makeFonts();
}

void FidsBoardDelegate::setSizes(const fids::FidsBoardSizes& sizes) {
    // Compared before _sizes is overwritten; makeFonts then reads the new size from _sizes, so it
    // must run after the assignment.
    const bool fontsChange = sizes.cellPixelSize != _sizes.cellPixelSize;
    _sizes = sizes;
    if (fontsChange)
        makeFonts();
}

void FidsBoardDelegate::makeFonts() {
    const int pixelSize = _sizes.cellPixelSize;
    _textFont = pixelFont(_baseFont, pixelSize, false);
    _boldFont = pixelFont(_baseFont, pixelSize, true);
    _figureFont = pixelFont(AppTheme::monospaceFont(pixelSize), pixelSize, true);
    _textMetrics = QFontMetrics(_textFont);
    _boldMetrics = QFontMetrics(_boldFont);
    _figureMetrics = QFontMetrics(_figureFont);
}

QRect FidsBoardDelegate::textArea(const QRect& cell) const {
    // With padding 10 and gap 4, a 100 by 40 cell leaves 80 by 36 for text.
    return cell.adjusted(_sizes.cellPadding, 0, -_sizes.cellPadding, -_sizes.rowGap);
}

const QFont& FidsBoardDelegate::cellFont(int column) const {
    switch (column) {
    case FidsBoardModel::TimeColumn:
    case FidsBoardModel::GateColumn:
    case FidsBoardModel::StandColumn:
        return _figureFont;
    case FidsBoardModel::AirlineColumn:
        return _textFont;
    default:
        return _boldFont;
    }
}

const QFontMetrics& FidsBoardDelegate::cellMetrics(int column) const {
    const QFont& font = cellFont(column);
    // Compares addresses, not font values, so cellFont must keep returning references to the
    // members.
    if (&font == &_figureFont)
        return _figureMetrics;
    return &font == &_textFont ? _textMetrics : _boldMetrics;
}

// Padding can exceed a very narrow cell, which makes the width negative; it is then treated as 0.
QString FidsBoardDelegate::displayedText(const QString& text, int column, int width) const {
    return cellMetrics(column).elidedText(text, Qt::ElideRight, qMax(0, width));
}

void FidsBoardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const QRect row = option.rect.adjusted(0, 0, 0, -_sizes.rowGap);
    painter->fillRect(row, QColor::fromRgba(index.row() % 2 == 0 ? fids::kRowEven : fids::kRowOdd));
    const int column = index.column();
    if (_style.leadingBar && column == FidsBoardModel::TimeColumn) {
        const bool rightToLeft = option.direction == Qt::RightToLeft;
        // QRect::right() is the last pixel inside, hence the + 1: for a row over pixels 0 to 99
        // the bar starts at 96 and ends at 99.
        const QRect bar(rightToLeft ? row.right() + 1 - kLeadingBarWidth : row.left(), row.top(),
                        kLeadingBarWidth, row.height());
        painter->fillRect(bar, index.data(FidsBoardModel::AccentRole).value<QColor>());
    }

    const QRect area = textArea(option.rect);
    const QFontMetrics& metrics = cellMetrics(column);
    const QString text = displayedText(index.data(Qt::DisplayRole).toString(), column, area.width());
    const auto alignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    // visualAlignment swaps left and right on a right-to-left board unless the alignment is
    // absolute. Anything not resolving to right, centred included, is drawn from the left.
    const bool atRight = QStyle::visualAlignment(option.direction, alignment) & Qt::AlignRight;
    const int x = atRight ? area.right() + 1 - metrics.horizontalAdvance(text) : area.left();
    // One baseline for the whole row, whatever each cell's font: figures and words line up.
    const int baseline = area.top() + (area.height() - _boldMetrics.height()) / 2 + _boldMetrics.ascent();
    // The painter goes on to other cells, so direction, font and pen must not leak out.
    painter->save();
    // Each text in its own direction: a Latin name cut on a right-to-left board keeps its "…"
    // at its end rather than before its first letter.
    painter->setLayoutDirection(Qt::LayoutDirectionAuto);
    painter->setFont(cellFont(column));
    painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
    painter->drawText(QPoint(x, baseline), text);
    painter->restore();
}

QSize FidsBoardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    const int column = index.column();
    const qreal scale = _sizes.scale;
    // The status column has no fixed width, so it reports its scaled minimum: 200 at scale 0.5
    // gives 100.
    const int width = column < FidsBoardModel::StatusColumn
                          ? fids::FidsBoardSizes::columnWidth(_style, scale, column)
                          : qRound(_style.minimumStatusWidth * scale);
    return {width, _sizes.rowHeight};
}

bool FidsBoardDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect area = textArea(option.rect);
    if (displayedText(text, index.column(), area.width()) != text) {
        QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
    } else {
        // Removes a tip still showing from another, cut cell.
        QToolTip::hideText();
    }
    return true;
}

} // namespace qel
