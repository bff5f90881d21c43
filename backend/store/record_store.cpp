/*
 * Streams the rows of a table as a JSON array and inserts rows in batches, both driven by the
 * table's column descriptions. Reading goes through listQuery(), which keeps a prepared SELECT per
 * table together with its JSON keys, cell types and row buffer; writeList() passes one row at a
 * time through that buffer into the writer. Inserter collects rows and sends each full batch as
 * one multi-row INSERT; finish() sends the remainder, so it has to follow the last insert(). No
 * transaction is opened here: that is left to the caller.
 */
#include "store/record_store.h"

#include "api/iso_timestamp.h"

#include <QDateTime>

namespace qel::backend {

namespace {

bool isOptional(ColumnKind kind) {
    return kind == ColumnKind::OptionalText || kind == ColumnKind::OptionalDateTime;
}

// How a kind is read from the database, not how it is shown: flags and date-times arrive as
// integers, and writeList() turns them into booleans and timestamps.
CellType cellType(ColumnKind kind) {
    switch (kind) {
    case ColumnKind::Text:
    case ColumnKind::OptionalText:
        return CellType::Text;
    case ColumnKind::Real:
        return CellType::Real;
    case ColumnKind::Integer:
    case ColumnKind::Flag:
    case ColumnKind::DateTime:
    case ColumnKind::OptionalDateTime:
        break;
    }
    return CellType::Integer;
}

// Makes a statement ready for its next use however the reading ends: a half-read SQLite
// statement would keep its read transaction open.
class ResetWhenDone {
public:
    explicit ResetWhenDone(Statement& statement) : m_statement(statement) {}
    ~ResetWhenDone() { m_statement.reset(); }
    ResetWhenDone(const ResetWhenDone&) = delete;
    ResetWhenDone& operator=(const ResetWhenDone&) = delete;

private:
    Statement& m_statement;
};

} // namespace

RecordStore::RecordStore(Database& db) : m_db(db) {}

RecordStore::~RecordStore() = default;

RecordStore::ListQuery& RecordStore::listQuery(const RecordTable& table) {
    // The key is the description's address, so a table must stay in place with the same columns
    // while this store is in use.
    std::unique_ptr<ListQuery>& query = m_listQueries[&table];
    if (!query) {
        query = std::make_unique<ListQuery>();
        query->select = m_db.prepare(table.selectSql());
        for (const RecordColumn& column : table.columns) {
            query->keys.push_back(QLatin1String(column.name));
            query->types.push_back(cellType(column.kind));
        }
        query->cells.resize(table.columns.size());
    }
    return *query;
}

void RecordStore::writeList(JsonWriter& json, const RecordTable& table, qint64 airportId,
                            const ExtraTexts& extraTexts) {
    ListQuery& query = listQuery(table);
    Statement& select = *query.select;
    const ResetWhenDone resetWhenDone(select);
    // Before the bind, not after: PostgresStatement::reset() also clears the parameters.
    select.reset();
    select.bindInt(1, airportId);

    // Converted to UTF-8 once, since the same texts are repeated in every row's object.
    QList<QPair<QLatin1String, QByteArray>> extras;
    for (const auto& [key, value] : extraTexts)
        extras.append({key, value.toUtf8()});
    const std::vector<RecordColumn>& columns = table.columns;
    const int columnCount = int(columns.size());
    IsoTimestampFormatter timestamps;
    char timestamp[IsoTimestampFormatter::kMaxLength];

    json.beginArray();
    while (select.step()) {
        select.readRow(query.types, query.cells);
        json.beginObject();
        for (const auto& [key, value] : std::as_const(extras)) {
            json.key(key);
            json.utf8String(value);
        }
        for (int i = 0; i < columnCount; ++i) {
            json.key(query.keys[size_t(i)]);
            const Cell& cell = query.cells[size_t(i)];
            // Must come before the switch: PostgresStatement::readRow() leaves the value of a NULL
            // cell untouched, so it may still hold an earlier row's.
            if (cell.isNull) {
                json.null();
                continue;
            }
            switch (columns[size_t(i)].kind) {
            case ColumnKind::Text:
            case ColumnKind::OptionalText:
                json.utf8String(cell.text);
                break;
            case ColumnKind::Integer:
                json.integer(cell.integer);
                break;
            case ColumnKind::Real:
                json.real(cell.real);
                break;
            case ColumnKind::Flag:
                json.boolean(cell.integer != 0);
                break;
            case ColumnKind::DateTime:
            case ColumnKind::OptionalDateTime:
                json.verbatimString(QByteArrayView(timestamp, timestamps.format(cell.integer, timestamp)));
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
    // The full-size statement is prepared once and reused; a smaller remainder needs SQL with its
    // own number of rows.
    if (rows == kBatchRows && !m_fullBatch)
        m_fullBatch = m_db.prepare(m_table.insertSql(kBatchRows));
    else if (rows != kBatchRows)
        partial = m_db.prepare(m_table.insertSql(rows));
    Statement& statement = rows == kBatchRows ? *m_fullBatch : *partial;
    // Without this a reused PostgresStatement would not run again: its step() would only move on
    // in the old result.
    statement.reset();

    const int perRow = int(m_table.columns.size()) + 1;
    for (int r = 0; r < rows; ++r) {
        const auto& [airportId, row] = m_pending[r];
        // Parameters count from 1, the airport id leading each row. With 3 columns perRow is 4, so
        // row 1 starts at 5 and its last column is 5 + 1 + 2 = 8.
        const int first = r * perRow + 1;
        statement.bindInt(first, airportId);
        for (int i = 0; i < int(m_table.columns.size()); ++i) {
            const RecordColumn& column = m_table.columns[i];
            const int parameter = first + 1 + i;
            const QVariant value = row.value(QLatin1String(column.name));
            if (value.isNull()) {
                // Thrown before step(), so nothing of this batch is sent; earlier batches have
                // already run.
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
                // Whole seconds only: a time 1.75 s after the epoch is stored as 1.
                statement.bindInt(parameter, value.toDateTime().toSecsSinceEpoch());
                break;
            }
        }
    }
    statement.step();
    m_pending.clear();
}

} // namespace qel::backend
