#pragma once

#include <QByteArray>

namespace qel::backend {

// A new bearer token: 256 random bits, base64url without padding (43 characters).
QByteArray newSessionToken();

// What the database keeps instead of the token: its 32-byte BLAKE2b digest.
QByteArray sessionTokenDigest(const QByteArray& token);

} // namespace qel::backend
