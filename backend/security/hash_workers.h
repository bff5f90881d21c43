#pragma once

// Runs password hashing (deliberately slow: tens of milliseconds and 64 MiB per hash) on a few
// worker threads, so that the server's thread goes on serving other connections meanwhile.
// The number of jobs waiting or running is bounded; past that, submit() refuses and the caller
// answers "busy" instead of queueing without limit.

#include <QObject>
#include <QThreadPool>

#include <functional>

namespace qel::backend {

struct HashWorkerSettings {
    int threads = 2;
    int maxQueued = 64; // jobs waiting for a thread, beyond those running
};

class HashWorkers : public QObject {
    Q_OBJECT
public:
    explicit HashWorkers(const HashWorkerSettings& settings, QObject* parent = nullptr);
    // Drops the jobs that have not started and waits for the running ones.
    ~HashWorkers() override;

    // Runs `work` on a worker thread, then `done` on this object's thread. Returns false, and
    // runs neither, when the queue is full. `work` must not throw and must not touch anything
    // that the server's thread uses without a lock (the database, the sessions).
    bool submit(std::function<void()> work, std::function<void()> done);

    int jobsInFlight() const { return m_inFlight; }

private:
    QThreadPool m_pool;
    int m_maxInFlight;
    int m_inFlight = 0; // submitted and not yet done; counted on this object's thread
};

} // namespace qel::backend
