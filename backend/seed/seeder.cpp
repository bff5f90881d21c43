/*
 * Builds the whole data set in memory, checks it against the database, hashes the passwords, and
 * only then opens the write transaction, where the check runs again. An existing airport is
 * deleted first; then the new airport row goes in, and the id it returns is used for the users and
 * the record rows. An exception before the commit unwinds through Transaction, which rolls back,
 * so the database keeps its former content.
 */
#include "seed/seeder.h"

#include "seed/demo_seed.h"
#include "seed/synthetic_seed.h"
#include "store/account_store.h"
#include "store/database.h"
#include "store/record_store.h"
#include "store/record_tables.h"

#include <functional>

namespace qel::backend {

namespace {

// Only reads, and throws at the first conflict found, so it can run both outside and inside the
// transaction.
void refuseConflicts(const AccountStore& accounts, const DemoDataSet& demo, bool replace) {
    const auto existing = accounts.airportByDataId(demo.airport.dataId);
    if (existing && !replace)
        throw SeedRefused(
            QStringLiteral("The demonstration airport %1 is already in this database; run the seed "
                           "again with --replace to rebuild it (its users, sessions and records are "
                           "deleted and created anew).")
                .arg(demo.airport.dataId)
                .toStdString());
    // Looked up only when the airport is absent: one that is about to be replaced may hold this
    // code itself and would conflict with its own row.
    if (!existing && accounts.iataCodeTaken(demo.airport.iataCode))
        throw SeedRefused(
            QStringLiteral("Another airport with IATA code %1 is already registered in this database.")
                .arg(demo.airport.iataCode)
                .toStdString());
    for (const SeedUser& user : demo.users) {
        const auto holder = accounts.userWithSameUsername(user.username);
        // A holder within the airport being replaced is no conflict, because it is deleted with
        // that airport. When there is no such airport, any holder is one.
        if (holder && (!existing || holder->airportId != existing->id))
            throw SeedRefused(
                QStringLiteral("The username %1 already belongs to another airport in this database.")
                    .arg(user.username)
                    .toStdString());
    }
}

// Makes and stores one row at a time. With count 3 and firstId 41, indexes 0 to 2 get ids 41 to
// 43; a count of 0 stores nothing.
qint64 insertGenerated(RecordStore::Inserter& inserter, qint64 airportId, qint64 count, qint64 firstId,
                       const std::function<RecordRow(qint64 index, qint64 id)>& make) {
    for (qint64 i = 0; i < count; ++i)
        inserter.insert(airportId, make(i, firstId + i));
    return count;
}

} // namespace

SeedSummary seedDemoAirport(Database& db, const PasswordHasher& hasher, const SeedRequest& request,
                            const QDateTime& t0) {
    const DemoDataSet demo = demoDataSet(t0);
    AccountStore accounts(db);
    // Checked before the slow hashing, so that a refused seed answers at once, and again inside
    // the write transaction.
    refuseConflicts(accounts, demo, request.replace);

    // Each user gets its own salt, even though the password is shared.
    QList<QByteArray> hashes;
    // Done before the transaction opens, so that no write lock is held during the hashing.
    // hashes[i] belongs to demo.users[i].
    for (qsizetype i = 0; i < demo.users.size(); ++i)
        hashes.append(hasher.hash(request.adminPassword));

    Transaction transaction(db);
    refuseConflicts(accounts, demo, request.replace);
    // Reached with an existing airport only when replacement was asked for. The deletion comes
    // before the inserts because the new rows reuse its data id and usernames.
    if (const auto existing = accounts.airportByDataId(demo.airport.dataId))
        accounts.deleteAirport(existing->id);

    const qint64 now = t0.toSecsSinceEpoch();
    // A copy that can take the new row id; the generators below receive it with that id set.
    Airport airport = demo.airport;
    airport.id = accounts.insertAirport(airport, now);
    for (qsizetype i = 0; i < demo.users.size(); ++i) {
        const SeedUser& u = demo.users[i];
        accounts.insertUser(User{0, airport.id, u.username, u.email, u.fullName, u.role, hashes[i]}, now);
    }

    SeedSummary summary{airport.dataId, demo.users.size(), {}};
    for (const SeedList& list : demo.lists) {
        RecordStore::Inserter inserter(db, *list.table);
        for (const RecordRow& row : list.rows)
            inserter.insert(airport.id, row);
        qint64 count = list.rows.size();
        // With 12 fixed rows the generated ids start at 13, which relies on the fixed rows using
        // ids 1 to 12.
        const qint64 nextId = count + 1;
        // Tables are told apart by address, so a list must point at the very object that tables::
        // returns. Other tables get their fixed rows only.
        if (list.table == &tables::flights())
            count +=
                insertGenerated(inserter, airport.id, request.syntheticFlights, nextId,
                                [&](qint64 i, qint64 id) { return syntheticFlight(i, id, airport, t0); });
        else if (list.table == &tables::bags())
            count += insertGenerated(inserter, airport.id, request.syntheticBags, nextId,
                                     [&](qint64 i, qint64 id) { return syntheticBag(i, id, t0); });
        else if (list.table == &tables::invoices())
            count +=
                insertGenerated(inserter, airport.id, request.syntheticInvoices, nextId,
                                [&](qint64 i, qint64 id) { return syntheticInvoice(i, id, airport, t0); });
        inserter.finish();
        summary.rowsPerTable.append({QString::fromLatin1(list.table->table), count});
    }
    transaction.commit();
    // PostgreSQL plans from statistics that only ANALYZE (or autovacuum, a minute or so later)
    // gathers: right after a large load, a list of 100,000 flights was read by a bitmap scan and
    // sorted on disk instead of being read in order from the primary key.
    if (db.dialect() == SqlDialect::PostgreSql)
        for (const SeedList& list : demo.lists)
            db.execute(QByteArray("ANALYZE \"") + list.table->table + '"');
    return summary;
}

} // namespace qel::backend
