#include "app_icon.h"

#include <QDirIterator>
#include <QRegularExpression>

namespace halvern {

QIcon applicationIcon() {
    // Made once: the application and the window both take it at start-up.
    static const QIcon icon = [] {
        // Each file is named after its side ("halvern-48.png"): given with its size, the icon
        // reads a picture only when that size is drawn.
        static const QRegularExpression side(QStringLiteral("-(\\d+)\\.png$"));
        QIcon made;
        QDirIterator images(QStringLiteral(":/halvern/icons"), {QStringLiteral("*.png")}, QDir::Files);
        while (images.hasNext()) {
            const QString path = images.next();
            const QRegularExpressionMatch match = side.match(path);
            const int pixels = match.hasMatch() ? match.captured(1).toInt() : 0;
            made.addFile(path, pixels > 0 ? QSize(pixels, pixels) : QSize());
        }
        return made;
    }();
    return icon;
}

} // namespace halvern
