/*
 * Opens sessions at sign-in and checks each data request against them. Both paths meet in the
 * account store, where a session is found by the digest of its token; the token itself goes only
 * to the client. authorize() goes from token to session to airport and stops at the first check
 * that fails, so the order of the checks decides which refusal the client sees.
 */
#include "security/session_manager.h"

#include "security/session_tokens.h"

namespace qel::backend {

const QString SessionManager::kAirportDisabled = QStringLiteral("This airport is disabled on this server.");

namespace {

// The token of an "Authorization: Bearer <token>" value; empty when the value has another form.
QByteArray bearerToken(const QByteArray& authorization) {
    // The scheme may have any letter case: "bearer  abc" gives "abc", while "Bearer" alone or
    // "Bearer a b" gives an empty array.
    const QByteArray value = authorization.trimmed();
    const qsizetype space = value.indexOf(' ');
    if (space < 0 || value.left(space).toLower() != "bearer")
        return {};
    const QByteArray token = value.mid(space + 1).trimmed();
    return token.contains(' ') ? QByteArray() : token;
}

} // namespace

QByteArray SessionManager::open(const User& user) {
    const qint64 now = m_clock.now();
    // Clearing at each sign-in removes sessions whose tokens are never presented again;
    // authorize() deletes only the expired one it is shown.
    m_accounts.deleteSessionsExpiredAt(now);
    const QByteArray token = newSessionToken();
    m_accounts.insertSession(sessionTokenDigest(token), Session{user.id, user.airportId, now + m_ttlSeconds},
                             now);
    return token;
}

std::variant<SessionManager::Granted, SessionManager::Refused>
SessionManager::authorize(const QByteArray& authorization, const QByteArray& dataId) {
    const QByteArray token = bearerToken(authorization);
    if (token.isEmpty())
        return Refused{401,
                       QStringLiteral("Missing or malformed Authorization header; expected a Bearer token.")};

    // Looking the session up by the token's digest keeps the token itself out of the
    // database and out of any comparison that could leak its bytes through timing.
    const QByteArray digest = sessionTokenDigest(token);
    const auto session = m_accounts.sessionByTokenHash(digest);
    if (!session)
        return Refused{401, QStringLiteral("Invalid session token. Please sign in again.")};
    // The end is exclusive: a session opened at 1000 with a lifetime of 3600 is refused from 4600
    // on.
    if (session->expiresAt <= m_clock.now()) {
        m_accounts.deleteSession(digest);
        return Refused{401, QStringLiteral("Session expired. Please sign in again.")};
    }

    const auto airport = m_accounts.airportById(session->airportId);
    if (!airport)
        return Refused{401, QStringLiteral("Invalid session token. Please sign in again.")};
    // Looked up on each request, so disabling an airport also stops sessions that are already
    // open.
    if (airport->disabledAt)
        return Refused{403, kAirportDisabled};
    if (dataId.trimmed().isEmpty())
        return Refused{400, QStringLiteral("Missing X-Data-Id header.")};
    if (QString::fromUtf8(dataId.trimmed()) != airport->dataId)
        return Refused{403,
                       QStringLiteral("This session is not allowed to read the requested airport's data.")};
    return Granted{*airport, session->userId};
}

} // namespace qel::backend
