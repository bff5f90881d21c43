#pragma once

// Overwriting passwords once they have been hashed or checked, so that they do not linger in
// the process's memory (or in a core dump, should one be made after all).

#include <QByteArray>
#include <QString>

namespace qel::backend {

// Overwrites the characters of `text` with zeros where they are stored. Qt's implicit sharing
// means that every copy of `text` made since it was read holds the same buffer, so all of them
// read as zeros afterwards: call it when none of them is needed any more. Text that Qt stores
// outside the heap (literals) is never a password and is left alone.
void wipeShared(const QString& text);
void wipeShared(const QByteArray& bytes);

} // namespace qel::backend
