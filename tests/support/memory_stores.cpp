/*
 * Keeps preferences and secrets in hash tables and builds engines on top of them. The preference
 * calls go through check() first, while the secret calls test their own flag inside a coroutine,
 * so both kinds of store can be made to fail in the middle of a test. makeTestEngine hands the
 * engine the same shared stores that it returns to the test, which can therefore prepare entries,
 * read back what the engine wrote and switch failures on later.
 */
#include "support/memory_stores.h"

namespace qel::test {

void MemoryPreferencesStore::check() const {
    if (failing) {
        throw StoreError(QStringLiteral("preferences store unavailable"));
    }
}

std::optional<bool> MemoryPreferencesStore::getBool(const QString& key) {
    check();
    if (!values.contains(key)) {
        return std::nullopt;
    }
    const QVariant value = values.value(key);
    // A stored entry of another type is an error, not a missing value: a QString "true" under a
    // flag's key throws instead of being converted.
    if (value.typeId() != QMetaType::Bool) {
        throw StoreError(QStringLiteral("the entry ") + key + QStringLiteral(" is not a flag"));
    }
    return value.toBool();
}

std::optional<QString> MemoryPreferencesStore::getString(const QString& key) {
    check();
    if (!values.contains(key)) {
        return std::nullopt;
    }
    const QVariant value = values.value(key);
    if (value.typeId() != QMetaType::QString) {
        throw StoreError(QStringLiteral("the entry ") + key + QStringLiteral(" is not a text"));
    }
    return value.toString();
}

bool MemoryPreferencesStore::contains(const QString& key) {
    check();
    return values.contains(key);
}

void MemoryPreferencesStore::setBool(const QString& key, bool value) {
    check();
    values.insert(key, value);
}

void MemoryPreferencesStore::setString(const QString& key, const QString& value) {
    check();
    values.insert(key, value);
}

void MemoryPreferencesStore::remove(const QString& key) {
    check();
    values.remove(key);
}

QCoro::Task<std::optional<QString>> MemorySecretStore::read(QString key) {
    ++reads;
    if (failing) {
        // Thrown inside a coroutine, so the caller meets the error when it awaits the task, not at
        // the call itself.
        throw StoreError(QStringLiteral("secret service unavailable"));
    }
    if (!values.contains(key)) {
        co_return std::nullopt;
    }
    co_return values.value(key);
}

QCoro::Task<> MemorySecretStore::write(QString key, QString value) {
    if (failing) {
        throw StoreError(QStringLiteral("secret service unavailable"));
    }
    values.insert(key, value);
    // Makes this function a coroutine; without it nothing would build the returned task.
    co_return;
}

QCoro::Task<> MemorySecretStore::remove(QString key) {
    if (failing) {
        throw StoreError(QStringLiteral("secret service unavailable"));
    }
    values.remove(key);
    co_return;
}

EngineServices makeMemoryServices(std::shared_ptr<SecretStore> secrets) {
    EngineServices services;
    services.preferences = std::make_shared<MemoryPreferencesStore>();
    services.secrets = std::move(secrets);
    services.backendUrl = kUnreachableBackend;
    return services;
}

TestEngine makeTestEngine(std::function<QDateTime()> clock, QString backendUrl,
                          std::optional<backend::RequestLimits> limits) {
    // The default member initialisers create fresh stores here, so engines from separate calls
    // share no entries.
    TestEngine test;
    EngineServices services;
    services.preferences = test.preferences;
    services.secrets = test.secrets;
    services.clock = std::move(clock);
    services.backendUrl = std::move(backendUrl);
    services.requestLimits = limits;
    // Built last because it takes over the filled services. The engine is also the last member of
    // TestEngine, so it is destroyed before the test's own references to the stores.
    test.engine = std::make_unique<QelEngine>(std::move(services));
    return test;
}

} // namespace qel::test
