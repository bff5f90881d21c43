/*
 * Prepares the output directory, runs openssl once to write a key and a matching self-signed
 * certificate for localhost, and waits for it to end. Each failing step sets m_error and returns
 * false, and the output paths are handed back only on success. The call blocks its thread while
 * openssl runs.
 */
#include "security/certificate_maker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace qel::backend {

bool CertificateMaker::make(const QString& directory, bool overwrite, CertificateFiles* files) {
    const QDir dir(directory);
    // Creates missing parent directories too, and succeeds when the directory already exists.
    if (!dir.mkpath(QStringLiteral("."))) {
        m_error = QStringLiteral("cannot create directory %1").arg(directory);
        return false;
    }
    const QString certificate = dir.absoluteFilePath(QStringLiteral("cert.pem"));
    const QString key = dir.absoluteFilePath(QStringLiteral("key.pem"));
    // One existing file is enough to refuse, so a lone key.pem is not lost either.
    if (!overwrite && (QFileInfo::exists(certificate) || QFileInfo::exists(key))) {
        m_error =
            QStringLiteral("%1 or %2 already exists; pass --force to replace them").arg(certificate, key);
        return false;
    }
    // The old pair goes before openssl starts, so a failed run does not bring it back.
    QFile::remove(certificate);
    QFile::remove(key);

    // Fixed arguments apart from the two output paths, which are passed as separate arguments
    // (no shell is involved).
    const QStringList arguments{
        QStringLiteral("req"),      QStringLiteral("-x509"),
        QStringLiteral("-newkey"),  QStringLiteral("ec"),
        QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
        QStringLiteral("-nodes"),   QStringLiteral("-sha256"),
        QStringLiteral("-days"),    QString::number(kValidDays),
        QStringLiteral("-subj"),    QStringLiteral("/CN=localhost"),
        QStringLiteral("-addext"),  QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1,IP:::1"),
        QStringLiteral("-keyout"),  key,
        QStringLiteral("-out"),     certificate};
    QProcess openssl;
    // openssl reports problems on stderr; merging the channels lets readAll() below put them into
    // the error text.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    if (!openssl.waitForStarted()) {
        m_error = QStringLiteral("cannot run openssl: %1").arg(openssl.errorString());
        return false;
    }
    // Gives openssl end of input, so it cannot sit waiting for an answer on stdin.
    openssl.closeWriteChannel();
    // The exit code means something only after a normal exit, so a crash is tested first.
    if (!openssl.waitForFinished(60'000) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0) {
        m_error =
            QStringLiteral("openssl failed: %1").arg(QString::fromLocal8Bit(openssl.readAll()).trimmed());
        return false;
    }
    QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (files)
        *files = CertificateFiles{certificate, key};
    return true;
}

} // namespace qel::backend
