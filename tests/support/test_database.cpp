/*
 * Provides a test with its own database, either a file path in a temporary folder or a newly
 * created PostgreSQL database, and runs SQL on the PostgreSQL server. PostgreSQL work goes through
 * postgresAdminQuery, which first loads the server's connection settings into the environment,
 * then opens a connection for that one call. Failures travel as text starting with "ERROR", which
 * ensureCreated() turns into its false result and stored message. The name of a created database
 * is kept only after success, and the destructor uses it to decide whether there is anything to
 * drop.
 */
#include "support/test_database.h"

#include <QFile>
#include <QRandomGenerator>

#include <libpq-fe.h>

#include <memory>

namespace qel::test {

namespace {

// Loads QEL_TEST_PG_ENV into this process's environment once; returns why it failed.
QString usePostgresTestServer() {
    // A static local runs the lambda on the first call only. Its outcome is kept for the life of
    // the process, failure included, so setting the variable later has no effect.
    static const QString problem = [] {
        const QString path = qEnvironmentVariable("QEL_TEST_PG_ENV");
        if (path.isEmpty())
            return QStringLiteral(
                "QEL_TEST_PG_ENV is not set; run the test through CTest (fixture "
                "\"postgres\") or start scripts/pg-test-cluster and point it to its env file");
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("cannot read %1 (did scripts/pg-test-cluster start?)").arg(path);
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            // Only the first equals sign separates, so a value may contain more of them:
            // "PGPASSWORD=a=b" gives "a=b". Other lines are skipped.
            const qsizetype equals = line.indexOf('=');
            if (line.startsWith("PG") && equals > 0)
                qputenv(line.left(equals).constData(), line.mid(equals + 1));
        }
        return QString();
    }();
    return problem;
}

struct ConnectionCloser {
    // libpq wants PQfinish for a failed connection attempt too, which the early return on a bad
    // status relies on.
    void operator()(PGconn* conn) const { PQfinish(conn); }
};

} // namespace

TestStore testStore() {
    // Only the exact lower-case word selects PostgreSQL; an unset variable or another spelling
    // gives SQLite.
    return qEnvironmentVariable("QEL_TEST_STORE") == QLatin1String("postgresql") ? TestStore::PostgreSql
                                                                                 : TestStore::Sqlite;
}

QString testStoreName(TestStore store) {
    return store == TestStore::PostgreSql ? QStringLiteral("postgresql") : QStringLiteral("sqlite");
}

QString postgresAdminQuery(const QString& sql, const QString& database) {
    if (const QString problem = usePostgresTestServer(); !problem.isEmpty())
        return QStringLiteral("ERROR: ") + problem;
    const QByteArray name = database.toUtf8();
    const char* keywords[] = {"dbname", nullptr};
    const char* values[] = {name.constData(), nullptr};
    // Only the database name is passed; libpq takes host, port, user and password from the PG
    // variables loaded above. The final 0 keeps libpq from reading the name as a connection
    // string.
    std::unique_ptr<PGconn, ConnectionCloser> conn(PQconnectdbParams(keywords, values, 0));
    if (PQstatus(conn.get()) != CONNECTION_OK)
        return QStringLiteral("ERROR: ") + QString::fromUtf8(PQerrorMessage(conn.get())).trimmed();
    // Drops server notices, such as the one for DROP DATABASE IF EXISTS on a missing database,
    // which libpq would print to stderr.
    PQsetNoticeProcessor(
        conn.get(), [](void*, const char*) {}, nullptr);
    PGresult* result = PQexec(conn.get(), sql.toUtf8().constData());
    QString answer;
    // A command without rows leaves the answer empty, and so does a NULL in the first field.
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        answer = QStringLiteral("ERROR: ") + QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    else if (PQntuples(result) > 0 && PQnfields(result) > 0)
        answer = QString::fromUtf8(PQgetvalue(result, 0, 0));
    PQclear(result);
    return answer;
}

TestDatabase::TestDatabase(TestStore store) : m_store(store) {}

// An SQLite file goes with the temporary directory member instead. FORCE ends sessions still open
// on the database, which would otherwise make the drop fail.
TestDatabase::~TestDatabase() {
    if (!m_name.isEmpty())
        postgresAdminQuery(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
}

// A set location marks success, so repeated calls return at once; after a failure it stays empty
// and the next call tries again. For SQLite only the path is chosen here, and the file is left to
// whoever opens it.
bool TestDatabase::ensureCreated() {
    if (!m_location.isEmpty())
        return true;
    if (m_store == TestStore::Sqlite) {
        if (!m_directory.isValid()) {
            m_error = QStringLiteral("cannot create a temporary directory");
            return false;
        }
        m_location = m_directory.filePath(QStringLiteral("backend.sqlite"));
        return true;
    }
    // Letters and digits only, so the name needs no quoting.
    const QString name =
        QStringLiteral("qel_test_%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    // The random number is padded to 16 hex digits, so 255 gives "qel_test_00000000000000ff". Test
    // processes sharing one server thus get separate databases without agreeing on names.
    const QString created = postgresAdminQuery(QStringLiteral("CREATE DATABASE %1").arg(name));
    if (created.startsWith(QLatin1String("ERROR"))) {
        m_error = created;
        return false;
    }
    m_name = name;
    m_location = QStringLiteral("postgresql:///") + name;
    return true;
}

QString TestDatabase::postgresQuery(const QString& sql) const {
    if (m_name.isEmpty())
        return QStringLiteral("ERROR: not a PostgreSQL database, or not created yet");
    return postgresAdminQuery(sql, m_name);
}

} // namespace qel::test
