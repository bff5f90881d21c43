#include "services/tls_trust.h"

#include "services/backend_client.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslSocket>

namespace qel::backend {

QSslConfiguration backendTlsConfiguration() {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);

    const QString path = qEnvironmentVariable(kExtraCaFileVariable);
    if (path.isEmpty()) {
        return configuration;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw GatewayError(QStringLiteral("the extra CA file named by %1 cannot be read: %2 (%3)")
                               .arg(QString::fromLatin1(kExtraCaFileVariable), path, file.errorString()));
    }
    const QList<QSslCertificate> extra = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
    if (extra.isEmpty()) {
        throw GatewayError(QStringLiteral("the extra CA file named by %1 holds no PEM certificate: %2")
                               .arg(QString::fromLatin1(kExtraCaFileVariable), path));
    }
    // Setting a CA list turns off the on-demand loading of the system roots, so the
    // system roots are listed explicitly beside the extra ones.
    configuration.setCaCertificates(QSslConfiguration::systemCaCertificates() + extra);
    return configuration;
}

} // namespace qel::backend
