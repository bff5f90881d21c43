/*
 * Slows down repeated sign-in attempts by counting them per address, per username and per pair of
 * both. admit() takes the longest wait the three tables ask for and counts the attempt at once,
 * before its outcome is known. The caller then reports back: succeeded() or notChecked() takes the
 * count off again, and a failed password needs no call because its count simply stays.
 */
#include "security/sign_in_throttle.h"

#include <algorithm>

namespace qel::backend {

SignInThrottle::Table::Entry* SignInThrottle::Table::find(const QString& key, qint64 nowMs) {
    const auto found = m_index.constFind(key);
    if (found == m_index.constEnd())
        return nullptr;
    Entry& entry = **found;
    // lastCheckMs can lie in the future, because admit() books checks ahead; taking the later time
    // keeps an entry from expiring before its booked check.
    if (nowMs - std::max(entry.touchedMs, entry.lastCheckMs) >= m_settings.forgetAfterMs) {
        forget(key);
        return nullptr;
    }
    return &entry;
}

// Moves the entry to the back, or adds a new one there, so the front is always the one touched
// longest ago and is dropped first when the table is full. The old entry is copied before forget()
// destroys it.
SignInThrottle::Table::Entry& SignInThrottle::Table::touch(const QString& key, qint64 nowMs) {
    Entry entry{key, 0, nowMs, nowMs};
    if (Entry* existing = find(key, nowMs)) {
        entry = *existing;
        forget(key);
    }
    while (!m_entries.empty() && qsizetype(m_entries.size()) >= m_settings.maxEntries) {
        m_index.remove(m_entries.front().key);
        m_entries.pop_front();
    }
    entry.touchedMs = nowMs;
    m_entries.push_back(std::move(entry));
    return *m_index.insert(key, std::prev(m_entries.end())).value();
}

void SignInThrottle::Table::forget(const QString& key) {
    const auto found = m_index.find(key);
    if (found == m_index.end())
        return;
    m_entries.erase(*found);
    m_index.erase(found);
}

// Lowers the count but leaves lastCheckMs, so a wait already booked still holds back later
// attempts. The entry may have been dropped since admit(), hence the lookup and the check above
// zero.
void SignInThrottle::Table::uncount(const QString& key) {
    const auto found = m_index.constFind(key);
    if (found != m_index.constEnd() && (*found)->attempts > 0)
        --(*found)->attempts;
}

// Needs an argument of at least 1, since a negative shift is undefined. With a first delay of 1000
// and a maximum of 60000, the waits are 1000, 2000, 4000 and so on; the seventh, 64000, is cut to
// 60000.
qint64 SignInThrottle::waitAfter(int attemptsBeyondFree) const {
    // Doubling 20 times is already far beyond any sensible maximum.
    const qint64 wait = m_settings.firstDelayMs << std::min(attemptsBeyondFree - 1, 20);
    return std::min(wait, m_settings.maxDelayMs);
}

qint64 SignInThrottle::earliestCheck(Table& table, const QString& key, int freeAttempts, qint64 nowMs) {
    const Table::Entry* entry = table.find(key, nowMs);
    // The 1 is the attempt now being made: with 3 free attempts and 3 counted, it is the first
    // beyond them and waits firstDelayMs after the last check.
    const int beyond = (entry ? entry->attempts : 0) + 1 - freeAttempts;
    if (beyond <= 0)
        return nowMs;
    return entry->lastCheckMs + waitAfter(beyond);
}

QString SignInThrottle::pairKey(const QString& address, const QString& usernameKey) {
    // A NUL cannot be part of an address text, so no two pairs make the same key.
    return address + QChar(0) + usernameKey;
}

SignInThrottle::Admission SignInThrottle::admit(const QString& address, const QString& usernameKey,
                                                qint64 nowMs) {
    if (m_settings.maxDelayMs <= 0)
        return {};
    const QString pair = pairKey(address, usernameKey);
    const qint64 checkAt =
        std::max({nowMs, earliestCheck(m_pairs, pair, m_settings.freeAttemptsPerUsernameAndAddress, nowMs),
                  earliestCheck(m_addresses, address, m_settings.freeAttemptsPerAddress, nowMs),
                  earliestCheck(m_usernames, usernameKey, m_settings.freeAttemptsPerUsername, nowMs)});
    // Refused attempts are not counted, so retrying does not lengthen the wait. With a maximum of
    // 60000 and a check 75000 away, the caller is told 15000, after which the remaining wait fits.
    if (checkAt - nowMs > m_settings.maxDelayMs)
        return Admission{false, 0, checkAt - nowMs - m_settings.maxDelayMs};
    for (auto [table, key] : {std::pair{&m_pairs, &pair}, std::pair{&m_addresses, &address},
                              std::pair{&m_usernames, &usernameKey}}) {
        Table::Entry& entry = table->touch(*key, nowMs);
        ++entry.attempts;
        // Booking the future check time makes simultaneous attempts line up behind each other
        // instead of all sharing one delay.
        entry.lastCheckMs = std::max(entry.lastCheckMs, checkAt);
    }
    return Admission{true, checkAt - nowMs, 0};
}

// Only the pair starts afresh. The address and username lose just this attempt, so one good
// sign-in does not erase failures against other accounts or from other addresses.
void SignInThrottle::succeeded(const QString& address, const QString& usernameKey) {
    m_pairs.forget(pairKey(address, usernameKey));
    m_addresses.uncount(address);
    m_usernames.uncount(usernameKey);
}

void SignInThrottle::notChecked(const QString& address, const QString& usernameKey) {
    m_pairs.uncount(pairKey(address, usernameKey));
    m_addresses.uncount(address);
    m_usernames.uncount(usernameKey);
}

} // namespace qel::backend
