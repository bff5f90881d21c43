#include "store/record_store.h"

#include "api/iso_timestamp.h"

#include <QDateTime>

namespace qel::backend {

namespace {

bool isOptional(ColumnKind kind) {
    return kind == ColumnKind::OptionalText || kind == ColumnKind::OptionalDateTime;
}

} // namespace

void RecordStore::writeList(JsonWriter& json, const RecordTable& table, qint64 airportId,
                            const ExtraTexts& extraTexts) const {
    SqliteStatement query = m_db.prepare(table.selectSql());
    query.bindInt(1, airportId);
    IsoTimestampFormatter timestamps;
    json.beginArray();
    while (query.step()) {
        json.beginObject();
        for (const auto& [key, value] : extraTexts) {
            json.key(key);
            json.string(value);
        }
        for (int i = 0; i < int(table.columns.size()); ++i) {
            const RecordColumn& column = table.columns[i];
            json.key(QLatin1String(column.name));
            if (query.isNull(i)) {
                json.null();
                continue;
            }
            switch (column.kind) {
            case ColumnKind::Text:
            case ColumnKind::OptionalText:
                json.utf8String(query.columnUtf8(i));
                break;
            case ColumnKind::Integer:
                json.integer(query.columnInt(i));
                break;
            case ColumnKind::Real:
                json.real(query.columnReal(i));
                break;
            case ColumnKind::Flag:
                json.boolean(query.columnInt(i) != 0);
                break;
            case ColumnKind::DateTime:
            case ColumnKind::OptionalDateTime:
                json.utf8String(timestamps.format(query.columnInt(i)));
                break;
            }
        }
        json.endObject();
    }
    json.endArray();
}

RecordStore::Inserter::Inserter(SqliteDatabase& db, const RecordTable& table)
    : m_table(table), m_statement(db.prepare(table.insertSql())) {}

void RecordStore::Inserter::insert(qint64 airportId, const RecordRow& row) {
    m_statement.reset();
    m_statement.bindInt(1, airportId);
    for (int i = 0; i < int(m_table.columns.size()); ++i) {
        const RecordColumn& column = m_table.columns[i];
        const int parameter = i + 2;
        const QVariant value = row.value(QLatin1String(column.name));
        if (value.isNull()) {
            if (!isOptional(column.kind))
                throw StoreError(std::string("missing value for ") + m_table.table + "." + column.name);
            m_statement.bindNull(parameter);
            continue;
        }
        switch (column.kind) {
        case ColumnKind::Text:
        case ColumnKind::OptionalText:
            m_statement.bindText(parameter, value.toString());
            break;
        case ColumnKind::Integer:
            m_statement.bindInt(parameter, value.toLongLong());
            break;
        case ColumnKind::Real:
            m_statement.bindReal(parameter, value.toDouble());
            break;
        case ColumnKind::Flag:
            m_statement.bindInt(parameter, value.toBool() ? 1 : 0);
            break;
        case ColumnKind::DateTime:
        case ColumnKind::OptionalDateTime:
            m_statement.bindInt(parameter, value.toDateTime().toSecsSinceEpoch());
            break;
        }
    }
    m_statement.step();
}

} // namespace qel::backend
