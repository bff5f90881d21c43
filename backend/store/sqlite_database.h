#pragma once

// The SQLite implementation of the storage interface: one file in WAL mode with foreign keys on.

#include "store/database.h"

#include <chrono>

struct sqlite3;
struct sqlite3_stmt;

namespace qel::backend {

class SqliteStatement final : public Statement {
public:
    SqliteStatement(sqlite3* db, const QByteArray& sql);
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

private:
    void check(int rc, const char* what) const;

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
    // How long a lock held by another connection is waited for.
    static constexpr std::chrono::milliseconds kBusyTimeout{5000};
    void enableWriteAheadLog();

    QString m_path;
    sqlite3* m_db = nullptr;
};

} // namespace qel::backend
