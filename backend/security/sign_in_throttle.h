#pragma once

// Slows down password guessing. Every sign-in attempt is counted the moment it arrives, before
// its password is checked, as a failure until it turns out to be a success, so attempts sent
// in parallel count as much as attempts sent one after the other. Attempts are counted in
// three tables:
//
//   a username from one client address   a few free attempts, then one check per wait
//   one client address, for any username  more free attempts (many people may share one
//                                         address: a company's NAT, a reverse proxy)
//   a username, from all addresses        free up to a high threshold only, so that an attacker
//                                         cannot cheaply lock a known user out, while guessing
//                                         spread over many addresses is still slowed
//
// Past its free attempts a table spaces the checks of its key: each further check comes at
// least the wait after the previous one, the wait twice as long after each further attempt, up
// to a maximum. An attempt is given the earliest time that every table allows; if that is more
// than the maximum wait away, it is refused at once, unchecked, and does not count. So however
// many attempts arrive together, the checks of one key follow the designed rate. A success
// forgets its username's attempts from its address; a key with no attempt for `forgetAfterMs`
// is forgotten.
//
// The tables live in this process's memory and are bounded: past `maxEntries` per table, the
// entry touched longest ago makes room. Instances that share a database each keep their own.

#include <QHash>
#include <QString>

#include <list>

namespace qel::backend {

struct SignInThrottleSettings {
    int freeAttemptsPerUsernameAndAddress = 3; // failed attempts that cost nothing
    int freeAttemptsPerAddress = 20;
    int freeAttemptsPerUsername = 100; // from all addresses together
    qint64 firstDelayMs = 500;         // the wait after one attempt more than that
    qint64 maxDelayMs = 8'000;         // 0 turns the slow-down off
    qint64 forgetAfterMs = 15 * 60'000;
    int maxEntries = 10'000; // per table
};

class SignInThrottle {
public:
    explicit SignInThrottle(const SignInThrottleSettings& settings)
        : m_settings(settings), m_pairs(m_settings), m_addresses(m_settings), m_usernames(m_settings) {}
    SignInThrottle(const SignInThrottle&) = delete;
    SignInThrottle& operator=(const SignInThrottle&) = delete;

    struct Admission {
        bool admitted = true;
        qint64 waitMs = 0;       // admitted: how long the attempt waits before its check
        qint64 retryAfterMs = 0; // refused: how long until an attempt would be admitted again
    };

    // For an attempt that arrives now, from `address` (clientAddressKey()) for `usernameKey`
    // (usernameKey()). An admitted attempt counts as a failure from now on, unless succeeded()
    // or notChecked() is called for it.
    Admission admit(const QString& address, const QString& usernameKey, qint64 nowMs);
    // The admitted attempt's password was right.
    void succeeded(const QString& address, const QString& usernameKey);
    // The admitted attempt ended before its password was checked (no room to hash it, a store
    // failure): it was no guess.
    void notChecked(const QString& address, const QString& usernameKey);

    qsizetype usernameAndAddressEntries() const { return m_pairs.size(); }
    qsizetype addressEntries() const { return m_addresses.size(); }
    qsizetype usernameEntries() const { return m_usernames.size(); }

private:
    // Attempt counts by key, least recently touched first.
    class Table {
    public:
        explicit Table(const SignInThrottleSettings& settings) : m_settings(settings) {}
        struct Entry {
            QString key;
            int attempts = 0;
            qint64 lastCheckMs = 0; // when the latest admitted attempt is (or was) checked
            qint64 touchedMs = 0;
        };
        // The live entry for the key, or null (a stale one is forgotten first).
        Entry* find(const QString& key, qint64 nowMs);
        // The entry for the key, made the most recently touched; created (making room) if new.
        Entry& touch(const QString& key, qint64 nowMs);
        void forget(const QString& key);
        void uncount(const QString& key);
        qsizetype size() const { return m_index.size(); }

    private:
        const SignInThrottleSettings& m_settings;
        std::list<Entry> m_entries;
        QHash<QString, std::list<Entry>::iterator> m_index;
    };

    // The earliest time `table` allows one more attempt for `key`, with `freeAttempts` free.
    qint64 earliestCheck(Table& table, const QString& key, int freeAttempts, qint64 nowMs);
    qint64 waitAfter(int attemptsBeyondFree) const;
    static QString pairKey(const QString& address, const QString& usernameKey);

    SignInThrottleSettings m_settings;
    Table m_pairs;
    Table m_addresses;
    Table m_usernames;
};

} // namespace qel::backend
