#pragma once

// Puts the stores, the session rules and the endpoints together behind one HttpHandler.

#include "api/api_router.h"
#include "api/auth_endpoints.h"
#include "api/data_endpoints.h"
#include "common/server_clock.h"
#include "security/hash_workers.h"
#include "security/password_hasher.h"
#include "security/session_manager.h"
#include "security/sign_in_throttle.h"
#include "store/account_store.h"
#include "store/record_store.h"

namespace qel::backend {

struct ServiceSettings {
    QByteArray basePath = "/backend/api";
    qint64 tokenTtlSeconds = 12 * 60 * 60;
    HashStrength hashStrength = HashStrength::Interactive;
    // Closed: the registration endpoint refuses every request, and only the operator's
    // commands create accounts.
    bool registrationOpen = false;
    HashWorkerSettings hashWorkers;
    SignInThrottleSettings signInThrottle;
    ServerClock clock;
    // Threads that read the lists, each with a database connection of its own; 0 reads them
    // on the server's thread.
    int listThreads = 2;
};

class BackendService {
public:
    // The schema must already be applied to `db`. `openListDatabase` opens another connection
    // to the same database for each list-reading thread; without it the lists are read on the
    // server's thread with `db`.
    BackendService(Database& db, const ServiceSettings& settings,
                   ListReaders::OpenDatabase openListDatabase = {});

    HttpHandler& handler() { return m_router; }

private:
    ServerClock m_clock;
    AccountStore m_accounts;
    RecordStore m_records;
    PasswordHasher m_hasher;
    // After the hasher: destroyed first, waiting for the jobs that use the hasher.
    HashWorkers m_workers;
    SignInThrottle m_throttle;
    SessionManager m_sessions;
    AuthEndpoints m_auth;
    DataEndpoints m_data;
    ApiRouter m_router;
};

} // namespace qel::backend
