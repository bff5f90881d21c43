/*
 * Makes random bearer tokens and computes the digest under which SessionManager stores and finds a
 * session.
 */
#include "security/session_tokens.h"

#include <sodium.h>

namespace qel::backend {

QByteArray newSessionToken() {
    QByteArray random(32, Qt::Uninitialized);
    randombytes_buf(random.data(), size_t(random.size()));
    const QByteArray token = random.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    sodium_memzero(random.data(), size_t(random.size()));
    return token;
}

QByteArray sessionTokenDigest(const QByteArray& token) {
    QByteArray digest(crypto_generichash_BYTES, Qt::Uninitialized);
    // No key or salt goes in, so a token gives the same digest each time, which the lookup by
    // digest depends on.
    crypto_generichash(reinterpret_cast<unsigned char*>(digest.data()), size_t(digest.size()),
                       reinterpret_cast<const unsigned char*>(token.constData()),
                       static_cast<unsigned long long>(token.size()), nullptr, 0);
    return digest;
}

} // namespace qel::backend
