#pragma once

// The PostgreSQL implementation of the storage interface, over libpq. One connection per
// process; several processes share one database, so nothing read here is kept between calls
// except the server-side prepared statements of this connection.
//
// Parameters go as text with types inferred by the server, so one bind call fits BIGINT,
// BOOLEAN or DOUBLE PRECISION columns alike (BYTEA goes as binary); results come back in
// binary, so numbers arrive exactly as stored.

#include "store/database.h"

#include <QElapsedTimer>
#include <QHash>

#include <vector>

struct pg_conn;
struct pg_result;

namespace qel::backend {

struct PgResultDeleter {
    void operator()(pg_result* result) const;
};
using PgResult = std::unique_ptr<pg_result, PgResultDeleter>;

class PostgresDatabase;

class PostgresStatement final : public Statement {
public:
    // `sql` already has $1, $2, ... placeholders.
    PostgresStatement(PostgresDatabase& db, QByteArray sql, int parameterCount);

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
    struct Parameter {
        QByteArray value;
        bool isNull = true;
        bool isBinary = false;
    };
    Parameter& parameter(int index);
    QByteArrayView cell(int column) const;
    unsigned columnType(int column) const;
    qint64 integerValue(int column, QByteArrayView bytes) const;
    double realValue(int column, QByteArrayView bytes) const;
    QByteArrayView textValue(int column, QByteArrayView bytes) const;

    PostgresDatabase& m_db;
    QByteArray m_sql;
    std::vector<Parameter> m_parameters;
    PgResult m_result;
    std::vector<unsigned> m_columnTypes; // of the result's columns, read once per result
    int m_row = -1;
    int m_rows = 0;
    bool m_ran = false;
};

class PostgresDatabase final : public Database {
public:
    // `uri` is a libpq connection URI ("postgresql://user@host:port/dbname?sslmode=require");
    // whatever it leaves out comes from libpq's PG* environment variables and password file.
    explicit PostgresDatabase(const QString& uri);
    ~PostgresDatabase() override;

    SqlDialect dialect() const override { return SqlDialect::PostgreSql; }
    QString description() const override;
    void execute(const QByteArray& sql) override;
    std::unique_ptr<Statement> prepare(const QByteArray& sql) override;
    void beginWrite() override;
    void commit() override;
    void rollback() noexcept override;

    // Runs a statement prepared from `sql` with the given text (or, where `formats` says 1,
    // binary) parameters; binary results. Reconnects once when the connection was lost outside
    // a transaction.
    PgResult run(const QByteArray& sql, const std::vector<const char*>& values,
                 const std::vector<int>& lengths, const std::vector<int>& formats);

private:
    // After a refused connection, requests fail at once for this long before the server is
    // asked again.
    static constexpr qint64 kReconnectPauseMs = 1'000;

    void connect();
    void checkConnection();
    // Runs `attempt` and, when the connection turns out to be lost and no transaction was open,
    // connects again and runs it once more. `writing`: the statement changes the database.
    template <typename Attempt> PgResult withReconnect(const char* what, bool writing, Attempt attempt);
    const QByteArray& preparedName(const QByteArray& sql);
    // Throws for a failed result: UniqueViolation, StoreUnavailable when the server cannot
    // serve now (connection, resources, shutdown), StoreError otherwise.
    [[noreturn]] void throwResultError(const char* what, const pg_result* result, bool writing);
    [[noreturn]] void unavailableBecause(const std::string& message, bool writing);

    QElapsedTimer m_lastRefusedConnect;
    QByteArray m_uri;
    pg_conn* m_conn = nullptr;
    QHash<QByteArray, QByteArray> m_prepared; // SQL text -> name of its prepared statement
    bool m_inTransaction = false;
    bool m_transactionChangedRows = false;
};

// The SQL with each `?` outside quotes replaced by $1, $2, ...; `count` receives their number.
QByteArray numberedPlaceholders(const QByteArray& sql, int* count);

// `text` with the password of the connection URI `uri` (in its user part or as a `password`
// parameter) replaced by "***"; also applied to `uri` itself for printing.
QString withoutPassword(const QString& text, const QString& uri);

} // namespace qel::backend
