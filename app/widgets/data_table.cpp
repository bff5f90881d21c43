#include "widgets/data_table.h"

#include "theme/app_theme.h"
#include "widgets/table_export.h"
#include "widgets/snack_bar_host.h"
#include "widgets/table_delegate.h"
#include "widgets/table_header.h"
#include "widgets/text.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QSaveFile>
#include <QStandardPaths>
#include <QHeaderView>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QRegularExpression>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <numeric>
#include <utility>

namespace qel {

DataTable::DataTable(QWidget* parent)
    : QTableView(parent), _delegate(new TableDelegate(this)), _header(new TableHeader(this)) {
    setHorizontalHeader(_header);
    setItemDelegate(_delegate);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Reached with Tab like every control; the arrows move the current row, and Tab leaves.
    setFocusPolicy(Qt::StrongFocus);
    setTabKeyNavigation(false);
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
    // A table as tall as its rows makes room for the horizontal scroll bar when, and only
    // when, it appears (after a resize or a wider column), so it never covers the last row.
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updateHeight(); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &DataTable::rowsScrolled);
    // A heading row that gains or loses its second line moves the rows.
    connect(_header, &TableHeader::lineCountChanged, this, [this] {
        updateGeometries();
        updateHeight();
    });
    connect(_header, &QHeaderView::sectionResized, this, [this] {
        if (!_fitting)
            _header->updateLineCount(); // the user dragged a section's edge
    });
}

void DataTable::setModel(QAbstractItemModel* model) {
    if (QAbstractItemModel* old = this->model())
        disconnect(old, nullptr, this, nullptr);
    QTableView::setModel(model);
    if (model) {
        connect(model, &QAbstractItemModel::modelReset, this, &DataTable::modelChanged);
        connect(model, &QAbstractItemModel::rowsInserted, this, &DataTable::rowsChanged);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &DataTable::rowsChanged);
        connect(model, &QAbstractItemModel::dataChanged, this, &DataTable::cellsChanged);
        connect(model, &QAbstractItemModel::headerDataChanged, this, &DataTable::modelChanged);
    }
    modelChanged();
}

void DataTable::setMinimumContentWidth(int width) {
    _minimumContentWidth = width;
    fitColumns();
}

void DataTable::setGrowToContents(bool grow, int maximumHeight) {
    _growToContents = grow;
    _maximumGrowHeight = qMax(0, maximumHeight);
    updateHeight();
}

void DataTable::modelChanged() {
    fitColumns();
    updateHeight();
}

// Rows added or removed past the sampled ones change no fitted width (unless they come into
// view), only the height.
void DataTable::rowsChanged(const QModelIndex& parent, int first, int /*last*/) {
    if (parent.isValid())
        return;
    if (first < kFitSampleRows)
        fitColumns();
    else
        rowsScrolled();
    updateHeight();
}

void DataTable::updateHeight() {
    if (!_growToContents) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    const int rows = model() ? model()->rowCount() : 0;
    // In 64 bits: a long table's full height can pass the largest widget height.
    // An empty table keeps one row's height for the line that says why it is empty.
    const qint64 content = qint64(horizontalHeader()->sizeHint().height()) +
                           qint64(qMax(rows, 1)) * TableDelegate::kRowHeight + 2 * frameWidth();
    // Beyond the cap the rows scroll, and the vertical scroll bar takes room beside them.
    const int verticalBar = content > _maximumGrowHeight ? verticalScrollBar()->sizeHint().width() : 0;
    // The horizontal scroll bar takes room under the rows whenever the columns are wider than
    // the view; it comes and goes with the width, so this is decided from the widths (also
    // while the table is not shown yet, when isVisible() would still say no).
    const bool scrolls = horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ||
                         (horizontalScrollBarPolicy() == Qt::ScrollBarAsNeeded &&
                          horizontalHeader()->length() > width() - 2 * frameWidth() - verticalBar);
    const qint64 natural = content + (scrolls ? horizontalScrollBar()->sizeHint().height() : 0);
    const bool capped = natural > _maximumGrowHeight;
    const Qt::ScrollBarPolicy policy = capped ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    if (verticalScrollBarPolicy() != policy)
        setVerticalScrollBarPolicy(policy);
    const int height = static_cast<int>(capped ? _maximumGrowHeight : natural);
    if (minimumHeight() != height || maximumHeight() != height)
        setFixedHeight(height);
}

namespace {
QString& sharedEmptyText() {
    static QString text;
    return text;
}
} // namespace

void DataTable::setEmptyText(const QString& text) {
    if (sharedEmptyText() == text)
        return;
    sharedEmptyText() = text;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* table = qobject_cast<DataTable*>(widget); table && table->model() && table->model()->rowCount() == 0)
            table->viewport()->update();
    }
}

QString DataTable::emptyText() {
    return sharedEmptyText();
}

void DataTable::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (!model() || model()->rowCount() > 0 || sharedEmptyText().isEmpty())
        return;
    QPainter painter(viewport());
    painter.setPen(QColor(AppTheme::kSlate)); // the hint colour is too faint for a sentence
    const QRect line(0, 0, viewport()->width(), TableDelegate::kRowHeight);
    painter.drawText(line.adjusted(16, 0, -16, 0), Qt::AlignCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(sharedEmptyText(), Qt::ElideRight, line.width() - 32));
}

int DataTable::measureCell(const QStyleOptionViewItem& option, int row, int column) const {
    return _delegate->sizeHint(option, model()->index(row, column)).width();
}

// The rows the viewport shows (first and last; last < first when none), as far as the model
// has them.
std::pair<int, int> DataTable::rowsInView() const {
    const int rows = model() ? model()->rowCount() : 0;
    if (rows == 0)
        return {0, -1};
    const int first = qMax(0, rowAt(0));
    const int bottom = rowAt(viewport()->height() - 1);
    // Below the last row rowAt answers -1: the view then shows down to the last row, but a
    // view not laid out yet (no height) shows none.
    const int last = bottom >= 0 ? bottom : (viewport()->height() > 0 ? rows - 1 : -1);
    return {first, qMin(last, first + kMaxRowsInView - 1)};
}

void DataTable::fitColumns() {
    QAbstractItemModel* m = model();
    if (!m || _fitting)
        return;
    const int columns = m->columnCount();
    const int sampled = qMin(m->rowCount(), kFitSampleRows);
    const auto [firstInView, lastInView] = rowsInView();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    _naturalWidths = QList<int>(columns, 0);
    _floorWidths = QList<int>(columns, 0);
    _boundWidths = QList<int>(columns, 0);
    for (int c = 0; c < columns; ++c) {
        const int minimum = m->headerData(c, Qt::Horizontal, TableModel::MinimumWidthRole).toInt();
        const int oneLine = _header->sectionSizeHint(c);
        const int floor = qMax(oneLine, minimum);
        const int bound = qMax(floor, fittedWidthBound(c));
        _boundWidths[c] = bound;
        int cells = 0;
        for (int r = 0; r < sampled && cells < bound; ++r)
            cells = qMax(cells, measureCell(option, r, c));
        for (int r = qMax(firstInView, sampled); r <= lastInView && cells < bound; ++r)
            cells = qMax(cells, measureCell(option, r, c));
        cells = qMin(cells, bound);
        _naturalWidths[c] = qMax(floor, cells);
        _floorWidths[c] = std::max({minimum, _header->wrappedSectionWidth(c, oneLine), cells});
    }
    applyWidths();
}

bool DataTable::isHeadingCut(int column) const {
    return _header->isHeadingCut(column);
}

int DataTable::fittedWidthBound(int column) const {
    if (model()->headerData(column, Qt::Horizontal, TableModel::KeepWholeRole).toBool())
        return kMaxWholeColumnWidth;
    const int declared = model()->headerData(column, Qt::Horizontal, TableModel::MaximumWidthRole).toInt();
    const int bound = declared > 0 ? declared : kMaxFittedColumnWidth;
    return qMax(bound, model()->headerData(column, Qt::Horizontal, TableModel::MinimumWidthRole).toInt());
}

bool DataTable::widenFor(int firstRow, int lastRow, int firstColumn, int lastColumn) {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    bool widened = false;
    for (int c = qMax(0, firstColumn); c <= lastColumn && c < _naturalWidths.size(); ++c) {
        for (int r = firstRow; r <= lastRow; ++r) {
            const int width = qMin(measureCell(option, r, c), _boundWidths[c]);
            if (width > _naturalWidths[c]) {
                _naturalWidths[c] = width;
                widened = true;
            }
            if (width > _floorWidths[c]) {
                _floorWidths[c] = width;
                widened = true;
            }
        }
    }
    return widened;
}

// A change that covers every sampled row refits from scratch; a smaller one measures only its
// cells among the sampled rows and those in view, and other rows change nothing.
void DataTable::cellsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
    QAbstractItemModel* m = model();
    if (!m || _fitting)
        return;
    const int sampled = qMin(m->rowCount(), kFitSampleRows);
    if (_naturalWidths.size() != m->columnCount() ||
        (topLeft.row() == 0 && bottomRight.row() >= sampled - 1 && sampled > 0)) {
        fitColumns();
        return;
    }
    bool widened = false;
    const int lastSampled = qMin(bottomRight.row(), sampled - 1);
    if (topLeft.row() <= lastSampled)
        widened |= widenFor(topLeft.row(), lastSampled, topLeft.column(), bottomRight.column());
    const auto [firstInView, lastInView] = rowsInView();
    const int first = std::max({topLeft.row(), firstInView, sampled});
    const int last = qMin(bottomRight.row(), lastInView);
    if (first <= last)
        widened |= widenFor(first, last, topLeft.column(), bottomRight.column());
    if (widened)
        applyWidths();
}

// Rows scrolled into view past the sampled ones are measured as they come: a wider cell there
// widens its column, so what the user sees is never cut below the column's bound.
void DataTable::rowsScrolled() {
    QAbstractItemModel* m = model();
    if (!m || _fitting || _naturalWidths.size() != m->columnCount())
        return;
    const auto [firstInView, lastInView] = rowsInView();
    const int first = qMax(firstInView, qMin(m->rowCount(), kFitSampleRows));
    if (first <= lastInView && widenFor(first, lastInView, 0, m->columnCount() - 1))
        applyWidths();
}

// The natural widths do not depend on the view's width: only share the space out again.
void DataTable::widthChanged() {
    if (model() && _naturalWidths.size() == model()->columnCount())
        applyWidths();
    else
        fitColumns();
}

// Brings the widest columns down to one common width, never below `floors`, until the columns
// fit `target` (or every wide column is at its floor; the table then scrolls).
void DataTable::squeezeWidest(QList<int>& widths, const QList<int>& floors, int target) {
    auto total = [&](int ceiling) {
        int sum = 0;
        for (qsizetype c = 0; c < widths.size(); ++c)
            sum += qMax(floors[c], qMin(widths[c], ceiling));
        return sum;
    };
    // The largest common ceiling that fits.
    int low = 0;
    int high = *std::max_element(widths.cbegin(), widths.cend());
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (total(middle) <= target)
            low = middle;
        else
            high = middle - 1;
    }
    for (qsizetype c = 0; c < widths.size(); ++c)
        widths[c] = qMax(floors[c], qMin(widths[c], low));
}

// Lays the columns out over the view, in this order of preference:
// 1. at their fitted widths, the view's extra width shared out;
// 2. the columns with the widest headings narrowed to one common width, their headings whole
//    on two lines (the cells are never narrowed: a cut value hides what the user came for,
//    and the table scrolling sideways inside its card costs less);
// 3. scrolling sideways with the floors of 2, over the minimum content width at least.
void DataTable::applyWidths() {
    _fitting = true;
    QList<int> widths = _naturalWidths;
    const int columns = static_cast<int>(widths.size());
    const int natural = std::accumulate(widths.cbegin(), widths.cend(), 0);
    const int view = viewport()->width();
    int target = view;
    if (natural > view && _floorWidths.size() == columns) {
        if (std::accumulate(_floorWidths.cbegin(), _floorWidths.cend(), 0) > view)
            target = qMax(view, _minimumContentWidth);
        if (natural > target)
            squeezeWidest(widths, _floorWidths, target);
    }
    // What is left over is shared out: the view's extra width, or after squeezing the few pixels
    // that one common width for the widest columns cannot fill.
    const int laidOut = std::accumulate(widths.cbegin(), widths.cend(), 0);
    if (laidOut > 0 && laidOut < target && columns > 0) {
        int extra = target - laidOut;
        const int share = extra / columns;
        for (int c = 0; c < columns; ++c)
            widths[c] += share;
        extra -= share * columns;
        widths[columns - 1] += extra;
    }
    for (int c = 0; c < columns; ++c)
        _header->resizeSection(c, widths[c]);
    _fitting = false;
    _header->updateLineCount();
    // The horizontal scroll bar may have come or gone with the new widths.
    if (_growToContents)
        updateHeight();
}

void DataTable::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    widthChanged();
}

// The viewport also changes width when a scroll bar comes or goes.
bool DataTable::viewportEvent(QEvent* event) {
    const bool handled = QTableView::viewportEvent(event);
    if (event->type() == QEvent::Resize) {
        widthChanged();
        rowsScrolled(); // a taller viewport shows more rows
    }
    return handled;
}

void DataTable::focusInEvent(QFocusEvent* event) {
    // A table entered with the keyboard starts at its first row. A click makes the clicked
    // cell current itself; making the first cell current first would scroll a table scrolled
    // sideways back to its start under the pointer, between the press and the release.
    if (event->reason() != Qt::MouseFocusReason && !currentIndex().isValid() && model() &&
        model()->rowCount() > 0)
        setCurrentIndex(model()->index(0, 0));
    QTableView::focusInEvent(event);
    updateRow(currentIndex().row());
}

void DataTable::keyPressEvent(QKeyEvent* event) {
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                       event->modifiers() == Qt::NoModifier;
    const bool menu = event->key() == Qt::Key_Menu ||
                      (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (enter || menu) {
        openRowActions();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

QMenu* DataTable::openRowActions() {
    auto* tableModel = qobject_cast<TableModel*>(model());
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    if (!tableModel || row >= tableModel->rowCount())
        return nullptr;
    struct Found {
        int column;
        CellAction action;
    };
    QList<Found> found;
    for (int column = 0; column < tableModel->columnCount(); ++column) {
        const CellContent content = tableModel->index(row, column).data(TableModel::CellRole).value<CellContent>();
        for (const CellAction& action : content.actions)
            found.append({column, action});
    }
    if (found.isEmpty())
        return nullptr;
    // The buttons in sight first, so that a menu opens by them.
    scrollTo(tableModel->index(row, found.first().column));
    const auto eventFor = [this, row](const Found& entry) {
        ActionEvent event;
        event.row = row;
        event.column = entry.column;
        event.actionId = entry.action.id;
        const QRect button = TableDelegate::actionRect(this, model()->index(row, entry.column), entry.action.id);
        event.globalButtonRect = QRect(viewport()->mapToGlobal(button.topLeft()), button.size());
        return event;
    };
    const auto press = [this, tableModel](const ActionEvent& event) {
        emit actionTriggered(event.row, event.actionId, event.globalButtonRect);
        tableModel->triggerAction(event);
    };
    if (found.size() == 1) {
        press(eventFor(found.first()));
        return nullptr;
    }
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const Found& entry : found) {
        const ActionEvent event = eventFor(entry);
        // Pressed once the menu has closed: the action may replace the rows, and the menu.
        QAction* item = menu->addAction(entry.action.text.isEmpty() ? entry.action.toolTip : entry.action.text);
        connect(item, &QAction::triggered, this, [press, event] { press(event); }, Qt::QueuedConnection);
    }
    menu->popup(eventFor(found.first()).globalButtonRect.bottomLeft());
    return menu;
}

// The whole current row is marked, not its cell: these repaint the rows whose mark changes.
void DataTable::updateRow(int row) {
    if (row >= 0)
        viewport()->update(QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row)));
}

void DataTable::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    updateRow(previous.row());
    updateRow(current.row());
}

void DataTable::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    updateRow(currentIndex().row());
}

void DataTable::exportCsv(const QString& suggestedName) {
    if (!model())
        return;
    const QString suggested = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                  .filePath(suggestedName + QStringLiteral(".csv"));
    const QString path = _chooseFile ? _chooseFile(this, suggested)
                                     : QFileDialog::getSaveFileName(this, QStringLiteral("Export as CSV"), suggested,
                                                                    QStringLiteral("CSV files (*.csv)"));
    if (path.isEmpty())
        return;
    QSaveFile file(path);
    const QByteArray csv = tableToCsv(*model());
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit()) {
        showSnackBar(QStringLiteral("Could not save %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    showSnackBar(QStringLiteral("Saved %1 rows to %2").arg(model()->rowCount()).arg(QDir::toNativeSeparators(path)));
}

// A right click offers the export (the Menu key opens the row's actions instead).
void DataTable::contextMenuEvent(QContextMenuEvent* event) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* csv = menu->addAction(QStringLiteral("Export as CSV\u2026"));
    connect(csv, &QAction::triggered, this, [this] { exportCsv(suggestedExportName()); }, Qt::QueuedConnection);
    menu->popup(event->globalPos());
}

QString DataTable::suggestedExportName() const {
    QString name = accessibleName().simplified();
    name.remove(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")));
    return name.isEmpty() ? QStringLiteral("table") : name;
}

bool DataTable::printRows(const QString& title) {
    if (!model())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    const bool chosen = _choosePrinter ? _choosePrinter(printer, this) : [&printer, this, &title] {
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(QStringLiteral("Print ") + title);
        return dialog.exec() == QDialog::Accepted;
    }();
    if (!chosen)
        return false;
    QTextDocument document;
    document.setDefaultFont(font());
    document.setHtml(tableToHtml(*model(), title));
    document.print(&printer);
    return printer.printerState() != QPrinter::Error;
}

} // namespace qel
