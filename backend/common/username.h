#pragma once

// Usernames are unique across all airports, and two names that look the same must not both
// exist. They are compared in one form: Unicode compatibility normalisation (NFKC), then case
// folding, so that "ADMIN", "Admin" and "Ａｄｍｉｎ" (full width) are the same name. Beyond that,
// a name whose letters only look like an existing name's (Cyrillic "а" for Latin "a", Greek
// "ο" for "o", "rn" for "m") is refused: the two have the same confusable skeleton.

#include <QString>

namespace qel::backend {

// The comparison form of a username (kept in users.username_key, unique there).
QString usernameKey(const QString& username);

// The confusable skeleton (Unicode security mechanisms, UTS #39, by ICU's spoof checker) of
// the username's comparison form: two names with the same skeleton look alike (kept in
// users.username_skeleton).
QString usernameSkeleton(const QString& username);

// True when the text holds a character that cannot be seen or that steers how text is shown:
// controls (LF, NUL, ...), format characters (zero-width space and joiners, direction marks,
// the byte order mark), line and paragraph separators, private-use and unassigned code
// points, and broken surrogate pairs.
bool hasInvisibleCharacters(const QString& text);

} // namespace qel::backend
