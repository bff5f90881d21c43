/*
 * Marks frames with the property the style sheet looks for and gives Card its padded column.
 */
#include "widgets/card.h"

#include <QVBoxLayout>

namespace qel {

void makeCard(QFrame* frame) {
    frame->setProperty("card", true);
    // The border comes from the style sheet, so the frame draws none.
    frame->setFrameShape(QFrame::NoFrame);
    frame->setAttribute(Qt::WA_StyledBackground, true);
}

Card::Card(QWidget* parent, int padding) : QFrame(parent), _layout(new QVBoxLayout(this)) {
    makeCard(this);
    _layout->setContentsMargins(padding, padding, padding, padding);
    _layout->setSpacing(12);
}

} // namespace qel
