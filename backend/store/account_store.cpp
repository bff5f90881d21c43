/*
 * Turns account operations into prepared SQL statements: parameters are bound from 1, step() runs
 * the statement, and columns are read from 0. Whole airports and users are read through a column
 * list and a reader function that must change together. A username's key and skeleton are computed
 * here both when a user is stored and when one is looked up, so both sides have to use the same
 * functions. No method opens a transaction; a caller that needs several calls to hold together
 * opens one around them.
 */
#include "store/account_store.h"

#include "common/username.h"
#include "store/database.h"

namespace qel::backend {

namespace {

// readAirport() reads these by position, from id at 0 to disabled_at at 9, so a column added in
// the middle shifts the indices after it.
constexpr char kAirportColumns[] =
    "id, data_id, iata_code, icao_code, name, city, country, runways_count, terminals_count, disabled_at";

// Keeps NULL apart from a stored 0, which would be a real time.
std::optional<qint64> optionalInt(const Statement& row, int column) {
    return row.isNull(column) ? std::nullopt : std::optional<qint64>(row.columnInt(column));
}

// The braces fill Airport in the order its fields are declared. Swapping two fields of the same
// type there would still compile and mix up their values.
Airport readAirport(const Statement& row) {
    return Airport{row.columnInt(0),  row.columnText(1),  row.columnText(2), row.columnText(3),
                   row.columnText(4), row.columnText(5),  row.columnText(6), row.columnInt(7),
                   row.columnInt(8),  optionalInt(row, 9)};
}

// Runs a statement that returns one row per changed row, and counts them.
int countRows(Statement& statement) {
    int rows = 0;
    // Has to run until step() returns false, as each call yields only one changed row; no match
    // gives 0.
    while (statement.step())
        ++rows;
    return rows;
}

} // namespace

std::optional<Airport> AccountStore::airportById(qint64 id) const {
    auto query = m_db.prepare(QByteArray("SELECT ") + kAirportColumns + " FROM airports WHERE id = ?");
    query->bindInt(1, id);
    if (!query->step())
        return std::nullopt;
    return readAirport(*query);
}

std::optional<Airport> AccountStore::airportByDataId(const QString& dataId) const {
    auto query = m_db.prepare(QByteArray("SELECT ") + kAirportColumns + " FROM airports WHERE data_id = ?");
    query->bindText(1, dataId);
    if (!query->step())
        return std::nullopt;
    return readAirport(*query);
}

// The code is bound as given, so any change of case or trimming is up to the caller.
std::optional<Airport> AccountStore::airportByIataCode(const QString& iataCode) const {
    auto query = m_db.prepare(QByteArray("SELECT ") + kAirportColumns + " FROM airports WHERE iata_code = ?");
    query->bindText(1, iataCode);
    if (!query->step())
        return std::nullopt;
    return readAirport(*query);
}

QList<Airport> AccountStore::airports() const {
    auto query = m_db.prepare(QByteArray("SELECT ") + kAirportColumns + " FROM airports ORDER BY id");
    QList<Airport> result;
    while (query->step())
        result.append(readAirport(*query));
    return result;
}

// No column is read: the existence of a row is the answer. Disabled airports count too, so their
// codes stay taken.
bool AccountStore::iataCodeTaken(const QString& iataCode) const {
    auto query = m_db.prepare("SELECT 1 FROM airports WHERE iata_code = ?");
    query->bindText(1, iataCode);
    return query->step();
}

bool AccountStore::dataIdTaken(const QString& dataId) const {
    auto query = m_db.prepare("SELECT 1 FROM airports WHERE data_id = ?");
    query->bindText(1, dataId);
    return query->step();
}

// RETURNING hands back the new id from the same statement, so no second query is needed.
// disabledAt is not written.
qint64 AccountStore::insertAirport(const Airport& airport, qint64 createdAt) {
    auto insert =
        m_db.prepare("INSERT INTO airports (data_id, iata_code, icao_code, name, city, country, "
                     "runways_count, terminals_count, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
                     "RETURNING id");
    insert->bindText(1, airport.dataId);
    insert->bindText(2, airport.iataCode);
    insert->bindText(3, airport.icaoCode);
    insert->bindText(4, airport.name);
    insert->bindText(5, airport.city);
    insert->bindText(6, airport.country);
    insert->bindInt(7, airport.runwaysCount);
    insert->bindInt(8, airport.terminalsCount);
    insert->bindInt(9, createdAt);
    if (!insert->step())
        throw StoreError("insert returned no id");
    return insert->columnInt(0);
}

// Names only the airports row; the removal of what belongs to it rests on the schema. An unknown
// id deletes nothing and raises no error here.
void AccountStore::deleteAirport(qint64 id) {
    auto remove = m_db.prepare("DELETE FROM airports WHERE id = ?");
    remove->bindInt(1, id);
    remove->step();
}

// The IS NULL condition keeps the first time: disabled at 1000 and again at 2000, the airport
// still says 1000. Sessions are ended separately, by deleteSessionsOfAirport().
void AccountStore::disableAirport(qint64 id, qint64 at) {
    auto update = m_db.prepare("UPDATE airports SET disabled_at = ? WHERE id = ? AND disabled_at IS NULL");
    update->bindInt(1, at);
    update->bindInt(2, id);
    update->step();
}

namespace {

// The same rule as for airports: readUser() depends on this order.
constexpr char kUserColumns[] =
    "id, airport_id, username, email, full_name, role, password_hash, disabled_at";

// The hash is stored as text, and toLatin1() gives back its bytes unchanged because the encoded
// form is plain ASCII.
User readUser(const Statement& row) {
    return User{row.columnInt(0),
                row.columnInt(1),
                row.columnText(2),
                row.columnText(3),
                row.columnText(4),
                row.columnText(5),
                row.columnText(6).toLatin1(),
                optionalInt(row, 7)};
}

} // namespace

std::optional<User> AccountStore::userByUsername(const QString& username) const {
    auto query = m_db.prepare(QByteArray("SELECT ") + kUserColumns + " FROM users WHERE username = ?");
    query->bindText(1, username);
    if (!query->step())
        return std::nullopt;
    return readUser(*query);
}

// Compares keys, not the names as typed, so it can find a user that userByUsername() misses. The
// unique index on the key allows one match at most.
std::optional<User> AccountStore::userWithSameUsername(const QString& username) const {
    auto query = m_db.prepare(QByteArray("SELECT ") + kUserColumns + " FROM users WHERE username_key = ?");
    query->bindText(1, usernameKey(username));
    if (!query->step())
        return std::nullopt;
    return readUser(*query);
}

bool AccountStore::usernameTaken(const QString& username) const {
    auto query = m_db.prepare("SELECT 1 FROM users WHERE username_key = ?");
    query->bindText(1, usernameKey(username));
    // The look-alike query runs only when the key is free.
    return query->step() || usernameConfusable(username);
}

bool AccountStore::usernameConfusable(const QString& username) const {
    auto query = m_db.prepare("SELECT 1 FROM users WHERE username_skeleton = ?");
    query->bindText(1, usernameSkeleton(username));
    return query->step();
}

// user.id and user.disabledAt are ignored. A look-alike throws the same exception type as a broken
// unique index, so callers handle both refusals in one way.
qint64 AccountStore::insertUser(const User& user, qint64 createdAt) {
    // The unique index on username_key refuses the same name; a look-alike has to be looked for.
    if (usernameConfusable(user.username))
        throw UniqueViolation("a username that looks like \"" + user.username.toStdString() + "\" exists");
    auto insert = m_db.prepare(
        "INSERT INTO users (airport_id, username, username_key, username_skeleton, email, full_name, role, "
        "password_hash, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id");
    insert->bindInt(1, user.airportId);
    insert->bindText(2, user.username);
    insert->bindText(3, usernameKey(user.username));
    insert->bindText(4, usernameSkeleton(user.username));
    insert->bindText(5, user.email);
    insert->bindText(6, user.fullName);
    insert->bindText(7, user.role);
    insert->bindText(8, QString::fromLatin1(user.passwordHash));
    insert->bindInt(9, createdAt);
    if (!insert->step())
        throw StoreError("insert returned no id");
    return insert->columnInt(0);
}

// Disabled users are included. The placeholder exists only when an airport is given, so the
// binding below follows the same condition.
QList<User> AccountStore::users(std::optional<qint64> airportId) const {
    auto query = m_db.prepare(QByteArray("SELECT ") + kUserColumns + " FROM users" +
                              (airportId ? " WHERE airport_id = ?" : "") + " ORDER BY id");
    if (airportId)
        query->bindInt(1, *airportId);
    QList<User> result;
    while (query->step())
        result.append(readUser(*query));
    return result;
}

// Leaves the user's sessions open; ending them takes a call to deleteSessionsOfUser().
void AccountStore::setPasswordHash(qint64 userId, const QByteArray& passwordHash) {
    auto update = m_db.prepare("UPDATE users SET password_hash = ? WHERE id = ?");
    update->bindText(1, QString::fromLatin1(passwordHash));
    update->bindInt(2, userId);
    update->step();
}

// A second call keeps the first time, as for airports.
void AccountStore::disableUser(qint64 userId, qint64 at) {
    auto update = m_db.prepare("UPDATE users SET disabled_at = ? WHERE id = ? AND disabled_at IS NULL");
    update->bindInt(1, at);
    update->bindInt(2, userId);
    update->step();
}

// Only the token's hash reaches this class, so the table does not hold the token itself.
void AccountStore::insertSession(const QByteArray& tokenHash, const Session& session, qint64 createdAt) {
    auto insert = m_db.prepare("INSERT INTO sessions (token_hash, user_id, airport_id, created_at, "
                               "expires_at) VALUES (?, ?, ?, ?, ?)");
    insert->bindBlob(1, tokenHash);
    insert->bindInt(2, session.userId);
    insert->bindInt(3, session.airportId);
    insert->bindInt(4, createdAt);
    insert->bindInt(5, session.expiresAt);
    insert->step();
}

// Expiry is not tested here: an expired session is still returned until it is deleted, and the
// caller compares expiresAt with the clock.
std::optional<Session> AccountStore::sessionByTokenHash(const QByteArray& tokenHash) const {
    // A disabled user's sessions are deleted when it is disabled; the join also refuses one
    // that a sign-in under way at that moment opened just after.
    auto query = m_db.prepare("SELECT s.user_id, s.airport_id, s.expires_at FROM sessions s "
                              "JOIN users u ON u.id = s.user_id "
                              "WHERE s.token_hash = ? AND u.disabled_at IS NULL");
    query->bindBlob(1, tokenHash);
    if (!query->step())
        return std::nullopt;
    return Session{query->columnInt(0), query->columnInt(1), query->columnInt(2)};
}

void AccountStore::deleteSession(const QByteArray& tokenHash) {
    auto remove = m_db.prepare("DELETE FROM sessions WHERE token_hash = ?");
    remove->bindBlob(1, tokenHash);
    remove->step();
}

// RETURNING 1 yields one row per deleted session, which is what countRows() counts.
int AccountStore::deleteSessionsOfUser(qint64 userId) {
    auto remove = m_db.prepare("DELETE FROM sessions WHERE user_id = ? RETURNING 1");
    remove->bindInt(1, userId);
    return countRows(*remove);
}

int AccountStore::deleteSessionsOfAirport(qint64 airportId) {
    auto remove = m_db.prepare("DELETE FROM sessions WHERE airport_id = ? RETURNING 1");
    remove->bindInt(1, airportId);
    return countRows(*remove);
}

// The bound is inclusive: at 1000, a session expiring at 1000 goes and one expiring at 1001 stays.
void AccountStore::deleteSessionsExpiredAt(qint64 now) {
    auto remove = m_db.prepare("DELETE FROM sessions WHERE expires_at <= ?");
    remove->bindInt(1, now);
    remove->step();
}

} // namespace qel::backend
