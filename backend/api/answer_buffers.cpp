#include "api/answer_buffers.h"

#include <QMutexLocker>

namespace qel::backend {

QByteArray AnswerBuffers::take(qsizetype bytes) {
    if (bytes >= kSmallestKept) {
        const QMutexLocker lock(&m_mutex);
        auto best = m_kept.end();
        for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
            // Detached: the connection has sent it and dropped its copy, and nobody can take a new
            // one but through this object. (One still shared would not be overwritten, only copied
            // on the first write, which is what this saves.)
            if (it->isDetached() && it->capacity() >= bytes &&
                (best == m_kept.end() || it->capacity() < best->capacity()))
                best = it;
        }
        if (best != m_kept.end()) {
            QByteArray buffer = std::move(*best);
            m_kept.erase(best);
            buffer.resize(0); // keeps the memory
            return buffer;
        }
    }
    QByteArray buffer;
    buffer.reserve(bytes);
    return buffer;
}

void AnswerBuffers::keep(const QByteArray& body) {
    if (body.size() < kSmallestKept || m_maxKept <= 0)
        return;
    const QMutexLocker lock(&m_mutex);
    m_kept.push_back(body);
    while (int(m_kept.size()) > m_maxKept)
        m_kept.pop_front();
}

void AnswerBuffers::clear() {
    const QMutexLocker lock(&m_mutex);
    m_kept.clear();
}

} // namespace qel::backend
