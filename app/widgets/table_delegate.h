#pragma once

// Paints the cells of a TableModel (text with optional icon, badges, action buttons) and
// turns clicks on the painted buttons into actions: the actionTriggered signal and the
// column's onAction callback.

#include "widgets/table_model.h"

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

namespace qel {

class TableDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 48;
    static constexpr int kCellPadding = 12;
    static constexpr int kCellTextPixelSize = 13;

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

signals:
    void actionTriggered(int row, const QString& actionId, const QRect& globalButtonRect);

private:
    QPersistentModelIndex _pressedIndex;
    QString _pressedAction;
};

} // namespace qel
