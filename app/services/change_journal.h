#pragma once

// What changed in the engine's lists, so that a screen refreshed after a notification can touch
// only the rows that changed.
//
// Every engine operation that changes a list records it here before it notifies: the positions
// of the records it changed in place, or that the list changed shape (replaced by a data load,
// an insertion at the front, an append). A view keeps a ListMark per list it shows and asks
// since(mark, list) at its next refresh; several notifications may have come in between. The
// answer is exact or coarser, never finer: when the journal cannot tell (too much happened, the
// view never looked, or the list in the engine is not the one the journal last saw, as when a
// test assigns it directly), the answer is "everything", and the view re-reads the whole list.

#include <QList>

#include <deque>

namespace qel {

// What changed in one list since a mark.
struct ListChanges {
    bool everything = false;
    QList<qsizetype> rows; // positions changed in place, ascending and distinct, when not everything

    static ListChanges all() { return ListChanges{true, {}}; }
    bool isEmpty() const { return !everything && rows.isEmpty(); }
};

// A view's place in one list's history.
struct ListMark {
    quint64 version = 0;        // 0: never looked
    const void* data = nullptr; // the list as seen then: a list replaced without the journal knowing
    qsizetype size = -1;        //   shows as another buffer or another length
};

class ListJournal {
public:
    quint64 version() const { return _version; }

    // One record changed in place, at `row`.
    void changed(qsizetype row);
    // Several records changed in place, at `rows` in ascending order.
    void changed(QList<qsizetype> rows);
    // The list was replaced, or records were inserted, removed or moved.
    void reshaped();

    template <typename T> ListMark mark(const QList<T>& list) const {
        return ListMark{_version, list.constData(), list.size()};
    }
    template <typename T> ListChanges since(const ListMark& mark, const QList<T>& list) const {
        if (mark.data != list.constData() || mark.size != list.size())
            return ListChanges::all();
        return since(mark.version);
    }

private:
    ListChanges since(quint64 version) const;

    struct Entry {
        quint64 version;
        QList<qsizetype> rows;
    };
    // Entries are kept while they are few and small; a view further behind re-reads everything.
    static constexpr size_t kMostEntries = 64;
    static constexpr qsizetype kMostRows = 16384;

    quint64 _version = 1;
    quint64 _reshapedAt = 1;
    quint64 _forgottenUpTo = 1; // entries up to this version are gone
    std::deque<Entry> _entries;
    qsizetype _rowsKept = 0;
};

// The journals of the engine's lists.
struct EngineJournal {
    ListJournal flights;
    ListJournal stands;
    ListJournal gates;
    ListJournal counters;
    ListJournal carousels;
    ListJournal turnarounds;
    ListJournal incidents;
    ListJournal invoices;
    ListJournal bags;
    ListJournal fboMovements;
    ListJournal rampTasks;
    ListJournal airportUsers;
};

} // namespace qel
