#pragma once

// Airports (tenants), their users and the users' sign-in sessions.

#include <QByteArray>
#include <QString>

#include <QList>

#include <optional>

namespace qel::backend {

class Database;

struct Airport {
    qint64 id = 0;
    QString dataId;
    QString iataCode;
    QString icaoCode;
    QString name;
    QString city;
    QString country;
    qint64 runwaysCount = 2;
    qint64 terminalsCount = 3;
    // When the operator disabled it (seconds since 1970 UTC); empty while it is in service.
    std::optional<qint64> disabledAt = {};
};

struct User {
    qint64 id = 0;
    qint64 airportId = 0;
    QString username;
    QString email;
    QString fullName;
    QString role;
    QByteArray passwordHash; // the encoded Argon2id string, never the password
    std::optional<qint64> disabledAt = {}; // as for airports
};

struct Session {
    qint64 userId = 0;
    qint64 airportId = 0;
    qint64 expiresAt = 0; // seconds since 1970 UTC
};

class AccountStore {
public:
    explicit AccountStore(Database& db) : m_db(db) {}

    std::optional<Airport> airportById(qint64 id) const;
    std::optional<Airport> airportByDataId(const QString& dataId) const;
    std::optional<Airport> airportByIataCode(const QString& iataCode) const;
    QList<Airport> airports() const; // in the order they were registered
    bool iataCodeTaken(const QString& iataCode) const;
    bool dataIdTaken(const QString& dataId) const;
    // Stores the airport and returns its row id (`airport.id` is ignored).
    qint64 insertAirport(const Airport& airport, qint64 createdAt);
    void deleteAirport(qint64 id); // with its users, sessions and records
    // Its users can no longer sign in and its data is no longer served; nothing is deleted.
    void disableAirport(qint64 id, qint64 at);

    // Exactly this username (sign-in).
    std::optional<User> userByUsername(const QString& username) const;
    // A user whose username is the same after normalisation and case folding (usernameKey()).
    std::optional<User> userWithSameUsername(const QString& username) const;
    // True when a user has the same username in that sense, or one that looks like it
    // (usernameSkeleton()): either way a new user cannot have it.
    bool usernameTaken(const QString& username) const;
    // True when an existing username looks like this one (the same confusable skeleton).
    bool usernameConfusable(const QString& username) const;
    // Stores the user with its username key and skeleton. A username taken in the sense of
    // usernameTaken() is a UniqueViolation; run it in a transaction, so that the look-alike
    // check and the insert see the same users.
    qint64 insertUser(const User& user, qint64 createdAt);
    // Users in the order they were added; all of them, or those of one airport.
    QList<User> users(std::optional<qint64> airportId = std::nullopt) const;
    void setPasswordHash(qint64 userId, const QByteArray& passwordHash);
    void disableUser(qint64 userId, qint64 at);

    void insertSession(const QByteArray& tokenHash, const Session& session, qint64 createdAt);
    // The session, unless it is unknown or its user is disabled.
    std::optional<Session> sessionByTokenHash(const QByteArray& tokenHash) const;
    void deleteSession(const QByteArray& tokenHash);
    // Each returns how many sessions it ended.
    int deleteSessionsOfUser(qint64 userId);
    int deleteSessionsOfAirport(qint64 airportId);
    void deleteSessionsExpiredAt(qint64 now);

private:
    Database& m_db;
};

} // namespace qel::backend
