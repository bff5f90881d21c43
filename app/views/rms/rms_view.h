#pragma once

// The resource screen: four tabs (stands, gates, check-in desks, baggage belts), each a
// scrolling grid of fixed-height tiles, one per resource in list order. Every tile's button
// switches its resource through the engine's allocateResource. refresh() keeps the selected
// tab and rewrites the tiles in place; tiles are added or removed only when a list's length
// changes.

#include "views/engine_view.h"

#include <QList>
#include <QString>

class QLabel;
class QScrollArea;
class QTabWidget;

namespace qel {

class ResourceTile;
class TileGridLayout;
struct ResourceAction;
struct TileContent;

class RmsView : public EngineView {
    Q_OBJECT

public:
    static constexpr int kGap = 16;

    explicit RmsView(QelEngine& engine, QWidget* parent = nullptr);

    void refresh() override;

    QTabWidget* tabController() const { return _tabController; }

private:
    struct Grid {
        QString tilePrefix; // tiles are named <prefix>Tile<index>
        QScrollArea* scroll = nullptr;
        QWidget* content = nullptr;
        TileGridLayout* layout = nullptr;
        QList<ResourceTile*> tiles;
    };

    QString t(const QString& key) const;

    QWidget* _buildGrid(Grid& grid, const QString& name, int maxTileWidth, int tileHeight);
    QWidget* _buildStandsGrid();
    QWidget* _buildGatesGrid();
    QWidget* _buildCountersGrid();
    QWidget* _buildCarouselsGrid();
    template <typename Record>
    void _syncGrid(Grid& grid, const QList<Record>& records, TileContent (*describe)(const Record&));
    void _allocate(const ResourceAction& action);
    void _updateTabs();

    QLabel* _title = nullptr;
    QLabel* _subtitle = nullptr;
    QTabWidget* _tabController = nullptr;
    Grid _stands;
    Grid _gates;
    Grid _desks;
    Grid _belts;
};

} // namespace qel
