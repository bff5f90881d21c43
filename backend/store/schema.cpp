#include "store/schema.h"

#include "common/username.h"
#include "store/record_tables.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace qel::backend {

namespace {

// Written once for both engines; the {names} are column types that sqlType() fills in.
constexpr const char* kAccountTables[] = {
    R"(CREATE TABLE IF NOT EXISTS airports (
        id {id},
        data_id TEXT NOT NULL UNIQUE,
        iata_code TEXT NOT NULL UNIQUE,
        icao_code TEXT NOT NULL,
        name TEXT NOT NULL,
        city TEXT NOT NULL,
        country TEXT NOT NULL,
        runways_count {int} NOT NULL DEFAULT 2,
        terminals_count {int} NOT NULL DEFAULT 3,
        created_at {int} NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS users (
        id {id},
        airport_id {int} NOT NULL REFERENCES airports(id) ON DELETE CASCADE,
        username TEXT NOT NULL UNIQUE,
        email TEXT NOT NULL,
        full_name TEXT NOT NULL,
        role TEXT NOT NULL,
        password_hash TEXT NOT NULL,
        created_at {int} NOT NULL))",
    R"(CREATE INDEX IF NOT EXISTS users_airport ON users(airport_id))",
    R"(CREATE TABLE IF NOT EXISTS sessions (
        token_hash {blob} PRIMARY KEY,
        user_id {int} NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        airport_id {int} NOT NULL REFERENCES airports(id) ON DELETE CASCADE,
        created_at {int} NOT NULL,
        expires_at {int} NOT NULL){without_rowid})",
    R"(CREATE INDEX IF NOT EXISTS sessions_expiry ON sessions(expires_at))",
    R"(CREATE INDEX IF NOT EXISTS sessions_user ON sessions(user_id))",
};

QByteArray withTypes(SqlDialect dialect, QByteArray sql) {
    const SqlTypes& types = sqlTypes(dialect);
    return sql.replace("{id}", types.rowId)
        .replace("{int}", types.integer)
        .replace("{blob}", types.blob)
        .replace("{without_rowid}", types.withoutRowId);
}

// Fills users.username_key where it is missing: every row at migration 2, and afterwards rows
// that an instance of an older version inserted during a rolling upgrade. Usernames that
// collide in that form are not guessed between: the start is refused, naming them.
void fillUsernameKeys(Database& db) {
    auto missing = db.prepare("SELECT 1 FROM users WHERE username_key IS NULL");
    if (!missing->step())
        return;
    missing.reset();

    struct Named {
        qint64 id;
        QString username;
    };
    QHash<QString, QList<Named>> byKey;
    auto users = db.prepare("SELECT id, username FROM users ORDER BY id");
    while (users->step())
        byKey[usernameKey(users->columnText(1))].append(Named{users->columnInt(0), users->columnText(1)});
    users.reset();

    QStringList collisions;
    for (auto group = byKey.cbegin(); group != byKey.cend(); ++group) {
        if (group->size() < 2)
            continue;
        QStringList names;
        for (const Named& user : *group)
            names << QStringLiteral("\"%1\" (user %2)").arg(user.username).arg(user.id);
        collisions << names.join(QStringLiteral(", "));
    }
    if (!collisions.isEmpty()) {
        collisions.sort();
        throw StoreError(QStringLiteral("usernames must differ by more than letter case and Unicode form, "
                                        "but these do not: %1. Rename all but one of each group "
                                        "(UPDATE users SET username = '...' WHERE id = ...) and start again.")
                             .arg(collisions.join(QStringLiteral("; ")))
                             .toStdString());
    }

    auto update = db.prepare("UPDATE users SET username_key = ? WHERE id = ? AND username_key IS NULL");
    for (auto group = byKey.cbegin(); group != byKey.cend(); ++group) {
        update->reset();
        update->bindText(1, group.key());
        update->bindInt(2, group->front().id);
        update->step();
    }
}

// Fills users.username_skeleton where it is missing: every row at migration 4, and afterwards
// rows that an instance of an older version inserted during a rolling upgrade. Names that look
// alike already are left as they are (they were allowed when they were registered); only new
// ones are compared.
void fillUsernameSkeletons(Database& db) {
    auto users = db.prepare("SELECT id, username FROM users WHERE username_skeleton IS NULL ORDER BY id");
    QList<QPair<qint64, QString>> missing;
    while (users->step())
        missing.append({users->columnInt(0), usernameSkeleton(users->columnText(1))});
    users.reset();
    auto update = db.prepare("UPDATE users SET username_skeleton = ? WHERE id = ?");
    for (const auto& [id, skeleton] : std::as_const(missing)) {
        update->reset();
        update->bindText(1, skeleton);
        update->bindInt(2, id);
        update->step();
    }
}

struct Migration {
    int version;
    void (*apply)(Database& db);
};

// Append new migrations with the next number; never change one that has shipped.
const std::vector<Migration>& migrations() {
    static const std::vector<Migration> list{
        {1,
         [](Database& db) {
             for (const char* statement : kAccountTables)
                 db.execute(withTypes(db.dialect(), statement));
             for (const RecordTable* table : tables::all())
                 db.execute(table->createSql(db.dialect()));
         }},
        // Usernames are unique in their comparison form; the database enforces it, so that two
        // instances registering "admin" and "ADMIN" at the same moment cannot both succeed.
        // The column may stay empty for rows an older instance writes; fillUsernameKeys()
        // completes them at the next start.
        {2,
         [](Database& db) {
             db.execute("ALTER TABLE users ADD COLUMN username_key TEXT");
             fillUsernameKeys(db);
             db.execute("CREATE UNIQUE INDEX users_unique_username_key ON users(username_key)");
         }},
        // The operator can take a user or a whole airport out of service without deleting what
        // it did: NULL is in service, otherwise the moment it was disabled.
        {3,
         [](Database& db) {
             db.execute(withTypes(db.dialect(), "ALTER TABLE users ADD COLUMN disabled_at {int}"));
             db.execute(withTypes(db.dialect(), "ALTER TABLE airports ADD COLUMN disabled_at {int}"));
         }},
        // The confusable skeleton of each username, so that a new name that only looks like an
        // existing one is found by an index. Not unique: existing look-alikes stay.
        {4,
         [](Database& db) {
             db.execute("ALTER TABLE users ADD COLUMN username_skeleton TEXT");
             fillUsernameSkeletons(db);
             db.execute("CREATE INDEX users_username_skeleton ON users(username_skeleton)");
         }},
    };
    return list;
}

// Any constant will do, as long as it stays the same: it serialises concurrent migrations.
constexpr char kMigrationLockKey[] = "7215023418";

} // namespace

const SqlTypes& sqlTypes(SqlDialect dialect) {
    static const SqlTypes sqlite{"INTEGER PRIMARY KEY", "INTEGER", "REAL", "BLOB", "INTEGER",
                                 " WITHOUT ROWID"};
    static const SqlTypes postgres{"BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY",
                                   "BIGINT",
                                   "DOUBLE PRECISION",
                                   "BYTEA",
                                   "BOOLEAN",
                                   ""};
    return dialect == SqlDialect::PostgreSql ? postgres : sqlite;
}

int latestSchemaVersion() {
    return migrations().back().version;
}

void applyMigrations(Database& db, int upToVersion) {
    Transaction transaction(db);
    if (db.dialect() == SqlDialect::PostgreSql)
        db.execute(QByteArray("SELECT pg_advisory_xact_lock(") + kMigrationLockKey + ")");
    db.execute(withTypes(db.dialect(), "CREATE TABLE IF NOT EXISTS schema_migrations ("
                                       "version {int} PRIMARY KEY, applied_at {int} NOT NULL)"));

    auto current = db.prepare("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
    current->step();
    const qint64 found = current->columnInt(0);
    current.reset();
    if (found > latestSchemaVersion())
        throw StoreError("the database was written by a newer version of this server (schema " +
                         std::to_string(found) + ", this server knows " +
                         std::to_string(latestSchemaVersion()) + ")");

    auto record = db.prepare("INSERT INTO schema_migrations (version, applied_at) VALUES (?, ?)");
    for (const Migration& migration : migrations()) {
        if (migration.version <= found || migration.version > upToVersion)
            continue;
        migration.apply(db);
        record->reset();
        record->bindInt(1, migration.version);
        record->bindInt(2, QDateTime::currentSecsSinceEpoch());
        record->step();
    }
    record.reset();
    if (std::max<qint64>(found, upToVersion) >= 2)
        fillUsernameKeys(db);
    if (std::max<qint64>(found, upToVersion) >= 4)
        fillUsernameSkeletons(db);
    transaction.commit();
}

} // namespace qel::backend
