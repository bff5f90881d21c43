/*
 * Builds the CREATE, INSERT and SELECT text for each record list from one ordered column
 * description, and holds those descriptions. The position of a column matters: the first is the
 * record id used in the primary key and the sort order, and the rest fix the order of placeholders
 * and result columns that RecordStore counts on. Each description is built on first use and stays
 * in place afterwards, so references and pointers to it can be kept. The first schema migration
 * creates the tables by walking all().
 */
#include "store/record_tables.h"

#include "store/schema.h"

namespace qel::backend {

namespace {

// SQL text below is assembled only from the constant names in this file.
QByteArray quoted(const char* identifier) {
    // Double quotes let a name that is also an SQL keyword be used as an identifier. Nothing is
    // escaped, so a name must not contain a double quote itself.
    return '"' + QByteArray(identifier) + '"';
}

// Gives what follows the column name in CREATE TABLE: the type for the dialect and, unless the
// kind is optional, NOT NULL. Date-times share the integer type because they are stored as
// seconds.
QByteArray columnDefinition(SqlDialect dialect, const RecordColumn& column) {
    const SqlTypes& types = sqlTypes(dialect);
    switch (column.kind) {
    case ColumnKind::Text:
        return "TEXT NOT NULL";
    case ColumnKind::OptionalText:
        return "TEXT";
    case ColumnKind::Integer:
    case ColumnKind::DateTime:
        return QByteArray(types.integer) + " NOT NULL";
    case ColumnKind::Real:
        return QByteArray(types.real) + " NOT NULL";
    case ColumnKind::Flag:
        // SQLite keeps flags as integers, so a CHECK limits them to 0 and 1; PostgreSQL has a real
        // boolean type. For has_jetbridge this gives BOOLEAN NOT NULL in PostgreSQL and INTEGER
        // NOT NULL CHECK ("has_jetbridge" IN (0, 1)) in SQLite.
        return dialect == SqlDialect::PostgreSql
                   ? QByteArray(types.flag) + " NOT NULL"
                   : QByteArray(types.flag) + " NOT NULL CHECK (" + quoted(column.name) + " IN (0, 1))";
    case ColumnKind::OptionalDateTime:
        return types.integer;
    }
    // Each kind returns above. A new kind without a case would end here and leave its column with
    // neither type nor constraint.
    return {};
}

using K = ColumnKind;

} // namespace

// The airports table must be created first, since airport_id refers to it. A table that already
// exists is left as it is, so changing a column list does not alter existing databases; that takes
// a new migration.
QByteArray RecordTable::createSql(SqlDialect dialect) const {
    QByteArray sql = "CREATE TABLE IF NOT EXISTS " + quoted(table) + " (airport_id " +
                     sqlTypes(dialect).integer + " NOT NULL REFERENCES airports(id) ON DELETE CASCADE";
    for (const RecordColumn& column : columns)
        sql += ", " + quoted(column.name) + ' ' + columnDefinition(dialect, column);
    // Record ids need to be unique only within one airport: airports 1 and 2 can both have a
    // record 7. The key starts with airport_id, which also suits the filter and sort order of
    // selectSql().
    sql += ", PRIMARY KEY (airport_id, " + quoted(columns.front().name) + "))";
    return sql;
}

// Each row takes one placeholder more than there are columns, for airport_id. Carousels have 6
// columns, so insertSql(3) has three groups of 7 and 21 parameters in all.
QByteArray RecordTable::insertSql(int rows) const {
    QByteArray names = "airport_id";
    QByteArray row = "(?";
    for (const RecordColumn& column : columns) {
        names += ", " + quoted(column.name);
        row += ", ?";
    }
    row += ')';
    QByteArray sql = "INSERT INTO " + quoted(table) + " (" + names + ") VALUES " + row;
    // Starts at 1 because the first group is already in the text; a count of 0 would therefore
    // still give a one-row statement.
    for (int i = 1; i < rows; ++i)
        sql += ", " + row;
    return sql;
}

// Columns are named one by one rather than with an asterisk, so result indexes follow this
// description even if the table's physical order differs. The column list must not be empty, as
// front() supplies the sort column.
QByteArray RecordTable::selectSql() const {
    QByteArray names;
    for (const RecordColumn& column : columns)
        names += (names.isEmpty() ? "" : ", ") + quoted(column.name);
    return "SELECT " + names + " FROM " + quoted(table) + " WHERE airport_id = ? ORDER BY " +
           quoted(columns.front().name);
}

namespace tables {

const RecordTable& flights() {
    // The widest table: 24 columns and airport_id make 25 parameters a row, or 5000 in a full
    // batch of 200. Keep PostgreSQL's limit of 65535 parameters per statement in mind when adding
    // columns or raising the batch size. Only the scheduled time is required; the estimated and
    // actual times may be null.
    static const RecordTable t{"flights",
                               {{"id", K::Integer},
                                {"flight_number", K::Text},
                                {"airline_code", K::Text},
                                {"airline_name", K::Text},
                                {"flight_type", K::Text},
                                {"origin_iata", K::Text},
                                {"origin_name", K::Text},
                                {"destination_iata", K::Text},
                                {"destination_name", K::Text},
                                {"scheduled_time", K::DateTime},
                                {"estimated_time", K::OptionalDateTime},
                                {"actual_time", K::OptionalDateTime},
                                {"aircraft_type", K::Text},
                                {"registration", K::Text},
                                {"mtow_tonnes", K::Real},
                                {"stand_code", K::OptionalText},
                                {"gate_code", K::OptionalText},
                                {"carousel_code", K::OptionalText},
                                {"runway", K::OptionalText},
                                {"pax_booked", K::Integer},
                                {"pax_boarded", K::Integer},
                                {"baggage_pieces", K::Integer},
                                {"status", K::Text},
                                {"delay_reason", K::OptionalText}}};
    return t;
}

const RecordTable& stands() {
    // A stand can be stored without a flight, so flight_number and aircraft_type may be null. The
    // flight number is plain text here and in the other tables, not a foreign key to flights.
    static const RecordTable t{"stands",
                               {{"id", K::Integer},
                                {"stand_code", K::Text},
                                {"terminal", K::Text},
                                {"stand_type", K::Text},
                                {"aircraft_category", K::Text},
                                {"has_fuel_hydrant", K::Flag},
                                {"has_400hz_power", K::Flag},
                                {"status", K::Text},
                                {"flight_number", K::OptionalText},
                                {"aircraft_type", K::OptionalText}}};
    return t;
}

const RecordTable& gates() {
    static const RecordTable t{"gates",
                               {{"id", K::Integer},
                                {"gate_code", K::Text},
                                {"terminal", K::Text},
                                {"has_jetbridge", K::Flag},
                                {"seating_capacity", K::Integer},
                                {"status", K::Text},
                                {"flight_number", K::OptionalText},
                                {"destination_iata", K::OptionalText}}};
    return t;
}

const RecordTable& counters() {
    static const RecordTable t{"counters",
                               {{"id", K::Integer},
                                {"counter_code", K::Text},
                                {"terminal", K::Text},
                                {"assigned_airline", K::OptionalText},
                                {"class_type", K::Text},
                                {"status", K::Text}}};
    return t;
}

const RecordTable& carousels() {
    static const RecordTable t{"carousels",
                               {{"id", K::Integer},
                                {"carousel_code", K::Text},
                                {"terminal", K::Text},
                                {"status", K::Text},
                                {"flight_number", K::OptionalText},
                                {"origin_iata", K::OptionalText}}};
    return t;
}

const RecordTable& invoices() {
    // The issue and due dates are Text, so they are stored and returned exactly as given, without
    // the conversion to seconds and local time that DateTime columns get. The total is a stored
    // value of its own, not computed from the fee columns.
    static const RecordTable t{"invoices",
                               {{"id", K::Integer},
                                {"invoice_number", K::Text},
                                {"airline_code", K::Text},
                                {"airline_name", K::Text},
                                {"aircraft_type", K::Text},
                                {"mtow_tonnes", K::Real},
                                {"landing_fee", K::Real},
                                {"parking_fee", K::Real},
                                {"aerobridge_fee", K::Real},
                                {"pax_service_charge", K::Real},
                                {"ground_handling_charge", K::Real},
                                {"total_amount", K::Real},
                                {"currency", K::Text},
                                {"status", K::Text},
                                {"issued_date", K::Text},
                                {"due_date", K::Text}}};
    return t;
}

const RecordTable& bags() {
    // The last scan time is required although scanned_by may be null, so inserting a bag without a
    // time throws.
    static const RecordTable t{"bags",
                               {{"id", K::Integer},
                                {"bag_tag", K::Text},
                                {"flight_number", K::Text},
                                {"passenger_name", K::Text},
                                {"pnr", K::Text},
                                {"seat_number", K::OptionalText},
                                {"destination_iata", K::Text},
                                {"weight_kg", K::Real},
                                {"uld_container", K::OptionalText},
                                {"status", K::Text},
                                {"security_cleared", K::Flag},
                                {"authorized_to_load", K::Flag},
                                {"scanned_by", K::OptionalText},
                                {"last_scanned_at", K::DateTime}}};
    return t;
}

const RecordTable& fboMovements() {
    // Only notes may be null. The stand and lounge need a value in each row, though an empty,
    // non-null string is accepted.
    static const RecordTable t{"fbo_movements",
                               {{"id", K::Integer},
                                {"tail_number", K::Text},
                                {"aircraft_model", K::Text},
                                {"operator_name", K::Text},
                                {"flight_nature", K::Text},
                                {"origin_iata", K::Text},
                                {"destination_iata", K::Text},
                                {"eta_etd", K::DateTime},
                                {"movement_type", K::Text},
                                {"vip_pax_count", K::Integer},
                                {"crew_count", K::Integer},
                                {"assigned_apron_stand", K::Text},
                                {"assigned_lounge", K::Text},
                                {"fuel_requested_liters", K::Integer},
                                {"fuel_status", K::Text},
                                {"handling_fee_usd", K::Real},
                                {"status", K::Text},
                                {"notes", K::OptionalText}}};
    return t;
}

const RecordTable& rampTasks() {
    // A task can be stored before it starts or finishes, with both actual times null.
    static const RecordTable t{"ramp_tasks",
                               {{"id", K::Integer},
                                {"flight_number", K::Text},
                                {"stand", K::Text},
                                {"service_type", K::Text},
                                {"gse_asset_code", K::Text},
                                {"operator_name", K::Text},
                                {"scheduled_start", K::DateTime},
                                {"actual_start", K::OptionalDateTime},
                                {"actual_finish", K::OptionalDateTime},
                                {"sla_target_minutes", K::Integer},
                                {"status", K::Text}}};
    return t;
}

// A table missing from this list is not created by the first migration. Adding one here reaches
// new databases only; those already past that migration need another to create it. The order is
// free, since the tables refer only to airports and not to each other.
const std::vector<const RecordTable*>& all() {
    static const std::vector<const RecordTable*> list{&flights(),  &stands(),       &gates(),
                                                      &counters(), &carousels(),    &invoices(),
                                                      &bags(),     &fboMovements(), &rampTasks()};
    return list;
}

} // namespace tables

} // namespace qel::backend
