#include "security/hash_workers.h"

#include <QMetaObject>

namespace qel::backend {

HashWorkers::HashWorkers(const HashWorkerSettings& settings, QObject* parent)
    : QObject(parent), m_maxInFlight(settings.threads + settings.maxQueued) {
    m_pool.setMaxThreadCount(settings.threads);
}

HashWorkers::~HashWorkers() {
    m_pool.clear();
    m_pool.waitForDone();
    // The `done` calls the finished jobs posted are dropped with this object.
}

bool HashWorkers::submit(std::function<void()> work, std::function<void()> done) {
    if (m_inFlight >= m_maxInFlight)
        return false;
    ++m_inFlight;
    m_pool.start([this, work = std::move(work), done = std::move(done)]() mutable {
        work();
        // Queued to this object: if it is destroyed first, the call is dropped with it.
        QMetaObject::invokeMethod(
            this,
            [this, done = std::move(done)] {
                --m_inFlight;
                done();
            },
            Qt::QueuedConnection);
    });
    return true;
}

} // namespace qel::backend
