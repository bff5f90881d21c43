/*
 * Makes a certificate and key through CertificateMaker and prints the paths it filled in, or its
 * error text on standard error with exit code 1.
 */
#include "commands/commands.h"

#include "security/certificate_maker.h"

#include <QTextStream>

namespace qel::backend {

int runMakeCert(const MakeCertOptions& options) {
    CertificateMaker maker;
    CertificateFiles files;
    // `files` is read only after success; the failure branch needs only errorString().
    if (!maker.make(options.directory, options.overwrite, &files)) {
        QTextStream(stderr) << "make-cert: " << maker.errorString() << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << "Certificate: " << files.certificate << "\nKey: " << files.key
                        << "\nValid for localhost and 127.0.0.1 for " << CertificateMaker::kValidDays
                        << " days. Clients trust it by adding the certificate to their CA list." << Qt::endl;
    return 0;
}

} // namespace qel::backend
