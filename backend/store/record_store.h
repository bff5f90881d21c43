#pragma once

// Reads and writes the operational record lists described in record_tables.h.

#include "api/json_writer.h"
#include "store/record_tables.h"
#include "store/sqlite_database.h"

#include <QLatin1String>
#include <QList>
#include <QPair>
#include <QVariantMap>

namespace qel::backend {

// One record to insert, keyed by column name. Date-time columns take a QDateTime; an optional
// column that is missing (or holds a null QVariant) is stored as NULL.
using RecordRow = QVariantMap;

class RecordStore {
public:
    explicit RecordStore(SqliteDatabase& db) : m_db(db) {}

    using ExtraTexts = QList<QPair<QLatin1String, QString>>;

    // Writes the airport's records in record id order as a JSON array of objects keyed by column
    // name. Date-times are ISO 8601 text in the server's local time with its UTC offset.
    // `extraTexts` are added to every object.
    void writeList(JsonWriter& json, const RecordTable& table, qint64 airportId,
                   const ExtraTexts& extraTexts = {}) const;

    // Inserts many rows of one table through one prepared statement; the caller owns the
    // transaction.
    class Inserter {
    public:
        Inserter(SqliteDatabase& db, const RecordTable& table);
        void insert(qint64 airportId, const RecordRow& row);

    private:
        const RecordTable& m_table;
        SqliteStatement m_statement;
    };

private:
    SqliteDatabase& m_db;
};

} // namespace qel::backend
