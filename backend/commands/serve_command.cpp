/*
 * Runs the server from start-up to exit: sets the log format, reads the certificate and key, opens
 * and migrates the database, binds the ports, then hands control to the Qt event loop. A failure
 * reported by one of these steps is logged and ends the run with code 1, so the ready line on
 * standard output means that every enabled port is bound. The database, service and server are
 * locals built in that order, so they are destroyed in reverse, the server first.
 */
#include "commands/commands.h"

#include "api/backend_service.h"
#include "commands/shutdown_signals.h"
#include "common/server_log.h"
#include "http/http_server.h"
#include "store/postgres_database.h"
#include "store/schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QSslKey>

#include <cstdio>
#include <memory>

namespace qel::backend {

namespace {

bool loadTlsConfiguration(const ServeOptions& options, QSslConfiguration* configuration, QString* error) {
    const QList<QSslCertificate> chain = QSslCertificate::fromPath(options.certificatePath, QSsl::Pem);
    if (chain.isEmpty()) {
        *error = QStringLiteral("no PEM certificate in %1").arg(options.certificatePath);
        return false;
    }
    QFile keyFile(options.keyPath);
    if (!keyFile.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(options.keyPath, keyFile.errorString());
        return false;
    }
    const QByteArray pem = keyFile.readAll();
    QSslKey key;
    // QSslKey must be told the algorithm and is null when the PEM data does not match it, so each
    // is tried until one loads.
    for (const QSsl::KeyAlgorithm algorithm : {QSsl::Ec, QSsl::Rsa, QSsl::Dsa}) {
        key = QSslKey(pem, algorithm, QSsl::Pem, QSsl::PrivateKey);
        if (!key.isNull())
            break;
    }
    if (key.isNull()) {
        *error = QStringLiteral("no usable PEM private key in %1").arg(options.keyPath);
        return false;
    }
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // The file must hold the server's own certificate first, then any intermediates, since the
    // chain is sent in this order.
    tls.setLocalCertificateChain(chain);
    tls.setPrivateKey(key);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone); // clients authenticate with tokens, not certificates
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    *configuration = tls;
    return true;
}

// The number printed is `actual`, not the port asked for: enabled 0 with actual 40123 gives
// "40123". An unset option gives "off".
QByteArray portText(const std::optional<quint16>& enabled, quint16 actual) {
    return enabled ? QByteArray::number(actual) : QByteArray("off");
}

} // namespace

int runServe(const ServeOptions& options) {
    setServerLogFormat(options.logFormat.value_or(detectedLogFormat()));
    serverLog(QStringLiteral("qel-backend %1 starting (Qt %2)")
                  .arg(programVersion(), QString::fromLatin1(qVersion())));

    QSslConfiguration tls;
    QString error;
    // Done before the database is opened, so that a bad certificate or key stops the start with
    // the schema untouched.
    if (options.httpsPort && !loadTlsConfiguration(options, &tls, &error)) {
        serverLog(QStringLiteral("HTTPS: %1").arg(error), LogLevel::Error);
        return 1;
    }

    std::unique_ptr<Database> db;
    try {
        db = openDatabase(options.databaseLocation);
        applyMigrations(*db);
    } catch (const StoreError& failure) {
        serverLog(QStringLiteral("Database: %1")
                      .arg(withoutPassword(QString::fromUtf8(failure.what()), options.databaseLocation)),
                  LogLevel::Error);
        return 1;
    }

    // Serving from here on: an outage is logged once, not with every request it fails.
    db->logOutages();
    // The list readers' connections leave outages to this one to log: every list request has
    // used it for its session first.
    BackendService service(*db, options.service,
                           [location = options.databaseLocation] { return openDatabase(location); });
    HttpServer server(service.handler(), HttpLimits{}, options.limits);
    if (options.httpPort && !server.listenPlain(options.address, *options.httpPort)) {
        serverLog(server.errorString(), LogLevel::Error);
        return 1;
    }
    if (options.httpsPort && !server.listenTls(options.address, *options.httpsPort, tls)) {
        serverLog(server.errorString(), LogLevel::Error);
        return 1;
    }
    // Installed before the ready line, so that a script that sends SIGTERM as soon as it reads
    // that line still gets an orderly stop.
    quitOnTerminationSignals();

    serverLog(QStringLiteral("Serving on %1 (base path \"%2\") from the %3; registration is %4")
                  .arg(options.address.toString(), QString::fromLatin1(options.service.basePath),
                       db->description(),
                       options.service.registrationOpen ? QStringLiteral("open") : QStringLiteral("closed")));
    // Machine-readable: tests and scripts wait for this line to learn the ports.
    const QByteArray ready = "LISTENING http=" + portText(options.httpPort, server.plainPort()) +
                             " https=" + portText(options.httpsPort, server.tlsPort()) + '\n';
    std::fwrite(ready.constData(), 1, size_t(ready.size()), stdout);
    // Standard output is fully buffered on a pipe; unflushed, the line would not reach a waiting
    // script while the loop runs.
    std::fflush(stdout);

    const int code = QCoreApplication::exec();
    serverLog(QStringLiteral("Stopped"));
    return code;
}

} // namespace qel::backend
