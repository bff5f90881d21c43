#include "store/postgres_database.h"

#include "common/server_log.h"

#include <QStringList>
#include <QUrl>
#include <QtEndian>

#include <libpq-fe.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace qel::backend {

namespace {

// Type OIDs of the columns this program reads (pg_type.dat).
constexpr Oid kBoolOid = 16;
constexpr Oid kByteaOid = 17;
constexpr Oid kNameOid = 19;
constexpr Oid kInt8Oid = 20;
constexpr Oid kInt2Oid = 21;
constexpr Oid kInt4Oid = 23;
constexpr Oid kTextOid = 25;
constexpr Oid kFloat4Oid = 700;
constexpr Oid kFloat8Oid = 701;
constexpr Oid kVarcharOid = 1043;

// The SQLSTATE for a broken unique constraint, which PostgreSQL also reports for a duplicate
// primary key.
constexpr char kUniqueViolationState[] = "23505";

// libpq ends its messages with a line break, which would split the exception text. A null pointer
// becomes an empty string.
std::string trimmed(const char* text) {
    return QByteArray(text ? text : "").trimmed().toStdString();
}

// SQLSTATEs that say the database cannot serve now, whatever the request: a lost or refused
// connection (class 08), insufficient resources such as a full disk or too many connections
// (53), a server shutting down or starting (57P01 to 57P03), system and I/O errors (58), and a
// server that only reads (25006, a standby after a fail-over).
bool meansUnavailable(const char* state) {
    if (!state)
        return false;
    const QByteArrayView code(state);
    return code.startsWith("08") || code.startsWith("53") || code.startsWith("58") || code == "57P01" ||
           code == "57P02" || code == "57P03" || code == "25006";
}

// A full disk or a read-only server fails writes only; the others fail everything.
bool failsWritesOnly(const char* state) {
    return state && (std::strcmp(state, "53100") == 0 || std::strcmp(state, "25006") == 0);
}

// A command without rows reports PGRES_COMMAND_OK; a query reports PGRES_TUPLES_OK even when it
// finds no rows.
bool succeeded(const PGresult* result) {
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// The password as written in the URI: in "user:password@" or as a "password=" parameter.
QStringList uriPasswords(const QString& uri) {
    QStringList found;
    const qsizetype scheme = uri.indexOf(QLatin1String("://"));
    if (scheme >= 0) {
        const QString rest = uri.mid(scheme + 3);
        const qsizetype at = rest.indexOf(QLatin1Char('@'));
        const qsizetype slash = rest.indexOf(QLatin1Char('/'));
        // An @ after the first slash belongs to the path or the parameters, not to the user part.
        // In "user:pw@host/db" the @ is at 7 and the slash at 12, so "user:pw" is taken and "pw"
        // is found after its first colon. Later colons remain part of the password.
        if (at >= 0 && (slash < 0 || at < slash)) {
            const QString userInfo = rest.left(at);
            const qsizetype colon = userInfo.indexOf(QLatin1Char(':'));
            if (colon >= 0)
                found << userInfo.mid(colon + 1);
        }
    }
    const qsizetype query = uri.indexOf(QLatin1Char('?'));
    if (query >= 0) {
        for (const QString& pair : uri.mid(query + 1).split(QLatin1Char('&'))) {
            if (pair.startsWith(QLatin1String("password=")))
                found << pair.mid(9);
        }
    }
    QStringList all;
    for (const QString& password : std::as_const(found)) {
        // Replacing an empty string would put the mask between all the characters of the message.
        if (password.isEmpty())
            continue;
        all << password;
        // A message may show the password as written or decoded, so both forms are listed: "a%40b"
        // also adds "a@b".
        const QString decoded = QUrl::fromPercentEncoding(password.toUtf8());
        if (decoded != password)
            all << decoded;
    }
    // Longest first, so that a password containing another is replaced whole.
    std::sort(all.begin(), all.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return all;
}

// Notices ("table already exists, skipping") are routine; warnings go to the server's log.
void forwardWarnings(void*, const PGresult* result) {
    const char* severity = PQresultErrorField(result, PG_DIAG_SEVERITY_NONLOCALIZED);
    if (severity && std::strcmp(severity, "WARNING") == 0)
        serverLog(QStringLiteral("PostgreSQL warning: %1")
                      .arg(QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY))),
                  LogLevel::Warning);
}

} // namespace

// Memory from libpq has to go back through PQclear(), not delete.
void PgResultDeleter::operator()(pg_result* result) const {
    PQclear(result);
}

// Turns "a = ? AND b = '?'" into "a = $1 AND b = '?'" with a count of 1: a question mark inside
// quotes is copied as it is. A doubled quote inside a string closes and at once reopens it, so the
// state stays right. SQL comments and dollar quoting are not recognised, so a question mark there
// is numbered too.
QByteArray numberedPlaceholders(const QByteArray& sql, int* count) {
    QByteArray out;
    out.reserve(sql.size() + 16);
    int n = 0;
    char quote = 0;
    for (const char c : sql) {
        if (quote) {
            if (c == quote)
                quote = 0;
            out += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            out += c;
        } else if (c == '?') {
            out += '$' + QByteArray::number(++n);
        } else {
            out += c;
        }
    }
    *count = n;
    return out;
}

// The URI serves only to learn the password, and each occurrence in the text is masked. A very
// short password therefore also masks unrelated letters.
QString withoutPassword(const QString& text, const QString& uri) {
    QString result = text;
    for (const QString& password : uriPasswords(uri))
        result.replace(password, QStringLiteral("***"));
    return result;
}

// ---- statement ----

PostgresStatement::PostgresStatement(PostgresDatabase& db, QByteArray sql, int parameterCount)
    : m_db(db), m_sql(std::move(sql)), m_parameters(size_t(parameterCount)) {}

// All the bind methods go through this check, which turns the 1-based index into a vector
// position. Index 0 and an index above the number of placeholders throw.
PostgresStatement::Parameter& PostgresStatement::parameter(int index) {
    if (index < 1 || index > int(m_parameters.size()))
        throw StoreError("bind: parameter " + std::to_string(index) + " out of range");
    return m_parameters[size_t(index - 1)];
}

// The constructor and reset() leave parameters in this same state, so one that was never bound is
// sent exactly like one bound to NULL.
void PostgresStatement::bindNull(int index) {
    parameter(index) = Parameter{};
}

// Numbers travel as decimal text, and the server converts them to the type it worked out for the
// placeholder.
void PostgresStatement::bindInt(int index, qint64 value) {
    parameter(index) = Parameter{QByteArray::number(value), false, false};
}

void PostgresStatement::bindReal(int index, double value) {
    QByteArray text;
    if (std::isnan(value))
        text = "NaN";
    else if (std::isinf(value))
        text = value > 0 ? "Infinity" : "-Infinity";
    else
        text = QByteArray::number(value, 'g', 17); // enough digits to read back the same double
    parameter(index) = Parameter{text, false, false};
}

void PostgresStatement::bindText(int index, const QString& value) {
    QByteArray utf8 = value.toUtf8();
    // Text parameters travel NUL-terminated, and PostgreSQL text cannot hold NUL at all:
    // refuse rather than store a shortened value.
    if (utf8.contains('\0'))
        throw StoreError("bind: text with a NUL character cannot be stored");
    parameter(index) = Parameter{std::move(utf8), false, false};
}

// Sent in binary form with its length, so zero bytes are kept and no escaping is needed.
void PostgresStatement::bindBlob(int index, const QByteArray& value) {
    parameter(index) = Parameter{value, false, true};
}

bool PostgresStatement::step() {
    if (m_ran)
        return ++m_row < m_rows;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    for (const Parameter& p : m_parameters) {
        values.push_back(p.isNull ? nullptr : p.value.constData());
        lengths.push_back(int(p.value.size()));
        formats.push_back(p.isBinary ? 1 : 0);
    }
    m_result = m_db.run(m_sql, values, lengths, formats);
    m_ran = true;
    m_rows = PQntuples(m_result.get());
    m_columnTypes.resize(size_t(PQnfields(m_result.get())));
    for (int i = 0; i < int(m_columnTypes.size()); ++i)
        m_columnTypes[size_t(i)] = PQftype(m_result.get(), i);
    m_row = 0;
    return m_row < m_rows;
}

void PostgresStatement::reset() {
    m_result.reset();
    m_columnTypes.clear();
    m_ran = false;
    m_row = -1;
    m_rows = 0;
    for (Parameter& p : m_parameters)
        p = Parameter{};
}

QByteArrayView PostgresStatement::cell(int column) const {
    if (m_row < 0 || m_row >= m_rows || column < 0 || column >= int(m_columnTypes.size()))
        throw StoreError("column " + std::to_string(column) + " read without a current row");
    return QByteArrayView(PQgetvalue(m_result.get(), m_row, column),
                          PQgetlength(m_result.get(), m_row, column));
}

unsigned PostgresStatement::columnType(int column) const {
    return column >= 0 && column < int(m_columnTypes.size()) ? m_columnTypes[size_t(column)] : 0;
}

bool PostgresStatement::isNull(int column) const {
    cell(column); // checks the position
    return PQgetisnull(m_result.get(), m_row, column) != 0;
}

// The values arrive in binary, big-endian.
qint64 PostgresStatement::integerValue(int column, QByteArrayView bytes) const {
    if (bytes.isEmpty())
        return 0; // NULL, as SQLite reads it
    switch (columnType(column)) {
    case kInt8Oid:
        return qFromBigEndian<qint64>(bytes.data());
    case kInt4Oid:
        return qFromBigEndian<qint32>(bytes.data());
    case kInt2Oid:
        return qFromBigEndian<qint16>(bytes.data());
    case kBoolOid:
        return bytes.front() != 0 ? 1 : 0;
    default:
        throw StoreError("column " + std::to_string(column) + " is not an integer");
    }
}

double PostgresStatement::realValue(int column, QByteArrayView bytes) const {
    if (bytes.isEmpty())
        return 0.0;
    switch (columnType(column)) {
    case kFloat8Oid: {
        const quint64 bits = qFromBigEndian<quint64>(bytes.data());
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    case kFloat4Oid: {
        const quint32 bits = qFromBigEndian<quint32>(bytes.data());
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    default:
        return double(integerValue(column, bytes));
    }
}

QByteArrayView PostgresStatement::textValue(int column, QByteArrayView bytes) const {
    switch (columnType(column)) {
    case kTextOid:
    case kVarcharOid:
    case kNameOid:
        return bytes;
    default:
        throw StoreError("column " + std::to_string(column) + " is not text");
    }
}

qint64 PostgresStatement::columnInt(int column) const {
    return integerValue(column, cell(column));
}

double PostgresStatement::columnReal(int column) const {
    return realValue(column, cell(column));
}

QByteArrayView PostgresStatement::columnUtf8(int column) const {
    return textValue(column, cell(column));
}

void PostgresStatement::readRow(std::span<const CellType> types, std::span<Cell> cells) const {
    const int count = int(types.size());
    if (count > 0)
        cell(count - 1); // checks the position once for the row
    const pg_result* result = m_result.get();
    for (int i = 0; i < count; ++i) {
        Cell& out = cells[size_t(i)];
        // A NULL has no bytes, and only empty text has none besides: the NULL flag is asked
        // for those alone.
        const QByteArrayView bytes(PQgetvalue(result, m_row, i), PQgetlength(result, m_row, i));
        out.isNull = bytes.isEmpty() && PQgetisnull(result, m_row, i) != 0;
        if (out.isNull)
            continue;
        switch (types[size_t(i)]) {
        case CellType::Integer:
            out.integer = integerValue(i, bytes);
            break;
        case CellType::Real:
            out.real = realValue(i, bytes);
            break;
        case CellType::Text:
            out.text = textValue(i, bytes);
            break;
        }
    }
}

// The type is checked first, so a column of another type throws even when it holds NULL. A NULL
// bytea gives an empty array.
QByteArray PostgresStatement::columnBlob(int column) const {
    if (columnType(column) != kByteaOid)
        throw StoreError("column " + std::to_string(column) + " is not bytea");
    return cell(column).toByteArray();
}

// ---- database ----

PostgresDatabase::PostgresDatabase(const QString& uri) : m_uri(uri.toUtf8()) {
    // Refuse a malformed URI before libpq echoes pieces of it (perhaps the password) in errors.
    char* parseError = nullptr;
    PQconninfoOption* parsed = PQconninfoParse(m_uri.constData(), &parseError);
    if (!parsed) {
        const QString reason = QString::fromUtf8(parseError ? parseError : "out of memory").trimmed();
        // libpq allocated the message, so it is released with PQfreemem(), after its text has been
        // copied.
        PQfreemem(parseError);
        throw StoreError("malformed PostgreSQL connection URI: " +
                         withoutPassword(reason, uri).toStdString());
    }
    // The parsed options served only as a check; connect() passes the URI itself.
    PQconninfoFree(parsed);
    try {
        connect();
    } catch (...) {
        // A constructor that throws runs no destructor: the refused connection is freed here.
        PQfinish(m_conn);
        m_conn = nullptr;
        throw;
    }
}

PostgresDatabase::~PostgresDatabase() {
    PQfinish(m_conn);
}

// The primary message and SQLSTATE only: the detail lines can quote the values of a row.
void PostgresDatabase::throwResultError(const char* what, const PGresult* result, bool writing) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    std::string message = std::string(what) + ": " + trimmed(primary ? primary : PQerrorMessage(m_conn));
    if (state)
        message += std::string(" (SQLSTATE ") + state + ")";
    if (state && std::strcmp(state, kUniqueViolationState) == 0)
        throw UniqueViolation(message);
    // No answer at all: the connection broke under the request.
    if (meansUnavailable(state) || !result || PQstatus(m_conn) != CONNECTION_OK)
        unavailableBecause(message, writing && failsWritesOnly(state));
    throw StoreError(message);
}

void PostgresDatabase::unavailableBecause(const std::string& message, bool writing) {
    unavailable(withoutPassword(QString::fromStdString(message), QString::fromUtf8(m_uri)).toStdString(),
                writing);
}

void PostgresDatabase::connect() {
    // Keywords after "dbname" override the URI: the program reads and writes UTF-8 only.
    // A time limit on connecting keeps a dead server from holding a request forever, unless
    // the operator chose one (in the URI or PGCONNECT_TIMEOUT).
    std::vector<const char*> keywords;
    std::vector<const char*> values;
    // When a keyword occurs twice, libpq keeps the later one. The timeout stands before "dbname"
    // so that a value in the URI replaces these 10 seconds, and the encoding stands after it so
    // that the URI cannot change it.
    if (qEnvironmentVariableIsEmpty("PGCONNECT_TIMEOUT")) {
        keywords.push_back("connect_timeout");
        values.push_back("10");
    }
    keywords.insert(keywords.end(), {"dbname", "fallback_application_name", "client_encoding", nullptr});
    values.insert(values.end(), {m_uri.constData(), "qel-backend", "UTF8", nullptr});

    // Also used to reconnect, so the old connection is closed first; on the first call there is
    // none and PQfinish() does nothing. The cached names and the transaction flag describe the old
    // connection. If the names were kept, run() would call statements the new session does not
    // know.
    PQfinish(m_conn);
    m_prepared.clear();
    m_inTransaction = false;
    // The last argument tells libpq to expand the URI given as "dbname" instead of taking it as a
    // plain database name.
    m_conn = PQconnectdbParams(keywords.data(), values.data(), 1);
    checkConnection();
    PQsetNoticeReceiver(m_conn, &forwardWarnings, nullptr);
}

void PostgresDatabase::checkConnection() {
    if (!m_conn)
        throw StoreError("cannot connect to PostgreSQL: out of memory");
    if (PQstatus(m_conn) != CONNECTION_OK) {
        m_lastRefusedConnect.start();
        unavailableBecause("cannot connect to PostgreSQL: " + trimmed(PQerrorMessage(m_conn)), false);
    }
    const char* encoding = PQparameterStatus(m_conn, "server_encoding");
    if (!encoding || std::strcmp(encoding, "UTF8") != 0)
        throw StoreError(std::string("the PostgreSQL database must use the UTF8 encoding, not ") +
                         (encoding ? encoding : "an unknown one"));
}

QString PostgresDatabase::description() const {
    return QStringLiteral("PostgreSQL database %1 on %2:%3 as %4")
        .arg(QString::fromUtf8(PQdb(m_conn)), QString::fromUtf8(PQhost(m_conn)),
             QString::fromUtf8(PQport(m_conn)), QString::fromUtf8(PQuser(m_conn)));
}

template <typename Attempt>
PgResult PostgresDatabase::withReconnect(const char* what, bool writing, Attempt attempt) {
    const bool mayRetry = !m_inTransaction;
    for (int round = 0;; ++round) {
        if (PQstatus(m_conn) != CONNECTION_OK) {
            // A lost connection took its transaction with it; only a fresh start can go on.
            if (!mayRetry)
                unavailableBecause(std::string(what) + ": the connection to PostgreSQL was lost", false);
            // A server that refused a moment ago is not asked again at once: while it is down,
            // requests are answered without each one waiting for a refusal (or a time-out).
            if (m_lastRefusedConnect.isValid() && m_lastRefusedConnect.elapsed() < kReconnectPauseMs)
                unavailableBecause(std::string(what) + ": " + trimmed(PQerrorMessage(m_conn)), false);
            connect();
        }
        PgResult result = attempt();
        if (result && succeeded(result.get())) {
            // A write proves that the database takes writes if it changed a row (a DELETE of
            // nothing writes nothing, even on a full disk), and inside a transaction only once
            // that is committed.
            const bool changedRows = writing && std::atoi(PQcmdTuples(result.get())) > 0;
            if (m_inTransaction)
                m_transactionChangedRows = m_transactionChangedRows || changedRows;
            else
                worked(changedRows);
            return result;
        }
        if (PQstatus(m_conn) == CONNECTION_BAD && mayRetry && round == 0)
            continue;
        throwResultError(what, result.get(), writing);
    }
}

const QByteArray& PostgresDatabase::preparedName(const QByteArray& sql) {
    const auto found = m_prepared.constFind(sql);
    if (found != m_prepared.constEnd())
        return *found;
    const QByteArray name = "qel_" + QByteArray::number(m_prepared.size() + 1);
    PgResult result(PQprepare(m_conn, name.constData(), sql.constData(), 0, nullptr));
    // A connection lost here is for run() to find: it connects again before it gives up.
    if (PQstatus(m_conn) == CONNECTION_BAD)
        throw StoreError("prepare: the connection to PostgreSQL was lost");
    if (!result || !succeeded(result.get()))
        throwResultError("prepare", result.get(), false);
    return *m_prepared.insert(sql, name);
}

PgResult PostgresDatabase::run(const QByteArray& sql, const std::vector<const char*>& values,
                               const std::vector<int>& lengths, const std::vector<int>& formats) {
    return withReconnect("query", !sql.startsWith("SELECT"), [&]() -> PgResult {
        const QByteArray* name = nullptr;
        try {
            name = &preparedName(sql);
        } catch (const StoreError&) {
            if (PQstatus(m_conn) == CONNECTION_BAD)
                return nullptr; // lost while preparing; withReconnect decides
            throw;
        }
        return PgResult(PQexecPrepared(m_conn, name->constData(), int(values.size()), values.data(),
                                       lengths.data(), formats.data(), 1));
    });
}

void PostgresDatabase::execute(const QByteArray& sql) {
    // What execute() runs (BEGIN, settings, schema changes) says nothing about whether the
    // database takes writes; COMMIT goes through commit().
    withReconnect("execute", false, [&] { return PgResult(PQexec(m_conn, sql.constData())); });
}

// Does not contact the server, so a mistake in the SQL shows up at the first step().
std::unique_ptr<Statement> PostgresDatabase::prepare(const QByteArray& sql) {
    int count = 0;
    QByteArray numbered = numberedPlaceholders(sql, &count);
    return std::make_unique<PostgresStatement>(*this, std::move(numbered), count);
}

void PostgresDatabase::beginWrite() {
    execute("BEGIN");
    m_inTransaction = true;
    m_transactionChangedRows = false;
}

void PostgresDatabase::commit() {
    PgResult result(PQexec(m_conn, "COMMIT"));
    m_inTransaction = false;
    if (!result || !succeeded(result.get()))
        throwResultError("commit", result.get(), true);
    // COMMIT of a transaction that had failed answers ROLLBACK instead of an error.
    if (std::strcmp(PQcmdStatus(result.get()), "COMMIT") != 0)
        throw StoreError("commit: the transaction had failed and was rolled back");
    worked(m_transactionChangedRows);
}

void PostgresDatabase::rollback() noexcept {
    m_inTransaction = false;
    // On a lost connection the server drops the transaction by itself. The result is freed without
    // being examined, since this function must not throw.
    if (PQstatus(m_conn) == CONNECTION_OK)
        PQclear(PQexec(m_conn, "ROLLBACK"));
}

} // namespace qel::backend
