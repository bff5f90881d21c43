#pragma once

// The table view every table screen uses: a TableDelegate, a bold heading row on light
// grey, fixed 48px rows, no selection or editing, per-pixel scrolling, and column widths
// fitted to the headings and the first rows (never to all rows, so a long table costs only
// its visible rows).

#include <QTableView>

#include <functional>

class QMenu;
class QPrinter;

namespace qel {

class TableDelegate;
class TableHeader;

class DataTable : public QTableView {
    Q_OBJECT

public:
    // Rows sampled when fitting the column widths.
    static constexpr int kFitSampleRows = 200;
    // No column is fitted wider than this unless its ColumnSpec::maxWidth says otherwise (nor
    // narrower than its heading or minWidth): one long name must not push the other columns
    // out of view. Cut cells show their whole text in a tool tip.
    static constexpr int kMaxFittedColumnWidth = 300;
    // When the columns are wider together than the view, the widest are narrowed first, to one
    // common width, their cells not below this (nor their heading, which wraps onto a second
    // line, or minWidth; a heading is cut only when that spares a sideways scroll), before the
    // table scrolls sideways (see applyWidths). The cells of identifier columns
    // (ColumnSpec::identifier) and of columns with buttons are never cut.
    static constexpr int kSqueezedColumnWidth = 120;
    // Identifier columns and columns with buttons are fitted to their whole contents up to
    // this: wider than any real code, so that only a corrupt one is cut.
    static constexpr int kMaxWholeColumnWidth = 600;

    explicit DataTable(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    TableDelegate* tableDelegate() const { return _delegate; }

    // The width the columns are laid out over, at least, once the table has to scroll
    // sideways (the view is narrower than the columns even narrowed to their floors). While
    // they can all be seen narrowed, they fill the view and the table does not scroll.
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
    // Whether column `column`'s heading is cut (it then shows whole in a tool tip).
    bool isHeadingCut(int column) const;

    // From the keyboard: the current row's buttons (Enter, the Menu key or Shift+F10). One
    // button is pressed; several are offered in a menu at the row (its one QMenu, returned).
    QMenu* openRowActions();

    // Asks where to save the table as CSV (csv_export.h), named after `suggestedName`, writes it
    // and says on the snack bar what became of it. The chooser is a seam for tests.
    void exportCsv(const QString& suggestedName);
    // Prints the rows as shown under `title`, through the print dialog (a seam for tests: the
    // chooser sets the printer up and says whether to print). False when nothing was printed.
    bool printRows(const QString& title);
    void setPrinterChooser(std::function<bool(QPrinter&, QWidget*)> choose) { _choosePrinter = std::move(choose); }
    // The file name the export suggests: the table's name, without what a file name cannot hold.
    QString suggestedExportName() const;
    void setSaveFileChooser(std::function<QString(QWidget*, const QString&)> choose) { _chooseFile = std::move(choose); }

    // The line an empty table shows in place of its rows, the same for every table: the shell
    // sets it with the display language and the state of the data ("Loading…", "No records").
    static void setEmptyText(const QString& text);
    static QString emptyText();

signals:
    void actionTriggered(int row, const QString& actionId, const QRect& globalButtonRect);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void updateRow(int row);
    std::function<QString(QWidget*, const QString&)> _chooseFile;
    std::function<bool(QPrinter&, QWidget*)> _choosePrinter;
    void modelChanged();
    void rowsChanged(const QModelIndex& parent, int first, int last);
    void cellsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    int measureCell(const QStyleOptionViewItem& option, int row, int column) const;
    // The widest a fitted column may be (its heading and minimum width always fit); after
    // _keptWhole is set.
    int fittedWidthBound(int column) const;
    void applyWidths();
    // Raises the floors of `column` for a cell `cellWidth` wide.
    void raiseFloors(int column, int cellWidth);
    static void squeezeWidest(QList<int>& widths, const QList<int>& floors, int target);
    void widthChanged();
    void updateHeight();

    TableDelegate* _delegate;
    TableHeader* _header;
    // Per column, the widest of the heading, the minimum width and the sampled cells at the
    // last fit; changed cells can only widen it until the next full fit.
    QList<int> _naturalWidths;
    // Per column, the narrowest it is squeezed to: the widest of its minimum width, its
    // heading on two lines and its sampled cells (those only up to kSqueezedColumnWidth,
    // unless the column is kept whole).
    QList<int> _floorWidths;
    // The same when headings may be cut too: the heading counts only up to
    // kSqueezedColumnWidth.
    QList<int> _cutHeadingFloorWidths;
    // Per column, as at the last fit: the widest it is fitted to, and whether its cells are
    // kept whole (an identifier or buttons).
    QList<int> _boundWidths;
    QList<bool> _keptWhole;
    int _minimumContentWidth = 0;
    bool _growToContents = false;
    int _maximumGrowHeight = QWIDGETSIZE_MAX;
    bool _fitting = false;
};

} // namespace qel
