#pragma once

// A thin RAII layer over libsqlite3. Statements are prepared from SQL text that this program
// writes itself; every value that comes from outside is bound as a parameter.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace qel::backend {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const QByteArray& sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameter indices start at 1, as in SQLite.
    void bindNull(int index);
    void bindInt(int index, qint64 value);
    void bindReal(int index, double value);
    void bindText(int index, const QString& value);
    void bindBlob(int index, const QByteArray& value);

    // Runs one step: true when a row is available, false when the statement is done.
    bool step();
    // Makes the statement ready to run again with new bindings.
    void reset();

    bool isNull(int column) const;
    qint64 columnInt(int column) const;
    double columnReal(int column) const;
    QString columnText(int column) const;
    // The column's UTF-8 text, valid until the next step() or reset().
    QByteArrayView columnUtf8(int column) const;
    QByteArray columnBlob(int column) const;

private:
    void check(int rc, const char* what) const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};

class SqliteDatabase {
public:
    // Opens the file, creating it when it does not exist.
    explicit SqliteDatabase(const QString& path);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Runs SQL without parameters (schema and pragmas).
    void execute(const QByteArray& sql);
    SqliteStatement prepare(const QByteArray& sql);
    qint64 lastInsertRowId() const;
    int changes() const;

private:
    sqlite3* m_db = nullptr;
};

// Rolls back unless commit() was called.
class Transaction {
public:
    explicit Transaction(SqliteDatabase& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    SqliteDatabase& m_db;
    bool m_open = true;
};

} // namespace qel::backend
