#pragma once

// The operational record lists an airport owns (flights, resources, invoices, bags, FBO
// movements, ramp tasks). Each list is one table whose column names are the JSON keys the
// clients read, so one description serves the schema, the inserts and the JSON answers.

#include "store/database.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace qel::backend {

enum class ColumnKind {
    Text,             // TEXT NOT NULL, JSON string
    OptionalText,     // TEXT, JSON string or null
    Integer,          // 64-bit integer, NOT NULL, JSON number
    Real,             // double, NOT NULL, JSON number
    Flag,             // 0 or 1 (a boolean in PostgreSQL), NOT NULL, JSON boolean
    DateTime,         // 64-bit integer (seconds since 1970 UTC), NOT NULL, ISO 8601 text in JSON
    OptionalDateTime, // as DateTime, or null
};

struct RecordColumn {
    const char* name; // SQL column and JSON key
    ColumnKind kind;
};

struct RecordTable {
    const char* table;
    // Record id column first; it and airport_id form the primary key.
    std::vector<RecordColumn> columns;

    QByteArray createSql(SqlDialect dialect) const;
    // Inserts `rows` rows: for each, airport_id and then the columns in order.
    QByteArray insertSql(int rows = 1) const;
    QByteArray selectSql() const; // one parameter: airport_id; ordered by record id
};

namespace tables {
const RecordTable& flights();
const RecordTable& stands();
const RecordTable& gates();
const RecordTable& counters();
const RecordTable& carousels();
const RecordTable& invoices();
const RecordTable& bags();
const RecordTable& fboMovements();
const RecordTable& rampTasks();

const std::vector<const RecordTable*>& all();
} // namespace tables

} // namespace qel::backend
