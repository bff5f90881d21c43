/*
 * Carries out the operator's user and airport commands on an existing database and returns the
 * exit code. runUser and runAirport pick the action and hand it to runOnDatabase, which opens the
 * database, builds the account store and calls the action with both. An action stops early by
 * throwing: a Refusal gives 3, a CommandLineMessage 2 and a std::exception 1, while a normal
 * return gives 0. Actions that change accounts look up and check first, and open a transaction
 * only for the writes.
 */
#include "commands/commands.h"

#include "api/registration_request.h"
#include "commands/password_input.h"
#include "security/password_hasher.h"
#include "security/secret_memory.h"
#include "store/account_store.h"
#include "store/database.h"
#include "store/postgres_database.h"
#include "store/schema.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QTextStream>

#include <memory>

namespace qel::backend {

namespace {

// Kept apart from 1 (a failure) and 2 (a wrong command line), so that a script can tell that the
// request itself was turned down.
constexpr int kRefused = 3;

// A command's answer that is not a fault: the operator asked for something that cannot be.
struct Refusal {
    QString message;
};

// Texts that came from outside (a registration names its airport) are shown without control
// characters, so that nothing in them can steer the operator's terminal or split a line.
QString printable(const QString& text) {
    QString shown = text;
    for (QChar& c : shown) {
        const char16_t u = c.unicode();
        // Covers the C0 controls, DEL and the C1 controls up to 0x9f. Tab is among them, which
        // keeps a name from adding a column to the tab-separated lists.
        if (u < 0x20 || (u >= 0x7f && u < 0xa0))
            c = QLatin1Char('?');
    }
    return shown;
}

// A PostgreSQL location skips the file test, since it names a server and not a file. Migrations
// run before the database is handed out, so even a list command can bring the schema forward.
std::unique_ptr<Database> openExisting(const QString& location) {
    // The commands change an existing database; a mistyped file name must not create a new one.
    if (!isPostgresLocation(location) && !QFileInfo::exists(location))
        throw Refusal{QStringLiteral("There is no database %1.").arg(location)};
    std::unique_ptr<Database> db = openDatabase(location);
    applyMigrations(*db);
    return db;
}

// The text is tried as a data id exactly as typed, then in upper case as an IATA code, so "dxb"
// finds DXB. A miss throws, so callers need no check for a missing airport.
Airport findAirport(const AccountStore& accounts, const QString& airport) {
    if (auto byDataId = accounts.airportByDataId(airport))
        return *byDataId;
    if (auto byIata = accounts.airportByIataCode(airport.toUpper()))
        return *byIata;
    throw Refusal{
        QStringLiteral("There is no airport %1 (give its data id, such as APT-DXB-9021, or its IATA "
                       "code).")
            .arg(printable(airport))};
}

User findUser(const AccountStore& accounts, const QString& username) {
    if (auto user = accounts.userWithSameUsername(username))
        return *user;
    throw Refusal{QStringLiteral("There is no user \"%1\".").arg(printable(username))};
}

QString sessionsEnded(int count) {
    return count == 1 ? QStringLiteral("1 session ended") : QStringLiteral("%1 sessions ended").arg(count);
}

// Reads, checks and hashes a new password; the password itself is wiped before this returns.
QByteArray newPasswordHash(const UserOptions& options, const QString& who) {
    PasswordRead read = readNewPassword(options.passwordFile, who);
    if (!read.problem.isEmpty()) {
        if (read.usage)
            throw CommandLineMessage{read.problem, true};
        throw Refusal{read.problem};
    }
    // Held in a variable and not thrown at once, so that a refused password is wiped by the same
    // line as an accepted one. Hashing has to come before that wipe, and a refused password is not
    // hashed at all.
    const std::optional<QString> problem = RegistrationRequest::passwordProblem(read.password);
    QByteArray hash;
    if (!problem)
        hash = PasswordHasher(options.hashStrength).hash(read.password);
    wipeShared(read.password);
    if (problem)
        throw Refusal{*problem};
    return hash;
}

void addUser(Database& db, AccountStore& accounts, const UserOptions& options, QTextStream& out) {
    const Airport airport = findAirport(accounts, options.airport);
    if (airport.disabledAt)
        throw Refusal{QStringLiteral("The airport %1 is disabled.").arg(airport.dataId)};
    if (auto problem = RegistrationRequest::usernameProblem(options.username))
        throw Refusal{*problem};
    const QString taken =
        QStringLiteral("The username \"%1\" is taken (so is one that differs from it only in "
                       "letter case or Unicode form).")
            .arg(printable(options.username));
    // Before the password is asked for, so that nobody types one in vain.
    if (accounts.usernameTaken(options.username))
        throw Refusal{taken};

    User user;
    user.airportId = airport.id;
    user.username = options.username;
    user.email = options.email;
    user.fullName = options.fullName.isEmpty() ? options.username : options.fullName;
    user.role = options.role;
    // Reading the password may wait for the operator and hashing is slow on purpose, so both
    // finish before the transaction is opened.
    user.passwordHash = newPasswordHash(options, options.username);
    try {
        Transaction transaction(db);
        // The name was free when it was checked, but another process can take it while the
        // password is typed. The database's unique constraint then decides, and its error becomes
        // the same refusal as the earlier check.
        user.id = accounts.insertUser(user, QDateTime::currentSecsSinceEpoch());
        transaction.commit();
    } catch (const UniqueViolation&) {
        throw Refusal{taken}; // registered meanwhile
    }
    out << "Added user " << user.id << " \"" << printable(user.username) << "\" (" << user.role << ") to "
        << airport.dataId << "." << Qt::endl;
}

void setPassword(Database& db, AccountStore& accounts, const UserOptions& options, QTextStream& out) {
    const User user = findUser(accounts, options.username);
    const QByteArray hash = newPasswordHash(options, user.username);
    // A password is reset when it may be known to someone else: whoever signed in with it is
    // signed out.
    Transaction transaction(db);
    // The new hash and the end of the sessions are committed together, so a failure between them
    // cannot leave the new password in place with the old sessions still there.
    accounts.setPasswordHash(user.id, hash);
    const int ended = accounts.deleteSessionsOfUser(user.id);
    transaction.commit();
    out << "Set the password of user " << user.id << " \"" << printable(user.username) << "\"; "
        << sessionsEnded(ended) << "." << Qt::endl;
}

void disableUser(Database& db, AccountStore& accounts, const UserOptions& options, QTextStream& out) {
    const User user = findUser(accounts, options.username);
    // Disabling again succeeds without writing, so the time of the first disabling is kept and the
    // exit code is 0.
    if (user.disabledAt) {
        out << "User " << user.id << " \"" << printable(user.username) << "\" is already disabled."
            << Qt::endl;
        return;
    }
    Transaction transaction(db);
    accounts.disableUser(user.id, QDateTime::currentSecsSinceEpoch());
    const int ended = accounts.deleteSessionsOfUser(user.id);
    transaction.commit();
    out << "Disabled user " << user.id << " \"" << printable(user.username) << "\"; " << sessionsEnded(ended)
        << "." << Qt::endl;
}

void listUsers(const AccountStore& accounts, const UserOptions& options, QTextStream& out) {
    std::optional<qint64> only;
    if (!options.airport.isEmpty())
        only = findAirport(accounts, options.airport).id;
    // The airports are loaded once and found by id, which saves a query for each user listed.
    QHash<qint64, Airport> airports;
    for (const Airport& airport : accounts.airports())
        airports.insert(airport.id, airport);
    out << "id\tusername\tairport\trole\tstate\te-mail\tfull name\n";
    for (const User& user : accounts.users(only)) {
        const Airport airport = airports.value(user.airportId);
        // The user's own state comes first: a disabled user of a disabled airport shows
        // "disabled". "airport disabled" marks a user who is not disabled personally.
        const QString state = user.disabledAt      ? QStringLiteral("disabled")
                              : airport.disabledAt ? QStringLiteral("airport disabled")
                                                   : QStringLiteral("active");
        out << user.id << '\t' << printable(user.username) << '\t' << airport.dataId << '\t'
            << printable(user.role) << '\t' << state << '\t' << printable(user.email) << '\t'
            << printable(user.fullName) << '\n';
    }
    // The rows end in a plain newline, which does not flush as Qt::endl does, so the stream is
    // written out once at the end.
    out.flush();
}

void listAirports(const AccountStore& accounts, QTextStream& out) {
    QHash<qint64, int> users;
    // operator[] starts a new airport at 0 before the increment, and value() below gives 0 for an
    // airport without users. The users' state is not looked at, so the count does not tell how
    // many can sign in.
    for (const User& user : accounts.users())
        ++users[user.airportId];
    out << "id\tdata id\tIATA\tICAO\tstate\tusers\tname\n";
    for (const Airport& airport : accounts.airports()) {
        out << airport.id << '\t' << printable(airport.dataId) << '\t' << printable(airport.iataCode) << '\t'
            << printable(airport.icaoCode) << '\t'
            << (airport.disabledAt ? QStringLiteral("disabled") : QStringLiteral("active")) << '\t'
            << users.value(airport.id) << '\t' << printable(airport.name) << '\n';
    }
    out.flush();
}

void disableAirport(Database& db, AccountStore& accounts, const AirportOptions& options, QTextStream& out) {
    const Airport airport = findAirport(accounts, options.airport);
    if (airport.disabledAt) {
        out << "The airport " << airport.dataId << " is already disabled." << Qt::endl;
        return;
    }
    Transaction transaction(db);
    accounts.disableAirport(airport.id, QDateTime::currentSecsSinceEpoch());
    const int ended = accounts.deleteSessionsOfAirport(airport.id);
    transaction.commit();
    out << "Disabled the airport " << airport.dataId << " (" << printable(airport.name)
        << "): its users can no longer sign in and its data is no longer served; " << sessionsEnded(ended)
        << "." << Qt::endl;
}

// Runs one command on the database and turns what went wrong into the exit code.
template <typename Work> int runOnDatabase(const QString& command, const QString& location, Work work) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        const std::unique_ptr<Database> db = openExisting(location);
        AccountStore accounts(*db);
        work(*db, accounts, out);
        return 0;
    } catch (const Refusal& refusal) {
        err << command << ": " << refusal.message << Qt::endl;
        return kRefused;
    } catch (const CommandLineMessage& usage) {
        err << command << ": " << usage.text << Qt::endl;
        return 2;
    } catch (const std::exception& failure) {
        // The failure's text may quote the location, which can be a URI with a password in it, so
        // the password is taken out before the text is printed.
        err << command << " failed: " << withoutPassword(QString::fromUtf8(failure.what()), location)
            << Qt::endl;
        return 1;
    }
}

} // namespace

int runUser(const UserOptions& options) {
    // These names open the error lines. A new action needs an entry here and a case in the switch:
    // without the case the lambda does nothing and the exit code is still 0.
    static const QHash<UserOptions::Action, QString> names{
        {UserOptions::Action::Add, QStringLiteral("user add")},
        {UserOptions::Action::Passwd, QStringLiteral("user passwd")},
        {UserOptions::Action::Disable, QStringLiteral("user disable")},
        {UserOptions::Action::List, QStringLiteral("user list")}};
    return runOnDatabase(names.value(options.action), options.databaseLocation,
                         [&](Database& db, AccountStore& accounts, QTextStream& out) {
                             switch (options.action) {
                             case UserOptions::Action::Add:
                                 return addUser(db, accounts, options, out);
                             case UserOptions::Action::Passwd:
                                 return setPassword(db, accounts, options, out);
                             case UserOptions::Action::Disable:
                                 return disableUser(db, accounts, options, out);
                             case UserOptions::Action::List:
                                 return listUsers(accounts, options, out);
                             }
                         });
}

int runAirport(const AirportOptions& options) {
    // Whatever is not Disable is treated as a list, so a further action would need a branch of its
    // own.
    const bool disable = options.action == AirportOptions::Action::Disable;
    return runOnDatabase(disable ? QStringLiteral("airport disable") : QStringLiteral("airport list"),
                         options.databaseLocation,
                         [&](Database& db, AccountStore& accounts, QTextStream& out) {
                             if (disable)
                                 disableAirport(db, accounts, options, out);
                             else
                                 listAirports(accounts, out);
                         });
}

} // namespace qel::backend
