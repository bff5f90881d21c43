#pragma once

// Salted password hashes (libsodium's Argon2id string format). Passwords are never stored.

#include <QByteArray>
#include <QString>

#include <mutex>

namespace qel::backend {

enum class HashStrength {
    Interactive, // libsodium's interactive limits: the setting for real use
    Fast,        // the library minimum; for test databases only
};

// All calls are safe from several threads at once.
class PasswordHasher {
public:
    explicit PasswordHasher(HashStrength strength) : m_strength(strength) {}

    // Returns the encoded hash string (algorithm, limits, salt and hash). Throws on failure.
    QByteArray hash(const QString& password) const;
    // Checks a password against an encoded hash; the limits come from the hash itself.
    bool verify(const QByteArray& encodedHash, const QString& password) const;
    // Does the work of one verification for an unknown user, so that answers for unknown
    // users and wrong passwords take about as long.
    void verifyWithoutUser(const QString& password) const;

private:
    HashStrength m_strength;
    mutable std::once_flag m_placeholderOnce;
    mutable QByteArray m_placeholderHash;
};

} // namespace qel::backend
