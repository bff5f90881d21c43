#include "main.h"

#include <QWidget>

namespace qel {

QWidget* createApplicationRoot(const QStringList& /*arguments*/, QWidget* parent) {
    return new QWidget(parent);
}

} // namespace qel
