/*
 * Makes a small certificate chain by running the openssl tool three times and loads the result
 * into a Qt TLS configuration. generate() first writes an extensions file, then creates the CA,
 * the server's key with its signing request, and the signed server certificate, each step reading
 * files left by earlier ones. The returned struct holds only paths, so the folder must outlive it
 * for as long as serverConfiguration() or a client still has to read the files.
 */
#include "support/test_certificates.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>

namespace qel::test {

namespace {

bool runOpenssl(const QString& folder, const QStringList& arguments, QString* error) {
    QProcess process;
    process.setWorkingDirectory(folder);
    // Merges the error stream into the output, so the readAll() below also picks up openssl's own
    // explanation of a failure.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    // Waits up to 60 seconds. A tool that cannot be started, a timeout, a crash and a non-zero
    // exit code all count as failure.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        if (error) {
            *error = QStringLiteral("openssl %1 failed: %2 %3")
                         .arg(arguments.value(0), process.errorString(),
                              QString::fromLocal8Bit(process.readAll()));
        }
        return false;
    }
    return true;
}

} // namespace

std::optional<TestCertificates> TestCertificates::generate(const QString& folder, QString* error,
                                                           const QString& caName,
                                                           const QString& subjectAltName) {
    // The folder should be an absolute path: openssl runs inside it but receives the extensions
    // file by its full path, and a relative one would be looked up from the wrong place.
    const QDir dir(folder);
    TestCertificates files{dir.filePath(QStringLiteral("ca.pem")), dir.filePath(QStringLiteral("server.pem")),
                           dir.filePath(QStringLiteral("server.key"))};
    const QString extensions = dir.filePath(QStringLiteral("server.ext"));
    {
        // The inner scope closes the file, which flushes it to disk before openssl reads it.
        QFile ext(extensions);
        if (!ext.open(QIODevice::WriteOnly)) {
            if (error) {
                *error = QStringLiteral("cannot write ") + extensions;
            }
            return std::nullopt;
        }
        ext.write("basicConstraints=CA:FALSE\n"
                  "keyUsage=critical,digitalSignature\n"
                  "extendedKeyUsage=serverAuth\n"
                  "subjectAltName=" +
                  subjectAltName.toUtf8() + "\n");
    }
    // Shared by both key-making steps. "-nodes" leaves the keys unencrypted, so openssl does not
    // stop to ask for a passphrase.
    const QStringList ecKey{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    // The order matters: the last step needs ca.pem and ca.key from the first and server.csr from
    // the second. The chain stops at the first failure, so the error text belongs to the step that
    // failed. Both certificates are valid for two days.
    const bool made =
        runOpenssl(folder,
                   QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey +
                       QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"),
                                   QStringLiteral("-out"), QStringLiteral("ca.pem"), QStringLiteral("-days"),
                                   QStringLiteral("2"), QStringLiteral("-subj"),
                                   QStringLiteral("/CN=") + caName},
                   error) &&
        runOpenssl(folder,
                   QStringList{QStringLiteral("req")} + ecKey +
                       QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"),
                                   QStringLiteral("-out"), QStringLiteral("server.csr"),
                                   QStringLiteral("-subj"), QStringLiteral("/CN=QEL Test Server")},
                   error) &&
        runOpenssl(folder,
                   {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                    QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                    QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
                    QStringLiteral("-out"), QStringLiteral("server.pem"), QStringLiteral("-days"),
                    QStringLiteral("2"), QStringLiteral("-extfile"), extensions},
                   error);
    if (!made) {
        return std::nullopt;
    }
    return files;
}

QSslConfiguration TestCertificates::serverConfiguration() const {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    QFile certificate(certFile);
    QFile key(keyFile);
    // The key must be read as an EC key, matching the one generate() makes. If either file cannot
    // be opened, the default configuration comes back with neither certificate nor key set.
    if (certificate.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly)) {
        configuration.setLocalCertificate(QSslCertificate(certificate.readAll(), QSsl::Pem));
        configuration.setPrivateKey(QSslKey(key.readAll(), QSsl::Ec, QSsl::Pem));
    }
    return configuration;
}

} // namespace qel::test
