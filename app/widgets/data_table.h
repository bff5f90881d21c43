#pragma once

// The table view every table screen uses: a TableDelegate, a bold heading row on light
// grey, fixed 48px rows, no selection or editing, per-pixel scrolling, and column widths
// fitted to the headings and the first rows (never to all rows, so a long table costs only
// its visible rows).

#include <QTableView>

namespace qel {

class TableDelegate;

class DataTable : public QTableView {
    Q_OBJECT

public:
    // Rows sampled when fitting the column widths.
    static constexpr int kFitSampleRows = 200;
    // No column is fitted wider than this unless its ColumnSpec::maxWidth says otherwise (nor
    // narrower than its heading or minWidth): one long name must not push the other columns
    // out of view. Cut cells show their whole text in a tool tip.
    static constexpr int kMaxFittedColumnWidth = 300;
    // When the columns are wider together than the view (or the minimum content width), the
    // widest are narrowed first, to one common width but not below this (nor below their
    // heading or minWidth), before the table scrolls sideways.
    static constexpr int kSqueezedColumnWidth = 120;

    explicit DataTable(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    TableDelegate* tableDelegate() const { return _delegate; }

    // The columns together are at least this wide (extra width is shared out); the table
    // scrolls horizontally when the view is narrower.
    void setMinimumContentWidth(int width);
    int minimumContentWidth() const { return _minimumContentWidth; }

    // When on, the view is as tall as its heading and rows (for tables inside a scrolling
    // page), but never taller than `maximumHeight`: beyond that it scrolls its rows itself,
    // so a long table keeps its heading row in sight and costs only its visible rows.
    void setGrowToContents(bool grow, int maximumHeight = QWIDGETSIZE_MAX);

    // Fits the column widths again (done automatically when the model or size changes). When
    // only some sampled rows change, just those are measured, and a column only widens.
    void fitColumns();
    // The width column `column` was fitted to, before the view's extra width is shared out
    // (0 before the first fit).
    int fittedWidth(int column) const { return _naturalWidths.value(column); }

signals:
    void actionTriggered(int row, const QString& actionId, const QRect& globalButtonRect);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void modelChanged();
    void rowsChanged(const QModelIndex& parent, int first, int last);
    void cellsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    int measureCell(const QStyleOptionViewItem& option, int row, int column) const;
    // The widest a fitted column may be (its heading and minimum width always fit).
    int fittedWidthBound(int column) const;
    void applyWidths();
    void squeezeWidest(QList<int>& widths, int target) const;
    void widthChanged();
    void updateHeight();

    TableDelegate* _delegate;
    // Per column, the widest of the heading, the minimum width and the sampled cells at the
    // last fit; changed cells can only widen it until the next full fit.
    QList<int> _naturalWidths;
    // Per column, its heading's width or its minimum width, whichever is larger.
    QList<int> _floorWidths;
    int _minimumContentWidth = 0;
    bool _growToContents = false;
    int _maximumGrowHeight = QWIDGETSIZE_MAX;
    bool _fitting = false;
};

} // namespace qel
