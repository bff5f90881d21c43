#include "app_icon.h"

#include <QDirIterator>
#include <QRegularExpression>

namespace halvern {

QIcon applicationIcon() {
    // Each file is named after its side ("halvern-48.png"): given with its size, the icon reads
    // a picture only when that size is drawn, rather than every one of them at start-up.
    static const QRegularExpression side(QStringLiteral("-(\\d+)\\.png$"));
    QIcon icon;
    QDirIterator images(QStringLiteral(":/halvern/icons"), {QStringLiteral("*.png")}, QDir::Files);
    while (images.hasNext()) {
        const QString path = images.next();
        const QRegularExpressionMatch match = side.match(path);
        const int pixels = match.hasMatch() ? match.captured(1).toInt() : 0;
        icon.addFile(path, pixels > 0 ? QSize(pixels, pixels) : QSize());
    }
    return icon;
}

} // namespace halvern
