#pragma once

// Slows down password guessing: after a few failed sign-ins for one username, or more from one
// client address, every further sign-in attempt for that username or from that address waits
// before its password is checked, twice as long after each further failure, up to a maximum.
// An address gets more free failures than a username, since many people may share one (a
// company's NAT, a reverse proxy). A
// successful sign-in forgets the username's failures; an address or username with no failure
// for `forgetAfterMs` is forgotten too.
//
// The table lives in this process's memory and is bounded: past `maxEntries` per kind, the
// entry whose last failure is oldest makes room. Instances that share a database each keep
// their own table.

#include <QHash>
#include <QString>

#include <list>

namespace qel::backend {

struct SignInThrottleSettings {
    int freeFailuresPerUsername = 3; // failures that cost nothing
    int freeFailuresPerAddress = 20;
    qint64 firstDelayMs = 500; // the wait after one failure more than that
    qint64 maxDelayMs = 8'000; // 0 turns the slow-down off
    qint64 forgetAfterMs = 15 * 60'000;
    int maxEntries = 10'000; // per table (addresses, usernames)
};

class SignInThrottle {
public:
    explicit SignInThrottle(const SignInThrottleSettings& settings)
        : m_settings(settings), m_addresses(m_settings), m_usernames(m_settings) {}
    SignInThrottle(const SignInThrottle&) = delete;
    SignInThrottle& operator=(const SignInThrottle&) = delete;

    // How long an attempt now must wait; the longer of the address's and the username's wait.
    // `usernameKey` is the comparison form of the username (usernameKey()).
    qint64 delayMs(const QString& address, const QString& usernameKey, qint64 nowMs);
    void recordFailure(const QString& address, const QString& usernameKey, qint64 nowMs);
    void recordSuccess(const QString& usernameKey);

    qsizetype addressEntries() const { return m_addresses.size(); }
    qsizetype usernameEntries() const { return m_usernames.size(); }

private:
    // Failure counts by key, least recently failed first.
    class Table {
    public:
        explicit Table(const SignInThrottleSettings& settings) : m_settings(settings) {}
        int failures(const QString& key, qint64 nowMs);
        void addFailure(const QString& key, qint64 nowMs);
        void forget(const QString& key);
        qsizetype size() const { return m_index.size(); }

    private:
        struct Entry {
            QString key;
            int failures = 0;
            qint64 lastFailureMs = 0;
        };
        const SignInThrottleSettings& m_settings;
        std::list<Entry> m_entries;
        QHash<QString, std::list<Entry>::iterator> m_index;
    };

    qint64 delayFor(int failures, int freeFailures) const;

    SignInThrottleSettings m_settings;
    Table m_addresses;
    Table m_usernames;
};

} // namespace qel::backend
