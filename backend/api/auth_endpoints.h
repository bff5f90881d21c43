#pragma once

// POST /auth/login.php and POST /auth/register.php.

#include "common/server_clock.h"
#include "http/http_message.h"
#include "security/password_hasher.h"
#include "security/session_manager.h"
#include "store/account_store.h"

namespace qel::backend {

class SqliteDatabase;

class AuthEndpoints {
public:
    AuthEndpoints(SqliteDatabase& db, AccountStore& accounts, SessionManager& sessions,
                  const PasswordHasher& hasher, const ServerClock& clock)
        : m_db(db), m_accounts(accounts), m_sessions(sessions), m_hasher(hasher), m_clock(clock) {}

    HttpResponse login(const HttpRequest& request);
    HttpResponse registerAirport(const HttpRequest& request);

private:
    QString unusedDataId(const QString& iataCode) const;

    SqliteDatabase& m_db;
    AccountStore& m_accounts;
    SessionManager& m_sessions;
    const PasswordHasher& m_hasher;
    const ServerClock& m_clock;
};

} // namespace qel::backend
