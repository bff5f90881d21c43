/*
 * Builds a Windows icon in memory as one byte array. icoFile first checks and encodes every image,
 * then writes the header and a directory whose offsets come from the encoded sizes, and last the
 * image data itself. Images 256 pixels wide go through pngImage, smaller ones through dibImage.
 * Multi-byte fields pass through the append helpers, which fix them as little-endian whatever the
 * host's byte order.
 */
#include "ico_file.h"

#include <QBuffer>
#include <QtEndian>

namespace qel::brand {

namespace {

void appendU8(QByteArray& out, quint8 value) {
    out.append(char(value));
}

void appendU16(QByteArray& out, quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void appendU32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

QByteArray pngImage(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// BITMAPINFOHEADER, then the colour rows bottom-up as BGRA, then the AND mask (one bit a
// pixel, rows padded to 32 bits; all zero, the alpha channel carries the transparency).
QByteArray dibImage(const QImage& source) {
    // The loop below reads each row as QRgb, which needs 32-bit pixels with unpremultiplied alpha,
    // so any other source format is converted first.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    // The width stands for the height too; icoFile has already refused images that are not square.
    const int side = image.width();
    // Rounds one bit per pixel up to whole 32-bit words, in bytes: side 16 gives 47 / 32 = 1 word,
    // 4 bytes; side 48 gives 79 / 32 = 2 words, 8 bytes.
    const int maskStride = ((side + 31) / 32) * 4;
    QByteArray dib;
    appendU32(dib, 40);                                           // biSize
    appendU32(dib, quint32(side));                                // biWidth
    appendU32(dib, quint32(side * 2));                            // biHeight: colour rows and mask rows
    appendU16(dib, 1);                                            // biPlanes
    appendU16(dib, 32);                                           // biBitCount
    appendU32(dib, 0);                                            // biCompression: BI_RGB
    appendU32(dib, quint32(side * side * 4 + maskStride * side)); // biSizeImage
    appendU32(dib, 0);                                            // biXPelsPerMeter
    appendU32(dib, 0);                                            // biYPelsPerMeter
    appendU32(dib, 0);                                            // biClrUsed
    appendU32(dib, 0);                                            // biClrImportant
    for (int y = side - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < side; ++x) {
            appendU8(dib, quint8(qBlue(row[x])));
            appendU8(dib, quint8(qGreen(row[x])));
            appendU8(dib, quint8(qRed(row[x])));
            appendU8(dib, quint8(qAlpha(row[x])));
        }
    }
    dib.append(QByteArray(maskStride * side, '\0'));
    return dib;
}

} // namespace

QByteArray icoFile(const QList<QImage>& images) {
    QList<QByteArray> entries;
    for (const QImage& image : images) {
        // One bad image rejects the whole list before any output exists. The 256 limit matters
        // because the directory has a single byte for each dimension.
        if (image.isNull() || image.width() != image.height() || image.width() > 256) {
            return {};
        }
        entries.append(image.width() == 256 ? pngImage(image) : dibImage(image));
    }

    constexpr int kHeaderSize = 6;
    constexpr int kDirectoryEntrySize = 16;
    QByteArray ico;
    appendU16(ico, 0);                      // reserved
    appendU16(ico, 1);                      // type: icon
    appendU16(ico, quint16(images.size())); // image count
    // Image data starts right after the directory. With two images the first offset is 6 + 16 * 2
    // = 38; if that image is a 16-pixel DIB of 40 + 1024 + 64 = 1128 bytes, the second starts at
    // 1166.
    quint32 offset = quint32(kHeaderSize + kDirectoryEntrySize * images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        const int side = images[i].width();
        appendU8(ico, quint8(side == 256 ? 0 : side)); // width, 0 meaning 256
        appendU8(ico, quint8(side == 256 ? 0 : side)); // height
        appendU8(ico, 0);                              // palette size
        appendU8(ico, 0);                              // reserved
        appendU16(ico, 1);                             // colour planes
        appendU16(ico, 32);                            // bits per pixel
        appendU32(ico, quint32(entries[i].size()));
        appendU32(ico, offset);
        offset += quint32(entries[i].size());
    }
    // The data must follow in directory order without padding, or the offsets written above would
    // no longer match.
    for (const QByteArray& entry : entries) {
        ico.append(entry);
    }
    return ico;
}

} // namespace qel::brand
