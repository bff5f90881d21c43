/*
 * Lays tiles out in equal columns whose number follows from the width on offer. The height
 * calculation and the placement both take the contents margins off and ask columnsFor, so the
 * height reported for a width matches the rows that setGeometry fills. Items whose isEmpty() is
 * true take no cell: visibleCount leaves them out of the height and setGeometry skips them. The
 * layout owns its items until takeAt hands one out.
 */
#include "widgets/tile_grid_layout.h"

#include <QWidget>

namespace qel {

TileGridLayout::TileGridLayout(int maxTileWidth, int tileHeight, int spacing, QWidget* parent)
    : QLayout(parent), _maxTileWidth(qMax(1, maxTileWidth)), _tileHeight(tileHeight), _spacing(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

// QLayout leaves the items to its subclass. takeAt(0) returns null once the list is empty, which
// ends the loop.
TileGridLayout::~TileGridLayout() {
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

int TileGridLayout::columnsFor(int available, int maxTileWidth, int spacing) {
    // n columns fit when (available - spacing * (n - 1)) / n <= maxTileWidth,
    // that is n >= (available + spacing) / (maxTileWidth + spacing).
    const int step = qMax(1, maxTileWidth + spacing);
    // Adding step - 1 rounds the division up: 1030, 320 and 16 give (1046 + 335) / 336 = 4.
    const int needed = (qMax(0, available) + spacing + step - 1) / step;
    return qMax(1, needed);
}

int TileGridLayout::tileWidthFor(int available, int maxTileWidth, int spacing) {
    const int columns = columnsFor(available, maxTileWidth, spacing);
    // 1030 pixels in 4 columns give (1030 - 48) / 4 = 245, and the 2 pixels left over stay free
    // after the last column.
    return qMax(0, (available - spacing * (columns - 1)) / columns);
}

void TileGridLayout::addItem(QLayoutItem* item) {
    _items.append(item);
}

int TileGridLayout::count() const {
    return static_cast<int>(_items.size());
}

QLayoutItem* TileGridLayout::itemAt(int index) const {
    // value() gives null for an index out of range, which is how Qt's walk over a layout finds the
    // end.
    return _items.value(index);
}

QLayoutItem* TileGridLayout::takeAt(int index) {
    if (index < 0 || index >= _items.size())
        return nullptr;
    return _items.takeAt(index);
}

Qt::Orientations TileGridLayout::expandingDirections() const {
    return Qt::Horizontal;
}

bool TileGridLayout::hasHeightForWidth() const {
    return true;
}

int TileGridLayout::visibleCount() const {
    int visible = 0;
    for (const QLayoutItem* item : _items) {
        if (!item->isEmpty())
            ++visible;
    }
    return visible;
}

int TileGridLayout::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    const int tiles = visibleCount();
    int height = m.top() + m.bottom();
    if (tiles > 0) {
        const int columns = columnsFor(width - m.left() - m.right(), _maxTileWidth, _spacing);
        // Rounds up, so 5 tiles in 4 columns take 2 rows with one gap between them.
        const int rows = (tiles + columns - 1) / columns;
        height += rows * _tileHeight + (rows - 1) * _spacing;
    }
    return height;
}

// One row: the real height follows the width (heightForWidth). The height of a single
// column, the least width's height, would make a scroll area scroll even when every tile
// fits at its actual width.
QSize TileGridLayout::minimumSize() const {
    const QMargins m = contentsMargins();
    return {m.left() + m.right(), m.top() + m.bottom() + (visibleCount() > 0 ? _tileHeight : 0)};
}

QSize TileGridLayout::sizeHint() const {
    const QMargins m = contentsMargins();
    const int width = _maxTileWidth + m.left() + m.right();
    return {width, heightForWidth(width)};
}

void TileGridLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int columns = columnsFor(area.width(), _maxTileWidth, _spacing);
    const int tileWidth = tileWidthFor(area.width(), _maxTileWidth, _spacing);
    const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
    int index = 0;
    for (QLayoutItem* item : _items) {
        if (item->isEmpty())
            continue;
        const int row = index / columns;
        const int column = index % columns;
        const int offset = column * (tileWidth + _spacing);
        // QRect::right() is the last pixel inside the area, so the edge to count back from is one
        // further.
        const int x = rtl ? area.right() + 1 - offset - tileWidth : area.x() + offset;
        item->setGeometry(QRect(x, area.y() + row * (_tileHeight + _spacing), tileWidth, _tileHeight));
        ++index;
    }
}

} // namespace qel
