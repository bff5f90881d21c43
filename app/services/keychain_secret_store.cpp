/*
 * Each operation runs one QtKeychain job: it suspends until the job has finished, then turns the
 * job's error code into a result. A missing entry is a normal outcome for reading and removing;
 * other errors are thrown as a StoreError that names the key.
 */
#include "services/keychain_secret_store.h"

#include "services/preferences_store.h"

#include <QCoroSignal>
#include <qt6keychain/keychain.h>

namespace qel {

namespace {

template <typename JobType> std::unique_ptr<JobType> makeJob(const QString& service, const QString& key) {
    auto job = std::make_unique<JobType>(service);
    // The unique_ptr owns the job; left on, auto-deletion would free it a second time, and callers
    // still read its error after it finishes.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Holds only a reference, so the caller must keep the job alive across the wait.
QCoro::Task<> runJob(QKeychain::Job& job) {
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
}

StoreError keychainError(const QString& what, const QKeychain::Job& job) {
    return StoreError(what + QStringLiteral(": ") + job.errorString());
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service) : _service(std::move(service)) {}

// The key is taken by value, so the coroutine still has it for the error text after suspending.
QCoro::Task<std::optional<QString>> KeychainSecretStore::read(QString key) {
    auto job = makeJob<QKeychain::ReadPasswordJob>(_service, key);
    co_await runJob(*job);
    if (job->error() == QKeychain::EntryNotFound) {
        co_return std::nullopt;
    }
    if (job->error() != QKeychain::NoError) {
        throw keychainError(QStringLiteral("reading the protected entry ") + key, *job);
    }
    co_return job->textData();
}

QCoro::Task<> KeychainSecretStore::write(QString key, QString value) {
    auto job = makeJob<QKeychain::WritePasswordJob>(_service, key);
    job->setTextData(value);
    co_await runJob(*job);
    if (job->error() != QKeychain::NoError) {
        throw keychainError(QStringLiteral("writing the protected entry ") + key, *job);
    }
}

QCoro::Task<> KeychainSecretStore::remove(QString key) {
    auto job = makeJob<QKeychain::DeletePasswordJob>(_service, key);
    co_await runJob(*job);
    // An entry that is already gone counts as removed, so a repeated removal succeeds.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) {
        throw keychainError(QStringLiteral("removing the protected entry ") + key, *job);
    }
}

} // namespace qel
