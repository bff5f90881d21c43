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
#include <unordered_map>
#include <vector>

namespace qel::backend {

// One record to insert, keyed by column name. Date-time columns take a QDateTime; an optional
// column that is missing (or holds a null QVariant) is stored as NULL.
using RecordRow = QVariantMap;

class RecordStore {
public:
    explicit RecordStore(Database& db);
    ~RecordStore();

    using ExtraTexts = QList<QPair<QLatin1String, QString>>;

    // Writes the airport's records in record id order as a JSON array of objects keyed by column
    // name. Date-times are ISO 8601 text in the server's local time with its UTC offset.
    // `extraTexts` are added to every object. The statement for a table is prepared once and
    // kept for the next list.
    void writeList(JsonWriter& json, const RecordTable& table, qint64 airportId,
                   const ExtraTexts& extraTexts = {});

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
    struct ListQuery {
        std::unique_ptr<Statement> select;
        std::vector<QLatin1String> keys; // the JSON keys, in column order
        std::vector<CellType> types;
        std::vector<Cell> cells; // the row being written
    };
    ListQuery& listQuery(const RecordTable& table);

    Database& m_db;
    std::unordered_map<const RecordTable*, std::unique_ptr<ListQuery>> m_listQueries;
};

} // namespace qel::backend
