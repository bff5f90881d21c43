#include "security/secret_memory.h"

#include <sodium.h>

namespace qel::backend {

// Writing through constData() on purpose: data() would detach, wiping a fresh copy and leaving
// the shared buffer as it was. isMutable() is false for text without a heap buffer of its own
// (literals, fromRawData), which must not be written to.
void wipeShared(const QString& text) {
    if (text.isEmpty() || !text.data_ptr().isMutable())
        return;
    sodium_memzero(const_cast<QChar*>(text.constData()), size_t(text.size()) * sizeof(QChar));
}

void wipeShared(const QByteArray& bytes) {
    if (bytes.isEmpty() || !const_cast<QByteArray&>(bytes).data_ptr().isMutable())
        return;
    sodium_memzero(const_cast<char*>(bytes.constData()), size_t(bytes.size()));
}

} // namespace qel::backend
