#pragma once

// The operational record lists an airport owns (flights, resources, invoices, bags, FBO
// movements, ramp tasks). Each list is one table whose column names are the JSON keys the
// clients read, so one description serves the schema, the inserts and the JSON answers.

#include <QByteArray>
#include <QString>

#include <vector>

namespace qel::backend {

enum class ColumnKind {
    Text,             // TEXT NOT NULL, JSON string
    OptionalText,     // TEXT, JSON string or null
    Integer,          // INTEGER NOT NULL, JSON number
    Real,             // REAL NOT NULL, JSON number
    Flag,             // INTEGER NOT NULL (0 or 1), JSON boolean
    DateTime,         // INTEGER NOT NULL (seconds since 1970 UTC), ISO 8601 text in JSON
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

    QByteArray createSql() const;
    QByteArray insertSql() const; // airport_id is parameter 1, the columns follow in order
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
