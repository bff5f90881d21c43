#pragma once

// Reads the data endpoints' lists on a few threads of their own, each with its own connection to
// the database. Writing a list of 100,000 flights takes the best part of 100 ms; on the server's
// thread that time was taken from every other connection, which could neither send what they had
// nor be read. Here the server's thread goes on sending and reading meanwhile, and as many lists
// as there are threads are written at once.

#include "store/database.h"
#include "store/record_store.h"

#include <QMutex>
#include <QObject>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <vector>

namespace qel::backend {

class ListReaders : public QObject {
    Q_OBJECT
public:
    // Opens a new connection to the server's database; called on a reader's thread the first
    // time that reader is needed (and again after it failed).
    using OpenDatabase = std::function<std::unique_ptr<Database>()>;

    ListReaders(int threads, OpenDatabase openDatabase, QObject* parent = nullptr);
    // Drops the jobs that have not started and waits for the running ones.
    ~ListReaders() override;

    // Runs `work` on a reader's thread with that reader's records, then `done` on this object's
    // thread. `work` may throw (a database that cannot be reached, say): `done` then gets the
    // exception, and that reader's connection is dropped, so that a later job opens a new one.
    // `work` must not touch anything the server's thread uses. Jobs not started when this object
    // is destroyed are dropped without their `done`.
    using Work = std::function<void(RecordStore&)>;
    using Done = std::function<void(std::exception_ptr failure)>;
    void submit(Work work, Done done);

    int threadCount() const { return m_pool.maxThreadCount(); }

private:
    struct Reader {
        std::unique_ptr<Database> db;
        std::unique_ptr<RecordStore> records;
    };
    std::unique_ptr<Reader> takeReader();
    void giveBack(std::unique_ptr<Reader> reader);

    OpenDatabase m_openDatabase;
    QThreadPool m_pool;
    QMutex m_mutex;
    std::vector<std::unique_ptr<Reader>> m_idle; // guarded by m_mutex
};

} // namespace qel::backend
