#pragma once

// POST /auth/login.php and POST /auth/register.php.

#include "common/server_clock.h"
#include "http/http_message.h"
#include "security/password_hasher.h"
#include "security/session_manager.h"
#include "store/account_store.h"

#include "api/registration_request.h"

namespace qel::backend {

class Database;

class AuthEndpoints {
public:
    AuthEndpoints(Database& db, AccountStore& accounts, SessionManager& sessions,
                  const PasswordHasher& hasher, const ServerClock& clock)
        : m_db(db), m_accounts(accounts), m_sessions(sessions), m_hasher(hasher), m_clock(clock) {}

    HttpResponse login(const HttpRequest& request);
    HttpResponse registerAirport(const HttpRequest& request);

private:
    HttpResponse storeRegistration(const RegistrationRequest& form, const QByteArray& passwordHash);
    QString unusedDataId(const QString& iataCode) const;

    Database& m_db;
    AccountStore& m_accounts;
    SessionManager& m_sessions;
    const PasswordHasher& m_hasher;
    const ServerClock& m_clock;
};

} // namespace qel::backend
