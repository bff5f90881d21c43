#pragma once

// Charsets that Qt cannot decode by itself. Qt decodes the Unicode forms and Latin-1 everywhere
// and every other charset through ICU; built without ICU (the Windows build), it leaves the rest
// to the platform: there Windows' own code pages decode the charsets a backend may name
// (windows-1252, the ISO 8859 family, KOI8, the common Chinese, Japanese and Korean ones).

#include <QByteArray>
#include <QString>

#include <optional>

namespace qel::backend {

// Whether the platform decodes `charset` (a name as a Content-Type gives it, any case).
bool platformDecodes(const QByteArray& charset);

// `bytes` decoded from `charset`; nothing when the bytes are not valid text in it, or the
// platform does not decode it.
std::optional<QString> platformDecode(const QByteArray& charset, const QByteArray& bytes);

} // namespace qel::backend
