#pragma once

// Paints the cells of a TableModel (text with optional icon, badges, action buttons) and
// turns clicks on the painted buttons into actions: the actionTriggered signal and the
// column's onAction callback.

#include "widgets/table_model.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

#include <array>
#include <optional>

namespace qel {

class TableDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 48;
    static constexpr int kCellPadding = 12;
    static constexpr int kCellTextPixelSize = 13;
    // A leading icon or letter circle, and the gap after it before the text.
    static constexpr int kIconSize = 18;
    static constexpr int kIconGap = 8;
    static constexpr int kAvatarSize = 32;
    static constexpr int kAvatarGap = 10;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // Where the buttons of `content` sit in a cell occupying `cellRect`, in action order.
    static QList<QRect> actionRects(const QRect& cellRect, const CellContent& content, const QFont& baseFont,
                                    Qt::LayoutDirection direction);
    // The button `actionId` of the cell at `index`, in `view`'s viewport coordinates
    // (empty when the cell has no such button).
    static QRect actionRect(const QAbstractItemView* view, const QModelIndex& index, const QString& actionId);

    // Whether the text or badge of the cell at `index` is cut with an ellipsis at its current
    // width in `view`.
    bool isCellCut(const QAbstractItemView* view, const QModelIndex& index) const;
    // The tool tip of a cell away from its buttons: the column's own tool tip, else the whole
    // text when it is cut, else none.
    QString cellToolTip(const QAbstractItemView* view, const QModelIndex& index) const;

signals:
    void actionTriggered(int row, const QString& actionId, const QRect& globalButtonRect);

private:
    // A cell font (bold, monospace) or the button font, derived from the view's font.
    struct CellFont {
        QFont font;
        QFontMetrics metrics;
    };
    const CellFont& cellFont(const QFont& base, bool bold, bool monospace) const;
    // The size of a cell's badge, or the width of its text (with a little slack), without
    // padding and icon.
    QSize bodySize(const CellContent& content, const QFont& base) const;
    bool isCut(const QRect& cellRect, const CellContent& content, const QFont& base) const;

    QPersistentModelIndex _pressedIndex;
    QString _pressedAction;
    // Fonts, metrics and measured widths for one base font (the view's), so that fitting
    // columns over many rows and painting them do not resolve fonts and shape the same short
    // texts (statuses, times, names) over and over. Cleared when the base font changes.
    mutable std::optional<QFont> _measuredFont;
    mutable std::array<std::optional<CellFont>, 4> _fonts; // by bold | monospace << 1
    mutable QHash<QString, QSize> _bodySizes;
};

} // namespace qel
