#pragma once

// Runs the real qel-backend server for a test: a private database (an SQLite file or a
// PostgreSQL database, as QEL_TEST_STORE says; see test_database.h), a temporary directory with
// a self-signed certificate, free ports chosen by the system, and the server's output kept for
// inspection. The server is stopped when the object is destroyed. Two objects given the same
// TestDatabase are two server instances over one database.
//
//     BackendProcess server(defaultBackendExecutable());
//     QVERIFY2(server.seed(), qPrintable(server.output()));
//     QVERIFY2(server.start(), qPrintable(server.output()));
//     QUrl login = server.httpsBaseUrl();  // https://127.0.0.1:<port>/backend/api
//     login.setPath(login.path() + "/auth/login.php");
//     request.setSslConfiguration(server.sslConfiguration());  // trusts only the server's certificate

#include "support/test_database.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <optional>

namespace qel::test {

#ifdef QEL_BACKEND_SERVER_PATH
// The server built with this tree (every test target gets QEL_BACKEND_SERVER_PATH).
inline QString defaultBackendExecutable() {
    return QStringLiteral(QEL_BACKEND_SERVER_PATH);
}
#endif

struct BackendStartOptions {
    bool http = true;
    bool https = true;
    QString basePath;                      // empty: the server's default, "/backend/api"
    std::optional<qint64> tokenTtlSeconds; // empty: the server's default (12 hours)
    qint64 clockOffsetSeconds = 0;         // runs the server's clock ahead, e.g. past token expiry
    bool fastHash = true;                  // false: the interactive hashing limits of production
    // The slow-down after failed sign-ins, off unless a test is about it: tests sign in wrongly
    // on purpose, all from 127.0.0.1.
    QString failureDelayMax = QStringLiteral("0");
    // Tests register airports freely; empty: the server's own default ("closed").
    QString registration = QStringLiteral("open");
    QStringList extraArguments;
};

struct BackendSeedOptions {
    QString adminPassword = QStringLiteral("Seed-Pass-4821");
    qint64 syntheticFlights = 0;
    qint64 syntheticBags = 0;
    qint64 syntheticInvoices = 0;
    bool replace = false;
    QDateTime asOf = {}; // invalid: now
};

class BackendProcess {
public:
    explicit BackendProcess(QString executable,
                            std::shared_ptr<TestDatabase> database = std::make_shared<TestDatabase>());
    ~BackendProcess();
    BackendProcess(const BackendProcess&) = delete;
    BackendProcess& operator=(const BackendProcess&) = delete;

    // Starts the server on this object's database and waits for its "LISTENING" line. Stops a
    // server this object started before. Passwords are hashed with the fast test setting unless
    // the options say otherwise.
    bool start(const BackendStartOptions& options = {});
    void stop();
    bool isRunning() const;
    // The running server's process id (0 when none), e.g. to read its memory use.
    qint64 processId() const;

    // Runs the seed command on this object's database (the server may be running or not).
    // True when it exited with 0; commandOutput() and commandExitCode() tell more.
    bool seed(const BackendSeedOptions& options = {});
    // Runs the executable with any arguments and waits for it; returns its exit code.
    int runCommand(const QStringList& arguments);
    QString commandOutput() const { return m_commandOutput; }
    int commandExitCode() const { return m_commandExitCode; }

    QUrl httpBaseUrl() const;  // http://127.0.0.1:<port><base path>
    QUrl httpsBaseUrl() const; // https://127.0.0.1:<port><base path>
    quint16 httpPort() const { return m_httpPort; }
    quint16 httpsPort() const { return m_httpsPort; }
    QList<QSslCertificate> caCertificates() const;
    // The default configuration with the server's certificate as the only trusted CA; peer
    // verification stays on.
    QSslConfiguration sslConfiguration() const;

    // What --db gets (created on first use; empty when that failed, see commandOutput()).
    QString databaseLocation();
    const std::shared_ptr<TestDatabase>& database() const { return m_database; }
    QString executable() const { return m_executable; }
    // Everything the running (or last) server printed, both channels, plus start-up problems.
    QString output() const { return QString::fromUtf8(m_output); }

    static constexpr int kStartTimeoutMs = 30'000;

private:
    bool ensureCertificate();
    void collectOutput();
    bool parseListeningLine();

    QString m_executable;
    std::shared_ptr<TestDatabase> m_database;
    QTemporaryDir m_directory;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_stdoutLine; // stdout bytes not yet parsed
    QByteArray m_output;
    QString m_basePath;
    quint16 m_httpPort = 0;
    quint16 m_httpsPort = 0;
    bool m_listening = false;
    QString m_commandOutput;
    int m_commandExitCode = -1;
};

} // namespace qel::test
