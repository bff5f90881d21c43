#pragma once

#include "services/secret_store.h"

namespace qel {

// The secret store on the platform keychain (Secret Service on Linux, Credential Manager
// on Windows) through QtKeychain. There is deliberately no plain-text fallback: without a
// keychain the operations fail and the token is not stored at all.
class KeychainSecretStore final : public SecretStore {
public:
    explicit KeychainSecretStore(QString service = QStringLiteral("Corvane QEL"));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString _service;
};

} // namespace qel
