#pragma once

// The rows of a table model kept in step with an engine list: the records of the list that pass
// the screen's filter, in list order, each a copy (a model never shares the engine's list, which
// would make the engine's next change copy the whole list).
//
// A refresh is told what changed (ListChanges, from the engine's journal). When only some
// records changed in place, only those are looked at: a row is updated, inserted or removed as
// its record now passes the filter or not, so one change at 100,000 records costs what one row
// costs. When everything may have changed, the whole list is compared with the rows, and only
// the rows that differ are copied and announced.
//
// The model announces through RowEvents, since beginInsertRows() and its kin are protected; a
// table model that derives from SyncedTableModel has them ready (rowEvents()).

#include "services/change_journal.h"

#include <QAbstractTableModel>
#include <QList>

#include <algorithm>
#include <functional>
#include <utility>

namespace qel {

struct RowEvents {
    std::function<void()> beginReset;
    std::function<void()> endReset;
    std::function<void(int row)> beginInsert;
    std::function<void()> endInsert;
    std::function<void(int row)> beginRemove;
    std::function<void()> endRemove;
    std::function<void(int first, int last)> changed; // rows first..last changed
};

// A table model whose rows a SyncedRows keeps: its announcements, as this model's own.
class SyncedTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

protected:
    RowEvents rowEvents() {
        return RowEvents{
            .beginReset = [this] { beginResetModel(); },
            .endReset = [this] { endResetModel(); },
            .beginInsert = [this](int row) { beginInsertRows({}, row, row); },
            .endInsert = [this] { endInsertRows(); },
            .beginRemove = [this](int row) { beginRemoveRows({}, row, row); },
            .endRemove = [this] { endRemoveRows(); },
            .changed =
                [this](int first, int last) {
                    if (columnCount() > 0)
                        emit dataChanged(index(first, 0), index(last, columnCount() - 1));
                },
        };
    }
};

template <typename T> class SyncedRows {
public:
    const QList<T>& records() const { return _records; }
    qsizetype size() const { return _records.size(); }
    const T& at(qsizetype row) const { return _records.at(row); }
    // Where a row's record is in the source list (valid after sync()).
    qsizetype sourceIndex(qsizetype row) const { return _sources.at(row); }

    // Rows replaced by a list that was not taken from a source; the next sync re-reads it all.
    void assign(QList<T> records) {
        _records = std::move(records);
        _sources.clear();
        _synced = false;
    }

    // Starts a new set of rows (a reset), whatever was shown before.
    template <typename Keep> void reset(const QList<T>& source, Keep keep, const RowEvents& events) {
        events.beginReset();
        _records.clear();
        _sources.clear();
        _synced = false;
        events.endReset();
        syncAll(source, keep, events);
    }

    template <typename Keep>
    void sync(const QList<T>& source, Keep keep, const ListChanges& changes, const RowEvents& events) {
        if (changes.everything || !_synced) {
            syncAll(source, keep, events);
            return;
        }
        QList<qsizetype> changedRows;
        for (const qsizetype index : changes.rows) {
            if (index < 0 || index >= source.size())
                continue;
            const T& record = source.at(index);
            const auto at = std::lower_bound(_sources.cbegin(), _sources.cend(), index);
            const int row = static_cast<int>(at - _sources.cbegin());
            const bool shown = at != _sources.cend() && *at == index;
            const bool passes = keep(record);
            if (shown && passes) {
                if (!(record == _records.at(row))) {
                    _records[row] = record;
                    changedRows.append(row);
                }
            } else if (shown) {
                flush(changedRows, events);
                events.beginRemove(row);
                _records.removeAt(row);
                _sources.removeAt(row);
                events.endRemove();
            } else if (passes) {
                flush(changedRows, events);
                events.beginInsert(row);
                _records.insert(row, record);
                _sources.insert(row, index);
                events.endInsert();
            }
        }
        flush(changedRows, events);
    }

private:
    // Rows from here on are announced as one range: views measure or repaint what they show, and
    // one signal for thousands of scattered rows costs less than thousands of signals.
    static constexpr int kSingleRowsBelow = 256;

    // Announces changed rows (ascending): each run of neighbours on its own near the top, the
    // rest together.
    static void flush(QList<qsizetype>& rows, const RowEvents& events) {
        qsizetype i = 0;
        while (i < rows.size() && rows.at(i) < kSingleRowsBelow) {
            qsizetype end = i;
            while (end + 1 < rows.size() && rows.at(end + 1) == rows.at(end) + 1)
                ++end;
            events.changed(static_cast<int>(rows.at(i)), static_cast<int>(rows.at(end)));
            i = end + 1;
        }
        if (i < rows.size())
            events.changed(static_cast<int>(rows.at(i)), static_cast<int>(rows.constLast()));
        rows.clear();
    }

    template <typename Keep> void syncAll(const QList<T>& source, Keep keep, const RowEvents& events) {
        // The filter is asked once for each record (for a search over 100,000 records it is most
        // of the work): the rows' positions in the source first, then the rows from them.
        QList<qsizetype> sources;
        sources.reserve(source.size());
        for (qsizetype index = 0; index < source.size(); ++index) {
            if (keep(source.at(index)))
                sources.append(index);
        }
        if (sources.size() != _records.size()) {
            QList<T> rows;
            rows.reserve(sources.size());
            for (const qsizetype index : std::as_const(sources))
                rows.append(source.at(index));
            events.beginReset();
            _records = std::move(rows);
            _sources = std::move(sources);
            _synced = true;
            events.endReset();
            return;
        }
        qsizetype first = -1;
        qsizetype last = -1;
        for (qsizetype row = 0; row < sources.size(); ++row) {
            const T& record = source.at(sources.at(row));
            if (!(record == _records.at(row))) {
                _records[row] = record;
                if (first < 0)
                    first = row;
                last = row;
            }
        }
        _sources = std::move(sources);
        _synced = true;
        if (first >= 0)
            events.changed(static_cast<int>(first), static_cast<int>(last));
    }

    QList<T> _records;
    QList<qsizetype> _sources; // for each row, its record's position in the source
    bool _synced = false;
};

} // namespace qel
