#pragma once

// A grid of equal tiles: as many columns as fit with no column wider than `maxTileWidth`,
// every tile exactly `tileHeight` high, `spacing` between tiles in both directions. Tiles fill
// the rows in reading order (right to left under a right-to-left parent). The grid's height
// follows its width, so inside a resizable scroll area it scrolls once the rows do not fit.

#include <QLayout>
#include <QList>

namespace qel {

class TileGridLayout : public QLayout {
public:
    TileGridLayout(int maxTileWidth, int tileHeight, int spacing = 16, QWidget* parent = nullptr);
    ~TileGridLayout() override;

    TileGridLayout(const TileGridLayout&) = delete;
    TileGridLayout& operator=(const TileGridLayout&) = delete;

    // Columns that fit in `available` pixels: the fewest that keep each tile at most
    // `maxTileWidth` wide with `spacing` between them (at least one).
    // (1030, 320, 16) gives 4; (992, 320, 16) gives 3; (993, 320, 16) gives 4;
    // (320, 320, 16) gives 1.
    static int columnsFor(int available, int maxTileWidth, int spacing);
    // The width of each of those columns (rounded down).
    static int tileWidthFor(int available, int maxTileWidth, int spacing);

    int maxTileWidth() const { return _maxTileWidth; }
    int tileHeight() const { return _tileHeight; }

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    int visibleCount() const;

    QList<QLayoutItem*> _items;
    int _maxTileWidth;
    int _tileHeight;
    int _spacing;
};

} // namespace qel
