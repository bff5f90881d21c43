#pragma once

// The six GET endpoints that deliver an airport's operational lists to a signed-in client.

#include "http/http_message.h"
#include "security/session_manager.h"
#include "store/record_store.h"

#include <vector>

namespace qel::backend {

class DataEndpoints {
public:
    DataEndpoints(RecordStore& records, SessionManager& sessions)
        : m_records(records), m_sessions(sessions) {}

    struct ListKey {
        const char* key; // key under "data"
        const RecordTable* table;
        bool withDataId = false; // add the airport's "dataid" to every record
    };

    // Checks the session and the requested airport, then answers with the lists.
    HttpResponse serve(const HttpRequest& request, const std::vector<ListKey>& lists);

private:
    RecordStore& m_records;
    SessionManager& m_sessions;
};

} // namespace qel::backend
