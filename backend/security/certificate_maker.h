#pragma once

// Creates a self-signed certificate and key for local HTTPS with the openssl command-line tool.

#include <QString>

namespace qel::backend {

struct CertificateFiles {
    QString certificate; // PEM, also the file clients add to their trusted CAs
    QString key;         // PEM, readable by the owner only
};

class CertificateMaker {
public:
    // Writes cert.pem and key.pem into `directory` (created when missing). Refuses to replace
    // existing files unless `overwrite`. On failure returns false and sets errorString().
    bool make(const QString& directory, bool overwrite, CertificateFiles* files);
    QString errorString() const { return m_error; }

    static constexpr int kValidDays = 825;

private:
    QString m_error;
};

} // namespace qel::backend
