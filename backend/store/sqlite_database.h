#pragma once

// The SQLite implementation of the storage interface: one file in WAL mode with foreign keys on.

#include "store/database.h"

#include <chrono>

// Forward declarations keep sqlite3.h out of the files that include this header.
struct sqlite3;
struct sqlite3_stmt;

namespace qel::backend {

class SqliteDatabase;

class SqliteStatement final : public Statement {
public:
    SqliteStatement(SqliteDatabase& owner, sqlite3* db, const QByteArray& sql);
    ~SqliteStatement() override;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void bindNull(int index) override;
    void bindInt(int index, qint64 value) override;
    void bindReal(int index, double value) override;
    void bindText(int index, const QString& value) override;
    void bindBlob(int index, const QByteArray& value) override;
    bool step() override;
    void reset() override;
    bool isNull(int column) const override;
    qint64 columnInt(int column) const override;
    double columnReal(int column) const override;
    QByteArrayView columnUtf8(int column) const override;
    QByteArray columnBlob(int column) const override;
    void readRow(std::span<const CellType> types, std::span<Cell> cells) const override;

private:
    // Throws through the connection's last error unless rc is SQLITE_OK.
    void check(int rc, const char* what) const;

    SqliteDatabase& m_owner;
    // Borrowed from the database, used for error details and never closed here.
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};

class SqliteDatabase final : public Database {
public:
    // Opens the file, creating it when it does not exist.
    explicit SqliteDatabase(const QString& path);
    ~SqliteDatabase() override;

    SqlDialect dialect() const override { return SqlDialect::Sqlite; }
    QString description() const override;
    void execute(const QByteArray& sql) override;
    std::unique_ptr<Statement> prepare(const QByteArray& sql) override;
    void beginWrite() override;
    void commit() override;
    void rollback() noexcept override;

private:
    friend class SqliteStatement;

    // How long a lock held by another connection is waited for.
    static constexpr std::chrono::milliseconds kBusyTimeout{5000};
    void enableWriteAheadLog();
    // Throws for the connection's last error: StoreUnavailable when the file cannot serve now
    // (full disk, I/O error, read-only, locked too long), UniqueViolation or StoreError
    // otherwise. `writing`: what failed would have changed the database.
    [[noreturn]] void fail(const std::string& message, bool writing);
    // A statement stepped without error.
    void stepped(sqlite3_stmt* statement);

    QString m_path;
    sqlite3* m_db = nullptr;
    qint64 m_changesBeforeTransaction = 0;
};

} // namespace qel::backend
