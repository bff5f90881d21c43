#include "network/tls_trust.h"

#include "services/backend_client.h"

#include <QCoroFuture>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QMutex>
#include <QSslCertificate>
#include <QSslSocket>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>

namespace qel::backend {

namespace {

QSslConfiguration verifyingConfiguration() {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return configuration;
}

// The platform's root certificates, read once per process on a worker thread.
QFuture<QList<QSslCertificate>> systemRoots() {
    static QMutex mutex;
    static std::optional<QFuture<QList<QSslCertificate>>> roots;
    const QMutexLocker lock(&mutex);
    if (!roots)
        roots = QtConcurrent::run([] { return QSslConfiguration::systemCaCertificates(); });
    return *roots;
}

// The configuration last built, and the file it was built from as it was then.
struct BuiltConfiguration {
    QString path;
    QDateTime modified;
    qint64 size = -1;
    QSslConfiguration configuration;
};

std::optional<BuiltConfiguration>& builtConfiguration() {
    static std::optional<BuiltConfiguration> built; // used on the user-interface thread only
    return built;
}

// A file and what named it: the variable's name, or "<settings file> (ca_file)".
struct NamedFile {
    QString path;
    QString origin;
};

NamedFile& configuredExtraCaFile() {
    static NamedFile configured; // used on the user-interface thread only
    return configured;
}

// The environment's file for this session, else the settings' file, else none (empty path).
NamedFile extraCaFile() {
    if (!qEnvironmentVariableIsEmpty(kExtraCaFileVariable))
        return {qEnvironmentVariable(kExtraCaFileVariable), QString::fromLatin1(kExtraCaFileVariable)};
    return configuredExtraCaFile();
}

} // namespace

void setConfiguredExtraCaFile(const QString& path, const QString& origin) {
    configuredExtraCaFile() = {path, origin + QStringLiteral(" (ca_file)")};
}

bool extraCaFileNamed() {
    return !extraCaFile().path.isEmpty();
}

void prepareBackendTls() {
    if (extraCaFileNamed())
        systemRoots();
}

QCoro::Task<QSslConfiguration> backendTlsConfiguration() {
    const NamedFile named = extraCaFile();
    const QString& path = named.path;
    if (path.isEmpty()) {
        co_return verifyingConfiguration();
    }
    const QFileInfo info(path);
    std::optional<BuiltConfiguration>& built = builtConfiguration();
    if (built && built->path == path && info.exists() && built->modified == info.lastModified() &&
        built->size == info.size()) {
        co_return built->configuration;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw GatewayError(QStringLiteral("the extra CA file named by %1 cannot be read: %2 (%3)")
                               .arg(named.origin, path, file.errorString()),
                           FailureCause::Untrusted);
    }
    const QList<QSslCertificate> extra = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
    if (extra.isEmpty()) {
        throw GatewayError(QStringLiteral("the extra CA file named by %1 holds no PEM certificate: %2")
                               .arg(named.origin, path),
                           FailureCause::Untrusted);
    }
    // Setting a CA list turns off the on-demand loading of the system roots, so the
    // system roots are listed explicitly beside the extra ones.
    QSslConfiguration configuration = verifyingConfiguration();
    QFuture<QList<QSslCertificate>> roots = systemRoots();
    const QList<QSslCertificate> platformRoots = co_await roots;
    configuration.setCaCertificates(platformRoots + extra);
    built = BuiltConfiguration{path, info.lastModified(), info.size(), configuration};
    co_return configuration;
}

} // namespace qel::backend
