#include "app_icon.h"

#include <QDirIterator>

namespace halvern {

QIcon applicationIcon() {
    QIcon icon;
    QDirIterator images(QStringLiteral(":/halvern/icons"), {QStringLiteral("*.png")}, QDir::Files);
    while (images.hasNext()) {
        icon.addFile(images.next());
    }
    return icon;
}

} // namespace halvern
