#include "widgets/data_table.h"

#include "widgets/table_delegate.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>

#include <numeric>

namespace qel {

namespace {

// Header labels are drawn at the absolute side their alignment names, while the delegate
// mirrors cell alignment in a right-to-left layout; mirror the labels too so headings stay
// over their cells.
class TableHeader : public QHeaderView {
public:
    explicit TableHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        option->textAlignment = QStyle::visualAlignment(layoutDirection(), option->textAlignment);
    }
};

} // namespace

DataTable::DataTable(QWidget* parent) : QTableView(parent), _delegate(new TableDelegate(this)) {
    setHorizontalHeader(new TableHeader(this));
    setItemDelegate(_delegate);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setShowGrid(false);
    setWordWrap(false);
    setMouseTracking(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(TableDelegate::kRowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setMinimumSectionSize(40);
    connect(_delegate, &TableDelegate::actionTriggered, this, &DataTable::actionTriggered);
}

void DataTable::setModel(QAbstractItemModel* model) {
    if (QAbstractItemModel* old = this->model())
        disconnect(old, nullptr, this, nullptr);
    QTableView::setModel(model);
    if (model) {
        connect(model, &QAbstractItemModel::modelReset, this, &DataTable::modelChanged);
        connect(model, &QAbstractItemModel::rowsInserted, this, &DataTable::modelChanged);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &DataTable::modelChanged);
        connect(model, &QAbstractItemModel::dataChanged, this, &DataTable::modelChanged);
        connect(model, &QAbstractItemModel::headerDataChanged, this, &DataTable::modelChanged);
    }
    modelChanged();
}

void DataTable::setMinimumContentWidth(int width) {
    _minimumContentWidth = width;
    fitColumns();
}

void DataTable::setGrowToContents(bool grow) {
    _growToContents = grow;
    setVerticalScrollBarPolicy(grow ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    updateHeight();
}

void DataTable::modelChanged() {
    fitColumns();
    updateHeight();
}

void DataTable::updateHeight() {
    if (!_growToContents) {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    const int rows = model() ? model()->rowCount() : 0;
    const int scrollBar = horizontalScrollBar()->isVisible() ? horizontalScrollBar()->height() : 0;
    const int height = horizontalHeader()->sizeHint().height() + rows * TableDelegate::kRowHeight +
                       2 * frameWidth() + scrollBar;
    setFixedHeight(height);
}

void DataTable::fitColumns() {
    QAbstractItemModel* m = model();
    if (!m || _fitting)
        return;
    _fitting = true;
    const int columns = m->columnCount();
    const int sampled = qMin(m->rowCount(), kFitSampleRows);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QList<int> widths(columns, 0);
    for (int c = 0; c < columns; ++c) {
        int width = qMax(horizontalHeader()->sectionSizeHint(c),
                         m->headerData(c, Qt::Horizontal, TableModel::MinimumWidthRole).toInt());
        for (int r = 0; r < sampled; ++r)
            width = qMax(width, _delegate->sizeHint(option, m->index(r, c)).width());
        widths[c] = width;
    }
    const int natural = std::accumulate(widths.cbegin(), widths.cend(), 0);
    const int target = qMax(viewport()->width(), _minimumContentWidth);
    if (natural > 0 && natural < target) {
        int extra = target - natural;
        const int share = extra / columns;
        for (int c = 0; c < columns; ++c)
            widths[c] += share;
        extra -= share * columns;
        if (columns > 0)
            widths[columns - 1] += extra;
    }
    for (int c = 0; c < columns; ++c)
        horizontalHeader()->resizeSection(c, widths[c]);
    _fitting = false;
}

void DataTable::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    fitColumns();
}

// The viewport also changes width when a scroll bar comes or goes.
bool DataTable::viewportEvent(QEvent* event) {
    const bool handled = QTableView::viewportEvent(event);
    if (event->type() == QEvent::Resize)
        fitColumns();
    return handled;
}

} // namespace qel
