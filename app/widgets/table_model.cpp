/*
 * Answers a view's questions about cells and headings from two sources: cells are built on demand
 * by the subclass's cell(), while headings and widths come from the stored column list. That list
 * is replaced as a whole through setColumnInfo, inside a model reset. The column getters accept an
 * index out of range and return an empty, zero or false value.
 */
#include "widgets/table_model.h"

#include <QApplication>
#include <QFont>

namespace qel {

int TableModel::columnCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children: the table is flat.
    return parent.isValid() ? 0 : static_cast<int>(_columns.size());
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
    case CellRole:
        // Each role calls cell() anew, and RecordTableModel then runs all the callbacks of the
        // column. A caller that needs several properties gets them in one call through this role.
        return QVariant::fromValue(cell(index.row(), index.column()));
    case Qt::DisplayRole:
        return cell(index.row(), index.column()).text;
    case Qt::ForegroundRole: {
        const QColor color = cell(index.row(), index.column()).color;
        // An invalid variant, not an invalid colour, tells the reader that the cell sets none.
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(cell(index.row(), index.column()).alignment);
    case Qt::FontRole: {
        const CellContent content = cell(index.row(), index.column());
        // A plain cell names no font, so the view's own stays in use.
        if (!content.bold && !content.monospace)
            return {};
        QFont font = content.monospace ? AppTheme::monospaceFont() : QApplication::font();
        font.setBold(content.bold);
        return font;
    }
    case Qt::ToolTipRole: {
        const QString tip = cell(index.row(), index.column()).toolTip;
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    case BadgeRole:
        return cell(index.row(), index.column()).badge;
    case IconRole:
        return cell(index.row(), index.column()).icon;
    case ActionsRole:
        return QVariant::fromValue(cell(index.row(), index.column()).actions);
    default:
        return {};
    }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Checked before _columns is indexed below; row headings and sections out of range get the
    // base class's answer.
    if (orientation != Qt::Horizontal || section < 0 || section >= _columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        return _columns[section].heading;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(_columns[section].alignment);
    case MinimumWidthRole:
        return _columns[section].minWidth;
    case Qt::ForegroundRole: {
        const QColor color = _columns[section].headingColor;
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case MaximumWidthRole:
        return _columns[section].maxWidth;
    case KeepWholeRole:
        return _columns[section].keepWhole;
    default:
        return {};
    }
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
    // Enabled but not selectable, so a view cannot select cells.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void TableModel::setHeading(int column, const QString& heading) {
    // An unchanged heading emits nothing, which spares the header a needless update. The new text
    // lives only in _columns: RecordTableModel keeps its specs as they were, and a later
    // setColumns brings their headings back.
    if (column < 0 || column >= _columns.size() || _columns[column].heading == heading)
        return;
    _columns[column].heading = heading;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QString TableModel::heading(int column) const {
    return column >= 0 && column < _columns.size() ? _columns[column].heading : QString();
}

QColor TableModel::headingColor(int column) const {
    return column >= 0 && column < _columns.size() ? _columns[column].headingColor : QColor();
}

int TableModel::minimumWidth(int column) const {
    return column >= 0 && column < _columns.size() ? _columns[column].minWidth : 0;
}

int TableModel::maximumWidth(int column) const {
    return column >= 0 && column < _columns.size() ? _columns[column].maxWidth : 0;
}

bool TableModel::keepsWhole(int column) const {
    return column >= 0 && column < _columns.size() && _columns[column].keepWhole;
}

bool TableModel::holdsButtonsOnly(int column) const {
    return column >= 0 && column < _columns.size() && _columns[column].buttonsOnly;
}

void TableModel::markAllRowsChanged() {
    const int rows = rowCount();
    // Without rows or columns there is no last cell, and the range would end in an invalid index.
    // With 3 rows and 4 columns it runs from (0, 0) to (2, 3). The signal names no roles, which
    // means that all of them may have changed.
    if (rows > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
}

} // namespace qel
