#pragma once

// Paints the rows of a flight information board: alternating very dark rows (with a gap below
// each on the kiosk), a bar in the status colour at the row's leading edge on the operator's
// board, and the cells in the board's fonts, cut with an ellipsis when they do not fit (the
// full text then shows as a tool tip). Its sizes (type, row height, padding) are the board's
// at its current width: the table hands them over whenever they change.

#include "views/fids/fids_board_style.h"

#include <QFont>
#include <QFontMetrics>
#include <QStyledItemDelegate>

namespace qel {

class FidsBoardDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kLeadingBarWidth = 4;

    FidsBoardDelegate(const fids::FidsBoardStyle& style, const QFont& baseFont, QObject* parent = nullptr);

    void setSizes(const fids::FidsBoardSizes& sizes);

    // The font of a column's cells, and its metrics.
    const QFont& cellFont(int column) const;
    const QFontMetrics& cellMetrics(int column) const;
    // The text as drawn in a cell `width` pixels wide (cut with an ellipsis when too long).
    QString displayedText(const QString& text, int column, int width) const;
    // Where a cell's text goes: the row without its gap, less the padding on both sides.
    QRect textArea(const QRect& cell) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    void makeFonts();

    const fids::FidsBoardStyle& _style;
    fids::FidsBoardSizes _sizes;
    // Fonts and their metrics are made when the sizes change: a board paints many cells at
    // each step.
    QFont _baseFont;
    QFont _textFont;
    QFont _boldFont;
    QFont _figureFont;
    QFontMetrics _textMetrics;
    QFontMetrics _boldMetrics;
    QFontMetrics _figureMetrics;
};

} // namespace qel
