#include "widgets/layout_settle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace qel {

namespace {

// A step rarely queues more than two more (sidebar shown, page resized, header rewrapped).
constexpr int kSettleRounds = 4;

} // namespace

void settlePendingLayouts() {
    for (int round = 0; round < kSettleRounds; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void showLaidOut(QWidget* widget, const QSize& size) {
    widget->resize(size);
    widget->show();
    settlePendingLayouts();
}

} // namespace qel
