#pragma once

// Writes Windows icon files (.ico) from square images.

#include <QByteArray>
#include <QImage>
#include <QList>

namespace qel::brand {

// One .ico holding `images` in the given order. Images up to 255 pixels are stored as
// 32-bit DIBs with an alpha channel (and the all-opaque AND mask the format requires);
// 256-pixel images are stored PNG-compressed, as Windows expects for that size.
// Returns an empty array if an image is not square or larger than 256 pixels.
QByteArray icoFile(const QList<QImage>& images);

} // namespace qel::brand
