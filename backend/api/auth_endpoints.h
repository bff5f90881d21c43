#pragma once

// POST /auth/login.php and POST /auth/register.php.
//
// Both hash passwords, which is slow on purpose, so the hashing runs on the HashWorkers while
// the database work stays on the server's thread: a sign-in looks the user up, has the password
// verified on a worker, then opens the session; a registration is checked (including a taken
// IATA code or username, before any hashing), hashed on a worker, then stored. When the
// workers' queue is full the answer is 503. Failed sign-ins slow down later attempts from the
// same address or for the same username (SignInThrottle); an attempt beyond the throttle's
// longest wait is answered 429 at once, its password unchecked. A disabled user, or a user of a
// disabled airport, is refused once its password has been checked, so that the refusal tells
// nothing to someone who does not know the password. With registration closed, every
// registration is refused before its body is read. Passwords are wiped once hashed or checked.

#include "api/registration_request.h"
#include "common/server_clock.h"
#include "http/http_handler.h"
#include "security/hash_workers.h"
#include "security/password_hasher.h"
#include "security/session_manager.h"
#include "security/sign_in_throttle.h"
#include "store/account_store.h"

#include <QElapsedTimer>

#include <optional>

namespace qel::backend {

class Database;

class AuthEndpoints {
public:
    AuthEndpoints(Database& db, AccountStore& accounts, SessionManager& sessions,
                  const PasswordHasher& hasher, HashWorkers& workers, SignInThrottle& throttle,
                  const ServerClock& clock, bool registrationOpen);

    void login(const HttpRequest& request, const HttpRequestContext& context, const HttpRespond& respond);
    void registerAirport(const HttpRequest& request, const HttpRequestContext& context,
                         const HttpRespond& respond);

private:
    struct SignIn {
        QByteArray path;
        QString username;
        QString usernameKey;
        QString password;
        QString address;
        HttpRespond respond;
    };
    // Looks the user up and hands the password to a hashing thread; an attempt that ends here
    // unchecked is given back to the throttle.
    void checkPassword(const SignIn& attempt);
    void startCheck(const SignIn& attempt);
    void finishSignIn(const SignIn& attempt, const std::optional<User>& user, bool passwordMatches);

    std::optional<HttpResponse> conflict(const RegistrationRequest& form) const;
    HttpResponse storeRegistration(const RegistrationRequest& form, const QByteArray& passwordHash);
    HttpResponse storeRegistrationOnce(const RegistrationRequest& form, const QByteArray& passwordHash);
    QString unusedDataId(const QString& iataCode) const;

    Database& m_db;
    AccountStore& m_accounts;
    SessionManager& m_sessions;
    const PasswordHasher& m_hasher;
    HashWorkers& m_workers;
    SignInThrottle& m_throttle;
    const ServerClock& m_clock;
    bool m_registrationOpen;
    QElapsedTimer m_uptime; // the throttle's clock: monotonic, unlike ServerClock
};

} // namespace qel::backend
