#include "store/schema.h"

#include "store/record_tables.h"
#include "store/sqlite_database.h"

namespace qel::backend {

namespace {

constexpr int kSchemaVersion = 1;

constexpr const char* kAccountTables[] = {
    R"(CREATE TABLE IF NOT EXISTS airports (
        id INTEGER PRIMARY KEY,
        data_id TEXT NOT NULL UNIQUE,
        iata_code TEXT NOT NULL UNIQUE,
        icao_code TEXT NOT NULL,
        name TEXT NOT NULL,
        city TEXT NOT NULL,
        country TEXT NOT NULL,
        runways_count INTEGER NOT NULL DEFAULT 2,
        terminals_count INTEGER NOT NULL DEFAULT 3,
        created_at INTEGER NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS users (
        id INTEGER PRIMARY KEY,
        airport_id INTEGER NOT NULL REFERENCES airports(id) ON DELETE CASCADE,
        username TEXT NOT NULL UNIQUE,
        email TEXT NOT NULL,
        full_name TEXT NOT NULL,
        role TEXT NOT NULL,
        password_hash TEXT NOT NULL,
        created_at INTEGER NOT NULL))",
    R"(CREATE INDEX IF NOT EXISTS users_airport ON users(airport_id))",
    R"(CREATE TABLE IF NOT EXISTS sessions (
        token_hash BLOB PRIMARY KEY,
        user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        airport_id INTEGER NOT NULL REFERENCES airports(id) ON DELETE CASCADE,
        created_at INTEGER NOT NULL,
        expires_at INTEGER NOT NULL)
        WITHOUT ROWID)",
    R"(CREATE INDEX IF NOT EXISTS sessions_expiry ON sessions(expires_at))",
    R"(CREATE INDEX IF NOT EXISTS sessions_user ON sessions(user_id))",
};

} // namespace

void applySchema(SqliteDatabase& db) {
    db.execute("PRAGMA foreign_keys = ON");
    db.execute("PRAGMA journal_mode = WAL");
    db.execute("PRAGMA synchronous = NORMAL");

    const qint64 found = [&db] {
        auto version = db.prepare("PRAGMA user_version");
        version.step();
        return version.columnInt(0);
    }();
    if (found > kSchemaVersion)
        throw StoreError("the database was written by a newer version of this server (schema " +
                         std::to_string(found) + ")");

    Transaction transaction(db);
    for (const char* sql : kAccountTables)
        db.execute(sql);
    for (const RecordTable* table : tables::all())
        db.execute(table->createSql());
    db.execute("PRAGMA user_version = " + QByteArray::number(kSchemaVersion));
    transaction.commit();
}

} // namespace qel::backend
