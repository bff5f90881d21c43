#pragma once

// The table view every table screen uses: a TableDelegate, a bold heading row on light
// grey, fixed 48px rows, no selection or editing, per-pixel scrolling, and column widths
// fitted to the headings, the first rows and the rows in view (never to all rows, so a long
// table costs only its visible rows). A column is never narrower than its cells up to its
// bound: when the columns are wider together than the view, the table scrolls sideways.

#include <QTableView>

#include <functional>
#include <utility>

class QMenu;
class QPrinter;

namespace qel {

class TableDelegate;
class TableHeader;

class DataTable : public QTableView {
    Q_OBJECT

public:
    // Rows sampled when fitting the column widths, besides the rows in view.
    static constexpr int kFitSampleRows = 200;
    // The rows in view measured at most (a table grown to all its rows shows them all).
    static constexpr int kMaxRowsInView = 100;
    // No column is fitted wider than this unless its ColumnSpec::maxWidth says otherwise (nor
    // narrower than its heading or minWidth): room for a name with its department or a list of
    // modules (some 55 characters), while one corrupt or pasted text does not make its column
    // as wide as itself for every row. Cut cells show their whole text in a tool tip.
    static constexpr int kMaxFittedColumnWidth = 400;
    // Identifier, badge and button columns are fitted to their whole contents up to this:
    // wider than any real code or status, so that only a corrupt one is cut.
    static constexpr int kMaxWholeColumnWidth = 600;

    explicit DataTable(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    TableDelegate* tableDelegate() const { return _delegate; }

    // The width the columns are laid out over, at least, once the table has to scroll
    // sideways (the view is narrower than the columns even with their headings on two lines).
    // While they can all be seen, they fill the view and the table does not scroll.
    void setMinimumContentWidth(int width);
    int minimumContentWidth() const { return _minimumContentWidth; }

    // When on, the view is as tall as its heading and rows (for tables inside a scrolling
    // page), but never taller than `maximumHeight`: beyond that it scrolls its rows itself,
    // so a long table keeps its heading row in sight and costs only its visible rows.
    void setGrowToContents(bool grow, int maximumHeight = QWIDGETSIZE_MAX);

    // Fits the column widths again (done automatically when the model or size changes). When
    // only some sampled rows or rows in view change, or rows scroll into view, just those are
    // measured, and a column only widens.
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
    void rowsScrolled();
    int measureCell(const QStyleOptionViewItem& option, int row, int column) const;
    std::pair<int, int> rowsInView() const;
    // Measures the cells of the given rows and columns and widens the natural widths and
    // floors of the columns they need wider; whether any was.
    bool widenFor(int firstRow, int lastRow, int firstColumn, int lastColumn);
    // The widest a fitted column may be (its heading and minimum width always fit).
    int fittedWidthBound(int column) const;
    void applyWidths();
    static void squeezeWidest(QList<int>& widths, const QList<int>& floors, int target);
    void widthChanged();
    void updateHeight();

    TableDelegate* _delegate;
    TableHeader* _header;
    // Per column, the widest of the heading, the minimum width and the measured cells (up to
    // the column's bound) at the last fit; changed cells can only widen it until the next
    // full fit.
    QList<int> _naturalWidths;
    // Per column, the narrowest it is laid out at: the widest of its minimum width, its
    // heading on two lines and its measured cells.
    QList<int> _floorWidths;
    // Per column, as at the last fit: the widest it is fitted to.
    QList<int> _boundWidths;
    int _minimumContentWidth = 0;
    bool _growToContents = false;
    int _maximumGrowHeight = QWIDGETSIZE_MAX;
    bool _fitting = false;
};

} // namespace qel
