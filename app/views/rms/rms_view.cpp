/*
 * Builds four tabbed tile grids and keeps them in step with the engine's lists. The constructor
 * creates the header and the empty grids, then ends in refresh(), which writes the texts and lets
 * _syncGrid match each grid's tile count to its list before filling the tiles through a describe
 * function. A button press travels the other way, from a tile's actionRequested signal through
 * _allocate to the engine.
 */
#include "views/rms/rms_view.h"

#include "localization/app_localizations.h"
#include "services/qel_engine.h"
#include "theme/app_theme.h"
#include "views/rms/rms_tiles.h"
#include "widgets/material_icon.h"
#include "widgets/screen_header.h"
#include "widgets/scrolling_page.h"
#include "widgets/tab_widget.h"
#include "widgets/tile_grid_layout.h"

#include <QLabel>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qel {

namespace {

struct TabSpec {
    const char* key;
    const char* icon;
};

// Indexed by tab position in _updateTabs, so the entries must stand in the order of the addTab
// calls, with one for each tab.
constexpr TabSpec kTabs[] = {
    {"stands_total", "local_parking"},
    {"gates_total", "door_sliding"},
    {"counters_total", "desk"},
    {"belts_total", "luggage"},
};

} // namespace

RmsView::RmsView(QelEngine& engine, QWidget* parent) : EngineView(engine, parent) {
    setObjectName(QStringLiteral("rmsView"));
    // The tab pages scroll themselves, so the screen is not a ScrollingPage; it keeps its
    // margins and spacing (the grids end in a bottom margin of their own).
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(ScrollingPage::kMargin, ScrollingPage::kMargin, ScrollingPage::kMargin, 0);
    column->setSpacing(ScrollingPage::kSpacing);

    // The airport's name comes from the backend: the header's texts wrap, whatever their length.
    auto* header = new ScreenHeader(this);
    _title = header->titleLabel();
    _title->setObjectName(QStringLiteral("rmsTitle"));
    _subtitle = header->subtitleLabel();
    _subtitle->setObjectName(QStringLiteral("rmsSubtitle"));
    column->addWidget(header);

    _tabController = new TabWidget(this);
    _tabController->setObjectName(QStringLiteral("rmsTabs"));
    // A divider under the whole tab bar; the selected tab's indicator is drawn over it.
    _tabController->tabBar()->setDrawBase(false);
    _tabController->setStyleSheet(
        QStringLiteral("QTabWidget::pane { border: none; border-top: 1px solid %1; top: -1px; }")
            .arg(QColor::fromRgba(AppTheme::kDivider).name()));
    _tabController->setIconSize(QSize(20, 20));
    _tabController->addTab(_buildStandsGrid(), QString());
    _tabController->addTab(_buildGatesGrid(), QString());
    _tabController->addTab(_buildCountersGrid(), QString());
    _tabController->addTab(_buildCarouselsGrid(), QString());
    _tabController->setCurrentIndex(0);
    // Connected after the tabs are added, so the index change caused by adding the first one does
    // not reach _updateTabs; refresh() below does the first labelling.
    connect(_tabController, &QTabWidget::currentChanged, this, [this] { _updateTabs(); });
    column->addWidget(_tabController, 1);

    refresh();
}

QString RmsView::t(const QString& key) const {
    return AppLocalizations::t(key, engine().languageCode);
}

// The scroll area is returned without a parent, and addTab takes it over. The name goes into the
// object names: "stand" gives "standGrid" here and "standTile0" for the first tile made by
// _syncGrid.
QWidget* RmsView::_buildGrid(Grid& grid, const QString& name, int maxTileWidth, int tileHeight) {
    grid.tilePrefix = name;
    grid.scroll = new QScrollArea;
    grid.scroll->setObjectName(name + QStringLiteral("Grid"));
    grid.scroll->setProperty("page", true);
    grid.scroll->setFrameShape(QFrame::NoFrame);
    grid.scroll->setWidgetResizable(true);
    grid.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.content = new QWidget;
    grid.layout = new TileGridLayout(maxTileWidth, tileHeight, kGap, grid.content);
    grid.layout->setContentsMargins(0, kGap, 0, 24);
    // Qt wants the content's layout in place before setWidget, which also makes the scroll area
    // the owner of the content.
    grid.scroll->setWidget(grid.content);
    return grid.scroll;
}

QWidget* RmsView::_buildStandsGrid() {
    return _buildGrid(_stands, QStringLiteral("stand"), 320, 180);
}

QWidget* RmsView::_buildGatesGrid() {
    return _buildGrid(_gates, QStringLiteral("gate"), 320, 170);
}

QWidget* RmsView::_buildCountersGrid() {
    return _buildGrid(_desks, QStringLiteral("desk"), 280, 150);
}

QWidget* RmsView::_buildCarouselsGrid() {
    return _buildGrid(_belts, QStringLiteral("belt"), 320, 160);
}

// Tile i shows record i, with no tie to the resource's id, so a reordered list just moves contents
// between tiles. With 3 tiles and 5 records, tiles 3 and 4 are created; with 5 tiles and 3
// records, the last two go. Taking from the end keeps each remaining tile's name in line with its
// index.
template <typename Record>
void RmsView::_syncGrid(Grid& grid, const QList<Record>& records, TileContent (*describe)(const Record&)) {
    while (grid.tiles.size() < records.size()) {
        auto* tile = new ResourceTile(grid.content);
        tile->setObjectName(grid.tilePrefix + QStringLiteral("Tile") + QString::number(grid.tiles.size()));
        connect(tile, &ResourceTile::actionRequested, this, &RmsView::_allocate);
        grid.layout->addWidget(tile);
        grid.tiles.append(tile);
    }
    while (grid.tiles.size() > records.size()) {
        // Later: the tile may be the one whose button press led here.
        ResourceTile* tile = grid.tiles.takeLast();
        grid.layout->removeWidget(tile);
        // The tile stays a child of the content until the deferred deletion runs, so it is hidden
        // at once.
        tile->hide();
        tile->deleteLater();
    }
    for (qsizetype i = 0; i < records.size(); ++i)
        grid.tiles.at(i)->setContent(describe(records.at(i)));
}

// Desks are passed on without the action's flight number. No tile is rewritten here; that is left
// to refresh().
void RmsView::_allocate(const ResourceAction& action) {
    if (action.kind == QLatin1String("counter"))
        engine().allocateResource(action.status, action.id, action.kind);
    else
        engine().allocateResource(action.status, action.id, action.kind, action.flightNumber);
}

void RmsView::_updateTabs() {
    const int current = _tabController->currentIndex();
    for (int i = 0; i < _tabController->count(); ++i) {
        _tabController->setTabText(i, t(QString::fromLatin1(kTabs[i].key)));
        // The colour is part of the icon, so a tab change has to rebuild the icon of the tab just
        // left as well as the new one.
        const QRgb color = i == current ? AppTheme::kPrimary : AppTheme::kLabel;
        _tabController->setTabIcon(i,
                                   materialIcon(QString::fromLatin1(kTabs[i].icon), QColor::fromRgba(color)));
    }
}

void RmsView::refresh() {
    const QelEngine& e = engine();
    _title->setText(t(QStringLiteral("nav_rms")));
    _subtitle->setText(QStringLiteral("Fixed & Mobile Terminal Resource Management \u2022 ") +
                       e.airport.name);
    _updateTabs();
    _syncGrid(_stands, e.stands, &describeStand);
    _syncGrid(_gates, e.gates, &describeGate);
    _syncGrid(_desks, e.counters, &describeDesk);
    _syncGrid(_belts, e.carousels, &describeBelt);
}

} // namespace qel
