#pragma once

// Memory for large answers, used again once the connection that sent one has let it go. Memory a
// process writes for the first time costs the kernel's clearing of every page: for an answer of
// 58 MB (100,000 flights) that was a fifth of the time it took to write. Used from any thread.

#include <QByteArray>
#include <QMutex>

#include <deque>

namespace qel::backend {

class AnswerBuffers {
public:
    // Bodies from this size on are kept; the allocator reuses smaller blocks by itself.
    static constexpr qsizetype kSmallestKept = 1024 * 1024;

    explicit AnswerBuffers(int maxKept) : m_maxKept(maxKept) {}

    // An empty buffer with room for `bytes`: the smallest kept one that is large enough and that
    // nothing else holds any more, or a new one.
    QByteArray take(qsizetype bytes);
    // Remembers `body` (shared, not copied) for a later take(), once the answer is sent. At most
    // `maxKept` are remembered, the latest ones.
    void keep(const QByteArray& body);
    // Lets the memory of every kept buffer go (once nobody else holds it).
    void clear();

private:
    QMutex m_mutex;
    std::deque<QByteArray> m_kept; // oldest first
    int m_maxKept;
};

} // namespace qel::backend
