/*
 * Converts between database rows and the column list of a RecordTable, choosing the conversion for
 * each value by its column kind. Reading goes row by row from the query straight to the
 * JsonWriter. Writing collects rows in an Inserter, which sends a batch once 200 are pending and
 * the remainder in finish(), so rows still pending are not stored without that call. Both
 * directions rely on the generated SQL naming the columns in the order of table.columns.
 */
#include "store/record_store.h"

#include "api/iso_timestamp.h"

#include <QDateTime>

namespace qel::backend {

namespace {

// These are the kinds whose columns are created without NOT NULL, so the two must agree with
// columnDefinition().
bool isOptional(ColumnKind kind) {
    return kind == ColumnKind::OptionalText || kind == ColumnKind::OptionalDateTime;
}

} // namespace

void RecordStore::writeList(JsonWriter& json, const RecordTable& table, qint64 airportId,
                            const ExtraTexts& extraTexts) const {
    const std::unique_ptr<Statement> query = m_db.prepare(table.selectSql());
    query->bindInt(1, airportId);
    IsoTimestampFormatter timestamps;
    json.beginArray();
    while (query->step()) {
        json.beginObject();
        for (const auto& [key, value] : extraTexts) {
            json.key(key);
            json.string(value);
        }
        // Result column i belongs to table.columns[i] because selectSql() names them in that
        // order. It leaves out airport_id, so the objects do not carry it unless extraTexts does.
        for (int i = 0; i < int(table.columns.size()); ++i) {
            const RecordColumn& column = table.columns[i];
            json.key(QLatin1String(column.name));
            if (query->isNull(i)) {
                json.null();
                continue;
            }
            switch (column.kind) {
            case ColumnKind::Text:
            case ColumnKind::OptionalText:
                json.utf8String(query->columnUtf8(i));
                break;
            case ColumnKind::Integer:
                json.integer(query->columnInt(i));
                break;
            case ColumnKind::Real:
                json.real(query->columnReal(i));
                break;
            case ColumnKind::Flag:
                json.boolean(query->columnInt(i) != 0);
                break;
            case ColumnKind::DateTime:
            case ColumnKind::OptionalDateTime:
                json.utf8String(timestamps.format(query->columnInt(i)));
                break;
            }
        }
        json.endObject();
    }
    json.endArray();
}

RecordStore::Inserter::Inserter(Database& db, const RecordTable& table) : m_db(db), m_table(table) {
    m_pending.reserve(kBatchRows);
}

void RecordStore::Inserter::insert(qint64 airportId, const RecordRow& row) {
    m_pending.append({airportId, row});
    // With 450 rows, two batches of 200 are written from here and finish() writes the last 50.
    if (m_pending.size() == kBatchRows)
        write();
}

void RecordStore::Inserter::finish() {
    if (!m_pending.isEmpty())
        write();
}

void RecordStore::Inserter::write() {
    const int rows = int(m_pending.size());
    std::unique_ptr<Statement> partial;
    // The 200-row statement is prepared at the first full batch and reused for later ones. A
    // shorter batch gets its own statement, which lives until this call returns.
    if (rows == kBatchRows && !m_fullBatch)
        m_fullBatch = m_db.prepare(m_table.insertSql(kBatchRows));
    else if (rows != kBatchRows)
        partial = m_db.prepare(m_table.insertSql(rows));
    Statement& statement = rows == kBatchRows ? *m_fullBatch : *partial;
    statement.reset();

    const int perRow = int(m_table.columns.size()) + 1;
    for (int r = 0; r < rows; ++r) {
        const auto& [airportId, row] = m_pending[r];
        // Parameters count from 1 and run on across the rows. For gates, with 8 columns, perRow is
        // 9, so the row at r = 2 binds airport_id at 19 and its id at 20.
        const int first = r * perRow + 1;
        statement.bindInt(first, airportId);
        for (int i = 0; i < int(m_table.columns.size()); ++i) {
            const RecordColumn& column = m_table.columns[i];
            const int parameter = first + 1 + i;
            const QVariant value = row.value(QLatin1String(column.name));
            // A key absent from the row also yields a null QVariant. Throwing here, before step(),
            // means none of this batch is sent.
            if (value.isNull()) {
                if (!isOptional(column.kind))
                    throw StoreError(std::string("missing value for ") + m_table.table + "." + column.name);
                statement.bindNull(parameter);
                continue;
            }
            switch (column.kind) {
            case ColumnKind::Text:
            case ColumnKind::OptionalText:
                statement.bindText(parameter, value.toString());
                break;
            case ColumnKind::Integer:
                statement.bindInt(parameter, value.toLongLong());
                break;
            case ColumnKind::Real:
                statement.bindReal(parameter, value.toDouble());
                break;
            case ColumnKind::Flag:
                statement.bindInt(parameter, value.toBool() ? 1 : 0);
                break;
            case ColumnKind::DateTime:
            case ColumnKind::OptionalDateTime:
                statement.bindInt(parameter, value.toDateTime().toSecsSinceEpoch());
                break;
            }
        }
    }
    statement.step();
    m_pending.clear();
}

} // namespace qel::backend
