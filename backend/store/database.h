#pragma once

// The storage interface the stores, the seeder and the endpoints are written against, with one
// implementation per database engine: SQLite (one file, the embedded default) and PostgreSQL
// (a database server that several instances of this program share).
//
// SQL is written once with `?` placeholders; each engine translates what it must. SQL text is
// always written by this program; every value that comes from outside is bound as a parameter.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <span>
#include <stdexcept>

namespace qel::backend {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A write broke a UNIQUE or PRIMARY KEY constraint, typically because another request (on this
// instance or another one) stored the same value first.
class UniqueViolation : public StoreError {
public:
    using StoreError::StoreError;
};

// The database cannot serve now, through no fault of the request: the server is down or out of
// reach, the disk is full, the file cannot be written or is locked for too long. The same
// request may succeed later.
class StoreUnavailable : public StoreError {
public:
    using StoreError::StoreError;
};

enum class SqlDialect { Sqlite, PostgreSql };

// How readRow() reads a column: as columnInt(), columnReal() or columnUtf8() would.
enum class CellType : quint8 { Integer, Real, Text };

// One column of the current row, as readRow() gives it.
struct Cell {
    bool isNull = true;
    qint64 integer = 0;
    double real = 0;
    QByteArrayView text; // valid until the next step() or reset()
};

// One prepared statement and, while it runs, its current result row.
class Statement {
public:
    virtual ~Statement() = default;

    // Parameter indices start at 1.
    virtual void bindNull(int index) = 0;
    virtual void bindInt(int index, qint64 value) = 0;
    virtual void bindReal(int index, double value) = 0;
    virtual void bindText(int index, const QString& value) = 0;
    virtual void bindBlob(int index, const QByteArray& value) = 0;

    // Runs the statement on the first call, then moves to the next row: true when a row is
    // available, false when there are no more.
    virtual bool step() = 0;
    // Makes the statement ready to run again; clears the bindings.
    virtual void reset() = 0;

    // Column indices start at 0.
    virtual bool isNull(int column) const = 0;
    virtual qint64 columnInt(int column) const = 0;
    virtual double columnReal(int column) const = 0;
    // The column's UTF-8 text, valid until the next step() or reset().
    virtual QByteArrayView columnUtf8(int column) const = 0;
    virtual QByteArray columnBlob(int column) const = 0;
    QString columnText(int column) const { return QString::fromUtf8(columnUtf8(column)); }

    // Columns 0 to types.size() - 1 of the current row at once, column i read as types[i] says
    // into cells[i] (of the same size). For long lists of wide rows: one call per row instead of
    // two or three per column.
    virtual void readRow(std::span<const CellType> types, std::span<Cell> cells) const;
};

class Database {
public:
    virtual ~Database() = default;
    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    virtual SqlDialect dialect() const = 0;
    // Where the data lives, for logs: a file name, or server, port, database and user. Never a
    // password.
    virtual QString description() const = 0;

    // Runs SQL without parameters (schema changes and settings).
    virtual void execute(const QByteArray& sql) = 0;
    virtual std::unique_ptr<Statement> prepare(const QByteArray& sql) = 0;

    // Transactions do not nest. beginWrite() starts one that will write: SQLite takes its single
    // writer lock at once, so that a transaction that read first cannot fail when it writes.
    virtual void beginWrite() = 0;
    virtual void commit() = 0;
    // Never throws: a connection that is already gone has nothing left to roll back.
    virtual void rollback() noexcept = 0;

    // From now on, an outage (the first StoreUnavailable after the database worked) is logged
    // once, with its cause, and its end once more, instead of once per failed request. A
    // server turns this on once it serves; a command that runs once has no use for it.
    void logOutages() { m_logOutages = true; }

protected:
    // For the engines. `writing`: the operation would have changed the database. A disk that
    // is full, or a file that cannot be written, still lets reads through: an outage that only
    // writes have met ends only with a write that went through; one that reads met too ends
    // with any operation that worked.
    [[noreturn]] void unavailable(const std::string& message, bool writing);
    // An operation worked; a write only counts once it is committed.
    void worked(bool writing) {
        if (m_outage.active && (writing || !m_outage.writesOnly))
            outageOver();
    }

private:
    void outageOver();

    struct Outage {
        bool active = false;
        bool writesOnly = false;
        qint64 startedMs = 0;
        qint64 failures = 0;
    };
    Outage m_outage;
    bool m_logOutages = false;
};

// Rolls back unless commit() was called.
class Transaction {
public:
    explicit Transaction(Database& db) : m_db(db) { m_db.beginWrite(); }
    ~Transaction() {
        if (m_open)
            m_db.rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit() {
        m_db.commit();
        m_open = false;
    }

private:
    Database& m_db;
    bool m_open = true;
};

// True for a PostgreSQL connection URI ("postgresql://..." or "postgres://..."); anything else
// names an SQLite file.
bool isPostgresLocation(const QString& location);

// Opens (and for SQLite creates) the database. Throws StoreError.
std::unique_ptr<Database> openDatabase(const QString& location);

} // namespace qel::backend
