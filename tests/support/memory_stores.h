#pragma once

// In-memory stores for engine tests, with a switch that makes every call fail the way a
// broken store does (StoreError).

#include "services/preferences_store.h"
#include "services/qel_engine.h"
#include "services/secret_store.h"

#include <QHash>
#include <QVariant>

#include <functional>
#include <memory>

namespace qel::test {

class MemoryPreferencesStore final : public PreferencesStore {
public:
    QHash<QString, QVariant> values;
    bool failing = false;

    std::optional<bool> getBool(const QString& key) override;
    std::optional<QString> getString(const QString& key) override;
    bool contains(const QString& key) override;
    void setBool(const QString& key, bool value) override;
    void setString(const QString& key, const QString& value) override;
    void remove(const QString& key) override;

private:
    void check() const;
};

class MemorySecretStore final : public SecretStore {
public:
    QHash<QString, QString> values;
    bool failing = false;
    int reads = 0; // read() calls, failed ones included

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;
};

// A backend address that refuses connections at once, for engines whose tests must not
// reach any server.
inline const QString kUnreachableBackend = QStringLiteral("http://127.0.0.1:1/backend/api");

struct TestEngine {
    std::shared_ptr<MemoryPreferencesStore> preferences = std::make_shared<MemoryPreferencesStore>();
    std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
    std::unique_ptr<QelEngine> engine;
};

// Engine services on fresh memory stores (or the given secret store), with a backend
// address that refuses connections: for tests that build an engine through the root.
EngineServices
makeMemoryServices(std::shared_ptr<SecretStore> secrets = std::make_shared<MemorySecretStore>());

// An engine on memory stores; `clock` defaults to the system clock, `backendUrl` to an
// address that refuses connections, `limits` to the build's request limits.
TestEngine makeTestEngine(std::function<QDateTime()> clock = {}, QString backendUrl = kUnreachableBackend,
                          std::optional<backend::RequestLimits> limits = std::nullopt);

} // namespace qel::test
