/*
 * Numbers every change to a list and keeps the rows of recent ones, so that a mark from an earlier
 * version is answered with the union of the rows changed after it.
 */
#include "services/change_journal.h"

#include <algorithm>

namespace qel {

void ListJournal::changed(qsizetype row) {
    changed(QList<qsizetype>{row});
}

void ListJournal::changed(QList<qsizetype> rows) {
    ++_version;
    _rowsKept += rows.size();
    _entries.push_back(Entry{_version, std::move(rows)});
    // The oldest entries go first. A single change of more than 16384 rows drops even itself, so
    // marks from before it get "everything".
    while (!_entries.empty() && (_entries.size() > kMostEntries || _rowsKept > kMostRows)) {
        _forgottenUpTo = _entries.front().version;
        _rowsKept -= _entries.front().rows.size();
        _entries.pop_front();
    }
}

void ListJournal::reshaped() {
    ++_version;
    _reshapedAt = _version;
    _entries.clear();
    _rowsKept = 0;
}

ListChanges ListJournal::since(quint64 version) const {
    if (version < _reshapedAt || version < _forgottenUpTo)
        return ListChanges::all();
    ListChanges changes;
    for (const Entry& entry : _entries) {
        if (entry.version <= version)
            continue;
        if (changes.rows.isEmpty()) {
            changes.rows = entry.rows;
            continue;
        }
        QList<qsizetype> merged;
        merged.reserve(changes.rows.size() + entry.rows.size());
        // Both inputs must be ascending: {2, 5} and {5, 9} merge to {2, 5, 9}.
        std::set_union(changes.rows.cbegin(), changes.rows.cend(), entry.rows.cbegin(), entry.rows.cend(),
                       std::back_inserter(merged));
        changes.rows = std::move(merged);
    }
    return changes;
}

} // namespace qel
