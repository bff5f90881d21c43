#pragma once

// The generic table. A screen declares its columns as data (ColumnSpec<T>: heading, text,
// colour, badge, icon, action buttons) and hands the model the records to show;
// TableDelegate paints every cell from that description, so no row owns a widget and the
// cost of a table is the cost of its visible rows.
//
//   auto* model = new RecordTableModel<FlightRecord>({
//       {.heading = t("flight"), .text = [](const FlightRecord& f) { return f.flightNumber; },
//        .icon = [](const FlightRecord& f) { return f.flightType == "DEPARTURE" ? "flight_takeoff"
//                                                                                : "flight_land"; },
//        .bold = true},
//       {.heading = t("status"), .text = [](const FlightRecord& f) { return f.status; },
//        .color = [](const FlightRecord& f) { return AppTheme::getStatusColor(f.status); },
//        .badge = true},
//       {.heading = "ACTIONS",
//        .actions = [](const FlightRecord&) { return QList<CellAction>{{.id = "menu", .icon = "more_vert",
//                                                                        .style = ActionStyle::Icon}}; },
//        .onAction = [this](const FlightRecord& f, const ActionEvent& e) { showMenu(f.id, e.menuAnchor());
//        }},
//   }, this);
//   model->syncRecords(engine.flights, keep, changes);   // on every refresh (or setRecords)
//   auto* table = new DataTable(this); table->setModel(model);

#include "theme/app_theme.h"
#include "widgets/badge.h"
#include "widgets/synced_rows.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QMetaType>
#include <QRect>
#include <QString>

#include <concepts>
#include <functional>
#include <utility>

namespace qel {

enum class ActionStyle {
    Text,     // label in the colour (text button)
    Outlined, // label and rounded border in the colour
    Filled,   // white label on the colour
    Icon      // the icon alone, with its tool tip
};

// One button drawn inside a cell.
struct CellAction {
    QString id = {};   // reported back when the button is clicked
    QString text = {}; // label (may be empty for Icon)
    QString icon = {}; // Material icon (leading, or the whole button for Icon)
    QString toolTip = {};
    QColor color = QColor::fromRgba(AppTheme::kPrimary);
    ActionStyle style = ActionStyle::Text;
};

// A click on a cell's button.
struct ActionEvent {
    int row = -1;
    int column = -1;
    QString actionId;
    QRect globalButtonRect; // where the button is on screen
    QPoint menuAnchor() const { return globalButtonRect.bottomLeft(); }
};

// Everything the delegate needs to paint one cell.
struct CellContent {
    QString text;
    QColor color; // text colour, or the badge colour; invalid: the theme's text colour
    bool badge = false;
    BadgeStyle badgeStyle = BadgeStyle::Tinted;
    QString icon;
    QColor iconColor;
    QList<CellAction> actions;
    bool bold = false;
    bool monospace = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString toolTip;
    QString subtitle; // a second, smaller grey line under the text
    QString avatar;   // a letter in a circle before the text, in iconColor on a tint of it
};

// One column of a table of T.
template <typename T> struct ColumnSpec {
    QString heading = {};
    std::function<QString(const T&)> text = {};
    std::function<QColor(const T&)> color = {}; // text colour, or the badge colour
    bool badge = false;
    BadgeStyle badgeStyle = BadgeStyle::Tinted;
    std::function<QString(const T&)> icon = {}; // leading Material icon
    std::function<QColor(const T&)> iconColor = {};
    std::function<QList<CellAction>(const T&)> actions = {};
    // Called with a copy of the clicked row's record; safe to change the data behind the table.
    std::function<void(const T&, const ActionEvent&)> onAction = {};
    int minWidth = 0;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool bold = false;
    bool monospace = false;
    std::function<QString(const T&)> toolTip = {};
    std::function<QString(const T&)> subtitle = {}; // second line under the text
    std::function<QString(const T&)> avatar = {};   // letter in a circle (iconColor) before the text
    QColor headingColor = {};                       // heading text colour; invalid: the theme's
    // The widest the column is fitted to its contents (0: DataTable::kMaxFittedColumnWidth);
    // longer texts are cut with an ellipsis and shown whole in the cell's tool tip. Width
    // shared out beyond the fitted widths may still make it wider. Below it no cell is cut: a
    // table too narrow for its columns scrolls sideways.
    int maxWidth = 0;
    // An identifier users read or type (a tag, a flight or invoice number, a username): the
    // column is fitted to its whole texts up to DataTable::kMaxWholeColumnWidth (no maxWidth
    // bound), as badge and button columns are.
    bool identifier = false;
};

// The type-free part of the model: headings, roles and action dispatch.
class TableModel : public SyncedTableModel {
    Q_OBJECT

public:
    enum Role {
        CellRole = Qt::UserRole + 1, // CellContent
        BadgeRole,                   // bool
        IconRole,                    // QString
        ActionsRole,                 // QList<CellAction>
        MinimumWidthRole,            // int, header data
        MaximumWidthRole,            // int, header data (0: the table's default bound)
        KeepWholeRole                // bool, header data: identifier, badge or button column
    };

    using SyncedTableModel::SyncedTableModel;

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    virtual CellContent cell(int row, int column) const = 0;
    // Runs the column's action callback for the event's row.
    virtual void triggerAction(const ActionEvent& event) = 0;

    void setHeading(int column, const QString& heading);
    QString heading(int column) const;
    // Header ForegroundRole; invalid for the theme's heading colour.
    QColor headingColor(int column) const;
    int minimumWidth(int column) const;
    int maximumWidth(int column) const;
    // Whether the column is fitted to its whole contents up to DataTable::kMaxWholeColumnWidth
    // rather than the usual bound: an identifier column, a badge column (a status chip is read
    // whole) or one with buttons (a button cannot be cut).
    bool keepsWhole(int column) const;
    // Whether the column shows buttons and no text (left out of an export).
    bool holdsButtonsOnly(int column) const;

protected:
    struct ColumnInfo {
        QString heading;
        int minWidth = 0;
        Qt::Alignment alignment;
        QColor headingColor;
        int maxWidth = 0;
        bool keepWhole = false;
        bool buttonsOnly = false;
    };
    // Replaces the column descriptions; call inside a model reset.
    void setColumnInfo(QList<ColumnInfo> columns) { _columns = std::move(columns); }
    // Marks every cell changed; call after the records are replaced.
    void markAllRowsChanged();

private:
    QList<ColumnInfo> _columns;
};

template <typename T> class RecordTableModel : public TableModel {
public:
    explicit RecordTableModel(QList<ColumnSpec<T>> columns = {}, QObject* parent = nullptr)
        : TableModel(parent) {
        setColumns(std::move(columns));
    }

    void setColumns(QList<ColumnSpec<T>> columns) {
        beginResetModel();
        _specs = std::move(columns);
        QList<ColumnInfo> info;
        for (const ColumnSpec<T>& spec : _specs)
            info.append({spec.heading, spec.minWidth, spec.alignment, spec.headingColor, spec.maxWidth,
                         spec.identifier || spec.badge || static_cast<bool>(spec.actions),
                         static_cast<bool>(spec.actions) && !spec.text});
        setColumnInfo(std::move(info));
        endResetModel();
    }

    // Shows `records` in this order. Rows that stay keep their place (scroll position and
    // hover survive a refresh); added or removed rows are announced at the end, and every row
    // is announced as changed.
    void setRecords(QList<T> records) {
        replaceRecords(std::move(records));
        markAllRowsChanged();
    }

    // For tables whose cells depend on nothing but their record (not on outside state such as
    // a language or a selection; otherwise use setRecords). With the same number of rows, only
    // the rows whose record differs from the one shown before are announced as changed (one
    // range, from the first to the last such row), so an update that changes a few records
    // costs what those rows cost. A different number of rows resets the model (the rows shown
    // are then another set, and one reset costs less than moves plus changes).
    void updateRecords(QList<T> records) requires std::equality_comparable<T> {
        if (records.size() != _rows.size()) {
            beginResetModel();
            _rows.assign(std::move(records));
            endResetModel();
            return;
        }
        qsizetype first = -1;
        qsizetype last = -1;
        for (qsizetype row = 0; row < records.size(); ++row) {
            if (!(records.at(row) == _rows.at(row))) {
                if (first < 0)
                    first = row;
                last = row;
            }
        }
        _rows.assign(std::move(records));
        if (first >= 0 && columnCount() > 0)
            emit dataChanged(index(static_cast<int>(first), 0),
                             index(static_cast<int>(last), columnCount() - 1));
    }

    // Shows the records of `source` that `keep` accepts, in order, for lists kept in the engine
    // (see SyncedRows). `changes` says what changed in `source` since the last call (from the
    // engine's journal); without it, or when it says everything, every record is compared with
    // its row and only the rows that differ are copied in and announced, while a different
    // number of passing records resets the model. The model keeps a list of its own, never one
    // shared with `source`. The same restriction as updateRecords applies: cells must depend on
    // their record alone.
    template <typename Keep>
    void syncRecords(const QList<T>& source, Keep keep,
                     const ListChanges& changes = ListChanges::all()) requires std::equality_comparable<T> {
        _rows.sync(source, keep, changes, rowEvents());
    }

    const QList<T>& records() const { return _rows.records(); }
    const T& record(int row) const { return _rows.at(row); }
    const ColumnSpec<T>& column(int column) const { return _specs.at(column); }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(_rows.size());
    }

    CellContent cell(int row, int column) const override {
        CellContent content;
        if (row < 0 || row >= _rows.size() || column < 0 || column >= _specs.size())
            return content;
        const T& record = _rows.at(row);
        const ColumnSpec<T>& spec = _specs.at(column);
        if (spec.text)
            content.text = spec.text(record);
        if (spec.color)
            content.color = spec.color(record);
        content.badge = spec.badge;
        content.badgeStyle = spec.badgeStyle;
        if (spec.icon)
            content.icon = spec.icon(record);
        if (spec.iconColor)
            content.iconColor = spec.iconColor(record);
        if (spec.actions)
            content.actions = spec.actions(record);
        content.bold = spec.bold;
        content.monospace = spec.monospace;
        content.alignment = spec.alignment;
        if (spec.toolTip)
            content.toolTip = spec.toolTip(record);
        if (spec.subtitle)
            content.subtitle = spec.subtitle(record);
        if (spec.avatar)
            content.avatar = spec.avatar(record);
        return content;
    }

    void triggerAction(const ActionEvent& event) override {
        if (event.row < 0 || event.row >= _rows.size() || event.column < 0 || event.column >= _specs.size())
            return;
        // Copies: the callback may change the data behind the table, which replaces the
        // records (and may replace the columns) while it runs.
        const auto callback = _specs.at(event.column).onAction;
        if (!callback)
            return;
        const T record = _rows.at(event.row);
        callback(record, event);
    }

private:
    // Takes `records`, announcing the rows added or removed at the end.
    void replaceRecords(QList<T> records) {
        const int oldCount = rowCount();
        const int newCount = static_cast<int>(records.size());
        if (newCount < oldCount) {
            beginRemoveRows({}, newCount, oldCount - 1);
            _rows.assign(std::move(records));
            endRemoveRows();
        } else if (newCount > oldCount) {
            beginInsertRows({}, oldCount, newCount - 1);
            _rows.assign(std::move(records));
            endInsertRows();
        } else {
            _rows.assign(std::move(records));
        }
    }

    QList<ColumnSpec<T>> _specs;
    SyncedRows<T> _rows;
};

} // namespace qel

Q_DECLARE_METATYPE(qel::CellAction)
Q_DECLARE_METATYPE(qel::CellContent)
Q_DECLARE_METATYPE(qel::ActionEvent)
