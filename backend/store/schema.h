#pragma once

// The schema as numbered migrations. Each server start and each seed run applies the ones the
// database does not have yet, all in one transaction; the table schema_migrations records
// which versions are in.

#include "store/database.h"

namespace qel::backend {

// The highest migration this program knows.
int latestSchemaVersion();

// Brings the database up to latestSchemaVersion() (tests may stop earlier). Throws StoreError
// when it was written by a newer version of this program, or when existing usernames collide
// in their comparison form (the message names them). Safe when several instances start at the
// same moment.
void applyMigrations(Database& db, int upToVersion = latestSchemaVersion());

// Column types that differ between the engines: SQLite's INTEGER and REAL are 64-bit, while
// PostgreSQL needs BIGINT and DOUBLE PRECISION for the same values.
struct SqlTypes {
    const char* rowId;        // a generated row id that is the primary key
    const char* integer;      // 64-bit
    const char* real;         // IEEE double
    const char* blob;         // bytes
    const char* flag;         // 0/1 in SQLite, a boolean in PostgreSQL
    const char* withoutRowId; // table option for tables keyed by something else than a row id
};
const SqlTypes& sqlTypes(SqlDialect dialect);

} // namespace qel::backend
