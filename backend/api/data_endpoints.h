#pragma once

// The six GET endpoints that deliver an airport's operational lists to a signed-in client.

#include "api/answer_buffers.h"
#include "api/list_readers.h"
#include "http/http_handler.h"
#include "security/session_manager.h"
#include "store/record_store.h"

#include <QHash>
#include <QPair>
#include <QTimer>

#include <memory>
#include <vector>

namespace qel::backend {

class DataEndpoints {
public:
    // Lists are read with `records` on the server's thread, or, when `readers` is given, on
    // the readers' threads.
    DataEndpoints(RecordStore& records, SessionManager& sessions, std::unique_ptr<ListReaders> readers = {});

    struct ListKey {
        const char* key; // key under "data"
        const RecordTable* table;
        bool withDataId = false; // add the airport's "dataid" to every record
    };

    // Checks the session and the requested airport, then answers with the lists.
    void serve(const HttpRequest& request, const HttpRespond& respond, const std::vector<ListKey>& lists);

private:
    using AnswerKey = QPair<const RecordTable*, qint64>; // the first list and the airport

    // Runs on a reader's thread (or this one): touches nothing of this object but the buffers.
    HttpResponse answer(RecordStore& records, const std::vector<ListKey>& lists, const Airport& airport,
                        qsizetype expectedBytes);
    // Room to take at once for an answer: about as much as the same lists took the last time,
    // as a large answer that grows by doubling is copied again at every step.
    qsizetype expectedBytes(const AnswerKey& key) const;
    // On this thread, once an answer is ready.
    void answered(const AnswerKey& key, const HttpResponse& response);

    RecordStore& m_records;
    SessionManager& m_sessions;
    QHash<AnswerKey, qsizetype> m_lastAnswerBytes;
    AnswerBuffers m_buffers;
    // Kept answer memory goes back to the system once large lists are no longer asked for.
    QTimer m_releaseBuffers;
    std::unique_ptr<ListReaders> m_readers; // last: its jobs finish before the rest goes
};

} // namespace qel::backend
