#pragma once

// Reads and writes the operational record lists described in record_tables.h.

#include "api/json_writer.h"
#include "store/database.h"
#include "store/record_tables.h"

#include <QLatin1String>
#include <QList>
#include <QPair>
#include <QVariantMap>

#include <memory>

namespace qel::backend {

// One record to insert, keyed by column name. Date-time columns take a QDateTime; an optional
// column that is missing (or holds a null QVariant) is stored as NULL.
using RecordRow = QVariantMap;

class RecordStore {
public:
    explicit RecordStore(Database& db) : m_db(db) {}

    using ExtraTexts = QList<QPair<QLatin1String, QString>>;

    // Writes the airport's records in record id order as a JSON array of objects keyed by column
    // name. Date-times are ISO 8601 text in the server's local time with its UTC offset.
    // `extraTexts` are added to every object.
    void writeList(JsonWriter& json, const RecordTable& table, qint64 airportId,
                   const ExtraTexts& extraTexts = {}) const;

    // Inserts many rows of one table, a batch of rows per statement (a database server is a
    // round trip away); the caller owns the transaction and calls finish() at the end.
    class Inserter {
    public:
        Inserter(Database& db, const RecordTable& table);
        void insert(qint64 airportId, const RecordRow& row);
        // Writes the rows not written yet.
        void finish();

        static constexpr int kBatchRows = 200;

    private:
        void write();

        Database& m_db;
        const RecordTable& m_table;
        std::unique_ptr<Statement> m_fullBatch;
        QList<QPair<qint64, RecordRow>> m_pending;
    };

private:
    Database& m_db;
};

} // namespace qel::backend
