#pragma once

// Issues bearer tokens at sign-in and decides whether a data request may read an airport.

#include "common/server_clock.h"
#include "store/account_store.h"

#include <QByteArray>
#include <QString>

#include <variant>

namespace qel::backend {

class SessionManager {
public:
    // The refusal for the users and the data of an airport the operator disabled.
    static const QString kAirportDisabled;

    SessionManager(AccountStore& accounts, const ServerClock& clock, qint64 ttlSeconds)
        : m_accounts(accounts), m_clock(clock), m_ttlSeconds(ttlSeconds) {}

    // Starts a session for the user and returns its token; only the token's digest is stored.
    QByteArray open(const User& user);

    struct Granted {
        Airport airport;
        qint64 userId = 0;
    };
    struct Refused {
        int httpStatus = 401;
        QString message;
    };

    // Checks the "Authorization: Bearer <token>" value and that "X-Data-Id" names the airport
    // the session belongs to.
    std::variant<Granted, Refused> authorize(const QByteArray& authorization, const QByteArray& dataId);

private:
    AccountStore& m_accounts;
    const ServerClock& m_clock;
    qint64 m_ttlSeconds;
};

} // namespace qel::backend
