/*
 * Sets a label's horizontal alignment from its layout direction, at once and again through an
 * event filter whenever that direction changes, and keeps its vertical alignment.
 */
#include "widgets/reading_direction.h"

#include <QEvent>
#include <QLabel>

namespace qel {

namespace {

void applyReadingDirection(QLabel* label) {
    const Qt::Alignment alignment = label->alignment();
    if (alignment & Qt::AlignHCenter)
        return;
    const Qt::Alignment start = label->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    // AlignAbsolute stops Qt from mirroring the flag itself; without it, AlignRight in a
    // right-to-left layout would come out on the left.
    label->setAlignment((alignment & Qt::AlignVertical_Mask) | start | Qt::AlignAbsolute);
}

// Child of the label it watches, so it goes with it.
class ReadingDirectionFilter : public QObject {
public:
    explicit ReadingDirectionFilter(QLabel* label) : QObject(label), _label(label) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == _label && event->type() == QEvent::LayoutDirectionChange)
            applyReadingDirection(_label);
        return false;
    }

private:
    QLabel* _label;
};

} // namespace

void alignToReadingDirection(QLabel* label) {
    static const char* const kInstalled = "qelReadingDirection";
    // The property marks a label that already has its filter, so a repeated call realigns it
    // without stacking a second one.
    if (!label->property(kInstalled).toBool()) {
        label->installEventFilter(new ReadingDirectionFilter(label));
        label->setProperty(kInstalled, true);
    }
    applyReadingDirection(label);
}

} // namespace qel
