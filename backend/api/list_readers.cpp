#include "api/list_readers.h"

#include <QMetaObject>
#include <QMutexLocker>

namespace qel::backend {

ListReaders::ListReaders(int threads, OpenDatabase openDatabase, QObject* parent)
    : QObject(parent), m_openDatabase(std::move(openDatabase)) {
    m_pool.setMaxThreadCount(threads);
}

ListReaders::~ListReaders() {
    m_pool.clear();
    m_pool.waitForDone();
    // The `done` calls the finished jobs posted are dropped with this object.
}

std::unique_ptr<ListReaders::Reader> ListReaders::takeReader() {
    {
        const QMutexLocker lock(&m_mutex);
        if (!m_idle.empty()) {
            std::unique_ptr<Reader> reader = std::move(m_idle.back());
            m_idle.pop_back();
            return reader;
        }
    }
    // At most one reader per thread exists: a thread gives its reader back before its next job.
    auto reader = std::make_unique<Reader>();
    reader->db = m_openDatabase();
    reader->records = std::make_unique<RecordStore>(*reader->db);
    return reader;
}

void ListReaders::giveBack(std::unique_ptr<Reader> reader) {
    const QMutexLocker lock(&m_mutex);
    m_idle.push_back(std::move(reader));
}

void ListReaders::submit(Work work, Done done) {
    m_pool.start([this, work = std::move(work), done = std::move(done)]() mutable {
        std::exception_ptr failure;
        try {
            std::unique_ptr<Reader> reader = takeReader();
            work(*reader->records);
            giveBack(std::move(reader));
        } catch (...) {
            // The reader is dropped with its connection, which may be what failed.
            failure = std::current_exception();
        }
        // Queued to this object: if it is destroyed first, the call is dropped with it.
        QMetaObject::invokeMethod(
            this, [done = std::move(done), failure] { done(failure); }, Qt::QueuedConnection);
    });
}

} // namespace qel::backend
