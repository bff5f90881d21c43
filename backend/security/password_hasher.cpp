/*
 * Hashes and checks passwords with libsodium's Argon2id. The encoded hash carries its own salt and
 * cost settings, so verify() needs only that string and the password, and hashes made at either
 * strength can be checked by the same object.
 */
#include "security/password_hasher.h"

#include <sodium.h>

#include <stdexcept>

namespace qel::backend {

namespace {

// The UTF-8 form of a password, wiped when it goes out of scope.
class PasswordBytes {
public:
    explicit PasswordBytes(const QString& password) : m_bytes(password.toUtf8()) {}
    // sodium_memzero is used because the compiler may drop a plain memset on memory about to be
    // freed. Copying is disabled so that this buffer is not shared.
    ~PasswordBytes() { sodium_memzero(m_bytes.data(), size_t(m_bytes.size())); }
    PasswordBytes(const PasswordBytes&) = delete;
    PasswordBytes& operator=(const PasswordBytes&) = delete;
    const char* data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

} // namespace

QByteArray PasswordHasher::hash(const QString& password) const {
    const bool fast = m_strength == HashStrength::Fast;
    const unsigned long long opsLimit =
        fast ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t memLimit = fast ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;

    const PasswordBytes bytes(password);
    char encoded[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(encoded, bytes.data(), bytes.size(), opsLimit, memLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    // The encoded text is zero-terminated, so the array ends there and not at the full buffer
    // size.
    return QByteArray(encoded);
}

bool PasswordHasher::verify(const QByteArray& encodedHash, const QString& password) const {
    const PasswordBytes bytes(password);
    return crypto_pwhash_str_verify(encodedHash.constData(), bytes.data(), bytes.size()) == 0;
}

void PasswordHasher::verifyWithoutUser(const QString& password) const {
    // The placeholder is made once, even with concurrent callers, at this object's own strength,
    // so the check below costs about as much as one for a real user. If hash() throws, the next
    // call tries again.
    std::call_once(m_placeholderOnce, [this] {
        unsigned char random[16];
        randombytes_buf(random, sizeof random);
        m_placeholderHash =
            hash(QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(random), 16).toHex()));
    });
    verify(m_placeholderHash, password);
}

} // namespace qel::backend
