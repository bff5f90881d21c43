#pragma once

// A throw-away certificate authority and a server certificate signed by it (by default for
// 127.0.0.1 and localhost, named only in its subject alternative names), made with the
// openssl command-line tool in a folder the caller owns (a temporary one).

#include <QSslConfiguration>
#include <QString>

#include <optional>

namespace qel::test {

struct TestCertificates {
    QString caFile;   // PEM: the CA certificate (what a client trusts)
    QString certFile; // PEM: the server certificate, signed by the CA
    QString keyFile;  // PEM: the server's private key

    // Makes a CA named `caName` and a server certificate signed by it in `folder`, valid
    // for the host names and addresses in `subjectAltName` (openssl syntax). On failure
    // returns nullopt and sets `error` to what went wrong.
    static std::optional<TestCertificates>
    generate(const QString& folder, QString* error, const QString& caName = QStringLiteral("QEL Test CA"),
             const QString& subjectAltName = QStringLiteral("IP:127.0.0.1,DNS:localhost"));

    // A server-side TLS configuration presenting the server certificate.
    QSslConfiguration serverConfiguration() const;
};

} // namespace qel::test
