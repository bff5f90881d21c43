#pragma once

// The protected per-user credential storage, which holds the session token. Access is
// asynchronous because the platform service (Secret Service over D-Bus, Credential
// Manager) answers asynchronously.

#include <QCoroTask>
#include <QString>

#include <optional>

namespace qel {

class SecretStore {
public:
    virtual ~SecretStore() = default;

    // nullopt when no secret is stored under the key; throws StoreError when the service
    // fails (not running, locked, refused).
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    // Removing a key that is not stored is not an error.
    virtual QCoro::Task<> remove(QString key) = 0;
};

} // namespace qel
