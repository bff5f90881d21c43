/*
 * Places items along lines, wrapping when the next one would pass the available width, and
 * computes widths for rows of cards. heightForWidth() and setGeometry() both run doLayout(), the
 * first without moving anything, so the height reported matches the lines produced. The layout
 * owns its items until takeAt() hands one over.
 */
#include "widgets/flow_layout.h"

#include <QWidget>

#include <cmath>

namespace qel {

FlowLayout::FlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent), _hSpacing(horizontalSpacing), _vSpacing(verticalSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

// takeAt(0) returns null once the list is empty, which ends the loop.
FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item) {
    _items.append(item);
}

int FlowLayout::count() const {
    return static_cast<int>(_items.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    // An index out of range gives null, which callers walking a layout's items use as the end.
    return _items.value(index);
}

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= _items.size())
        return nullptr;
    return _items.takeAt(index);
}

Qt::Orientations FlowLayout::expandingDirections() const {
    return {};
}

bool FlowLayout::hasHeightForWidth() const {
    return true;
}

int FlowLayout::heightForWidth(int width) const {
    return doLayout(QRect(0, 0, width, 0), true);
}

// The largest width and the largest height may come from different items: 80x20 and 50x40 give
// 80x40, plus margins.
QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : _items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

// The preferred size has everything on one line; narrower widths are answered by heightForWidth().
QSize FlowLayout::sizeHint() const {
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : _items) {
        const QSize hint = item->sizeHint();
        width += hint.width() + (width > 0 ? _hSpacing : 0);
        height = qMax(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    doLayout(rect, false);
}

int FlowLayout::doLayout(const QRect& rect, bool testOnly) const {
    const QMargins m = contentsMargins();
    const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
    int x = 0; // offset from the leading edge
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem* item : _items) {
        if (item->isEmpty())
            continue;
        QSize hint = item->sizeHint();
        // Items whose height follows their width (wrapping texts) get the height for theirs.
        if (item->hasHeightForWidth())
            hint.setHeight(item->heightForWidth(hint.width()));
        // The x > 0 test keeps an item wider than the area on the current line instead of leaving
        // an empty line above it. In a width of 300 with spacing 16, a second item of 150 starts
        // at 166, would end at 316, and wraps.
        if (x > 0 && x + hint.width() > area.width()) {
            x = 0;
            y += lineHeight + _vSpacing;
            lineHeight = 0;
        }
        if (!testOnly) {
            // QRect::right() is one less than the true edge, hence the + 1: in an area from 0 to
            // 300, a first item of 100 lands at 200.
            const int left = rtl ? area.right() + 1 - x - hint.width() : area.x() + x;
            item->setGeometry(QRect(QPoint(left, y), hint));
        }
        x += hint.width() + _hSpacing;
        lineHeight = qMax(lineHeight, hint.height());
    }
    return y + lineHeight - rect.y() + m.bottom();
}

int cardWidth(int available, int breakpoint, int wideColumns, int narrowColumns, int gap) {
    const int columns = qMax(1, available > breakpoint ? wideColumns : narrowColumns);
    // Rounded down so that a full line of cards never exceeds the space: three columns in 1000
    // with gaps of 16 give 968 / 3, so 322.
    const double width = (available - static_cast<double>(gap) * (columns - 1)) / columns;
    return qMax(0, static_cast<int>(std::floor(width)));
}

} // namespace qel
