#include "store/sqlite_database.h"

#include <sqlite3.h>

#include <thread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace qel::backend {

namespace {

// Result codes that say the file cannot serve now, whatever the request: it may later.
bool meansUnavailable(int code) {
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_PROTOCOL:
        return true;
    default:
        return false;
    }
}

// The file holds password and token hashes: a new one is created readable by its owner only.
// SQLite gives its journal, WAL and shared-memory files the mode of the database file. An
// existing file keeps the mode its owner gave it.
void createPrivateFile(const QByteArray& path) {
#ifdef Q_OS_UNIX
    // An in-memory database has no file to create.
    if (path.isEmpty() || path == ":memory:")
        return;
    // O_EXCL makes creation and mode one step, so the file never exists with wider permissions.
    // SQLite later accepts the empty file as a new database.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return;
    }
    if (errno != EEXIST)
        throw StoreError("cannot create database " + path.toStdString() + ": " + std::strerror(errno));
#else
    Q_UNUSED(path);
#endif
}

} // namespace

SqliteStatement::SqliteStatement(SqliteDatabase& owner, sqlite3* db, const QByteArray& sql)
    : m_owner(owner), m_db(db) {
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &m_stmt, nullptr) != SQLITE_OK)
        m_owner.fail(std::string("prepare: ") + sqlite3_errmsg(db), false);
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::check(int rc, const char* what) const {
    if (rc != SQLITE_OK)
        m_owner.fail(std::string(what) + ": " + sqlite3_errmsg(m_db), false);
}

void SqliteStatement::bindNull(int index) {
    check(sqlite3_bind_null(m_stmt, index), "bind");
}

void SqliteStatement::bindInt(int index, qint64 value) {
    check(sqlite3_bind_int64(m_stmt, index, value), "bind");
}

void SqliteStatement::bindReal(int index, double value) {
    check(sqlite3_bind_double(m_stmt, index, value), "bind");
}

void SqliteStatement::bindText(int index, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is gone when this
    // method returns.
    check(sqlite3_bind_text64(m_stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                              SQLITE_UTF8),
          "bind");
}

void SqliteStatement::bindBlob(int index, const QByteArray& value) {
    check(
        sqlite3_bind_blob64(m_stmt, index, value.constData(), sqlite3_uint64(value.size()), SQLITE_TRANSIENT),
        "bind");
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        m_owner.stepped(m_stmt);
        return rc == SQLITE_ROW;
    }
    m_owner.fail(std::string("step: ") + sqlite3_errmsg(m_db), !sqlite3_stmt_readonly(m_stmt));
}

void SqliteStatement::reset() {
    // Resetting keeps the bound values, so they are cleared separately; a parameter not bound
    // again is then NULL instead of last run's value.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

// Ask this before reading the column: the numeric readers turn NULL into 0, and a converting read
// can make the reported type meaningless.
bool SqliteStatement::isNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 SqliteStatement::columnInt(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

double SqliteStatement::columnReal(int column) const {
    return sqlite3_column_double(m_stmt, column);
}

QByteArrayView SqliteStatement::columnUtf8(int column) const {
    // The text call must come first, since it may convert the value to UTF-8 and so change the
    // byte count. The view points into SQLite's memory and ends with the next step, reset or
    // destruction.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return QByteArrayView(text, sqlite3_column_bytes(m_stmt, column));
}

void SqliteStatement::readRow(std::span<const CellType> types, std::span<Cell> cells) const {
    // One call for each column's value, then the value's own accessors, instead of two or three
    // sqlite3_column_* calls that each look the column up again. The value is an "unprotected"
    // one, which SQLite documents as interchangeable with a protected one where no mutex is used:
    // this connection was opened with SQLITE_OPEN_NOMUTEX and is used by one thread at a time.
    for (int i = 0; i < int(types.size()); ++i) {
        Cell& cell = cells[size_t(i)];
        sqlite3_value* value = sqlite3_column_value(m_stmt, i);
        cell.isNull = sqlite3_value_type(value) == SQLITE_NULL;
        if (cell.isNull)
            continue;
        switch (types[size_t(i)]) {
        case CellType::Integer:
            cell.integer = sqlite3_value_int64(value);
            break;
        case CellType::Real:
            cell.real = sqlite3_value_double(value);
            break;
        case CellType::Text: {
            // Text first, then its length, as SQLite asks (the conversion to text may change it).
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
            cell.text = QByteArrayView(text, sqlite3_value_bytes(value));
            break;
        }
        }
    }
}

QByteArray SqliteStatement::columnBlob(int column) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
    return QByteArray(data, sqlite3_column_bytes(m_stmt, column));
}

SqliteDatabase::SqliteDatabase(const QString& path) : m_path(path) {
    const QByteArray file = path.toUtf8();
    createPrivateFile(file);
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        throw StoreError("cannot open database " + file.toStdString() + ": " + message);
    }
    sqlite3_extended_result_codes(m_db, 1);
    // Another process (a seed run, a second server) may share the file; wait for its lock briefly.
    sqlite3_busy_timeout(m_db, static_cast<int>(kBusyTimeout.count()));
    try {
        execute("PRAGMA foreign_keys = ON");
        enableWriteAheadLog();
        execute("PRAGMA synchronous = NORMAL");
    } catch (...) {
        sqlite3_close_v2(m_db);
        throw;
    }
}

// Switching a new file to write-ahead logging needs the file to itself for a moment, and SQLite
// does not wait for that (it skips the busy handler where waiting could deadlock): two servers
// opening the same new file at once made one of them fail with "database is locked". Retried,
// within the same time a busy lock is waited for.
void SqliteDatabase::enableWriteAheadLog() {
    const auto deadline = std::chrono::steady_clock::now() + kBusyTimeout;
    for (;;) {
        if (sqlite3_exec(m_db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) == SQLITE_OK)
            return;
        const bool busy = (sqlite3_extended_errcode(m_db) & 0xff) == SQLITE_BUSY;
        if (!busy || std::chrono::steady_clock::now() >= deadline) {
            execute("PRAGMA journal_mode = WAL"); // once more, to report why
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

SqliteDatabase::~SqliteDatabase() {
    // The v2 close lets statements outlive this object: SQLite frees the connection once the last
    // one is finalized.
    sqlite3_close_v2(m_db);
}

QString SqliteDatabase::description() const {
    return QStringLiteral("SQLite file %1").arg(m_path);
}

void SqliteDatabase::execute(const QByteArray& sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        fail("execute: " + message, true);
    }
    // What execute() runs besides COMMIT (BEGIN, settings, schema changes) says nothing about
    // whether the file takes writes; a COMMIT does when its transaction changed rows.
    if (sql.startsWith("COMMIT"))
        worked(sqlite3_total_changes64(m_db) > m_changesBeforeTransaction);
}

void SqliteDatabase::fail(const std::string& message, bool writing) {
    const int code = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_NOMEM;
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)
        throw UniqueViolation(message);
    if (meansUnavailable(code))
        unavailable(message, writing && (code & 0xff) != SQLITE_CANTOPEN);
    throw StoreError(message);
}

void SqliteDatabase::stepped(sqlite3_stmt* statement) {
    // Inside a transaction a write is only in memory until COMMIT; on its own it is committed,
    // and it proves that the file takes writes if it changed a row (a DELETE of nothing writes
    // nothing, even on a full disk).
    if (sqlite3_stmt_readonly(statement))
        worked(false);
    else if (sqlite3_get_autocommit(m_db))
        worked(sqlite3_changes64(m_db) > 0);
}

std::unique_ptr<Statement> SqliteDatabase::prepare(const QByteArray& sql) {
    return std::make_unique<SqliteStatement>(*this, m_db, sql);
}

void SqliteDatabase::beginWrite() {
    execute("BEGIN IMMEDIATE");
    m_changesBeforeTransaction = sqlite3_total_changes64(m_db);
}

void SqliteDatabase::commit() {
    execute("COMMIT");
}

void SqliteDatabase::rollback() noexcept {
    // Fails only when there is no transaction left (for example after an interrupted one).
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

} // namespace qel::backend
