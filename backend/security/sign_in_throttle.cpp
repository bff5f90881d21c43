/*
 * Counts failed sign-ins in two bounded tables and turns the counts into a wait in milliseconds.
 * Each table pairs a list ordered by last failure with a hash of iterators into it. Nothing here
 * sleeps: the caller asks for the delay, waits, and then reports how the attempt ended.
 */
#include "security/sign_in_throttle.h"

#include <algorithm>

namespace qel::backend {

int SignInThrottle::Table::failures(const QString& key, qint64 nowMs) {
    const auto found = m_index.constFind(key);
    if (found == m_index.constEnd())
        return 0;
    if (nowMs - (*found)->lastFailureMs >= m_settings.forgetAfterMs) {
        forget(key);
        return 0;
    }
    return (*found)->failures;
}

void SignInThrottle::Table::addFailure(const QString& key, qint64 nowMs) {
    const int before = failures(key, nowMs);
    // Taking the entry out and adding it again at the back keeps the front the oldest.
    forget(key);
    while (!m_entries.empty() && qsizetype(m_entries.size()) >= m_settings.maxEntries) {
        m_index.remove(m_entries.front().key);
        m_entries.pop_front();
    }
    m_entries.push_back(Entry{key, before + 1, nowMs});
    m_index.insert(key, std::prev(m_entries.end()));
}

void SignInThrottle::Table::forget(const QString& key) {
    const auto found = m_index.find(key);
    if (found == m_index.end())
        return;
    m_entries.erase(*found);
    m_index.erase(found);
}

qint64 SignInThrottle::delayFor(int failures, int freeFailures) const {
    const int beyond = failures - freeFailures;
    if (beyond <= 0 || m_settings.maxDelayMs <= 0)
        return 0;
    // Doubling 20 times is already far beyond any sensible maximum.
    const qint64 delay = m_settings.firstDelayMs << std::min(beyond - 1, 20);
    return std::min(delay, m_settings.maxDelayMs);
}

qint64 SignInThrottle::delayMs(const QString& address, const QString& usernameKey, qint64 nowMs) {
    return std::max(delayFor(m_addresses.failures(address, nowMs), m_settings.freeFailuresPerAddress),
                    delayFor(m_usernames.failures(usernameKey, nowMs), m_settings.freeFailuresPerUsername));
}

void SignInThrottle::recordFailure(const QString& address, const QString& usernameKey, qint64 nowMs) {
    if (m_settings.maxDelayMs <= 0)
        return;
    m_addresses.addFailure(address, nowMs);
    m_usernames.addFailure(usernameKey, nowMs);
}

void SignInThrottle::recordSuccess(const QString& usernameKey) {
    m_usernames.forget(usernameKey);
}

} // namespace qel::backend
