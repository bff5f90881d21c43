#pragma once

// A private, empty database for one test's reference server: an SQLite file in a temporary
// folder, or a new database on the PostgreSQL test server that the test set-up started
// (scripts/pg-test-cluster, run by CTest as the fixture "postgres"). The database is deleted
// with the object.
//
// Which store a test process uses comes from the environment, so that CTest runs the same test
// executable once per store:
//   QEL_TEST_STORE   "sqlite" (the default) or "postgresql"
//   QEL_TEST_PG_ENV  the env file written by scripts/pg-test-cluster (PGHOST, PGPORT, PGUSER,
//                    PGPASSWORD); its values are put into this process's environment, so that
//                    the servers it starts inherit them and no password is on a command line.

#include <QString>
#include <QTemporaryDir>

namespace qel::test {

enum class TestStore { Sqlite, PostgreSql };

TestStore testStore();
QString testStoreName(TestStore store = testStore());

class TestDatabase {
public:
    explicit TestDatabase(TestStore store = testStore());
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // Creates the database on first use; false (with errorString()) when that is impossible.
    bool ensureCreated();
    // What the server's --db option takes: a file path or "postgresql:///<name>". Empty until
    // ensureCreated() succeeded.
    QString location() const { return m_location; }
    TestStore store() const { return m_store; }
    QString errorString() const { return m_error; }

    // Runs SQL on the PostgreSQL database as its owner (for tests that prepare unusual states);
    // returns the first column of the first row, or an error text starting with "ERROR".
    QString postgresQuery(const QString& sql) const;

private:
    TestStore m_store;
    QTemporaryDir m_directory;
    QString m_name; // of the PostgreSQL database
    QString m_location;
    QString m_error;
};

// Runs one SQL statement on the PostgreSQL test server's "postgres" database.
// Returns the first column of the first row, or "ERROR: ..." when it failed.
QString postgresAdminQuery(const QString& sql, const QString& database = QStringLiteral("postgres"));

} // namespace qel::test
