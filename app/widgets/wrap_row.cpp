#include "widgets/wrap_row.h"

#include <QBoxLayout>
#include <QEvent>

namespace qel {

WrapRow::WrapRow(QWidget* start, QWidget* end, int spacing, QWidget* parent, EndPlacement placement)
    : QWidget(parent), _start(start), _end(end) {
    _layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(spacing);
    const bool trailing = placement == EndPlacement::Trailing;
    _layout->addWidget(_start, trailing ? 1 : 0);
    _layout->addWidget(_end, 0, Qt::AlignVCenter);
    // The stretch takes the rest of the line; it has no height once the parts are stacked.
    if (!trailing)
        _layout->addStretch(1);
}

bool WrapRow::isWrapped() const {
    return _layout->direction() == QBoxLayout::TopToBottom;
}

QSize WrapRow::minimumSizeHint() const {
    const QSize layoutMinimum = QWidget::minimumSizeHint();
    auto minimumWidth = [](const QWidget* part) {
        return qMax(part->minimumSizeHint().width(), part->minimumWidth());
    };
    return {qMax(minimumWidth(_start), minimumWidth(_end)), layoutMinimum.height()};
}

bool WrapRow::event(QEvent* event) {
    const bool result = QWidget::event(event);
    // Layout requests follow changes of the parts' sizes (new texts, a new language, the
    // style sheet applied at first show).
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        updateWrap();
    return result;
}

void WrapRow::updateWrap() {
    const int needed = _start->sizeHint().width() + _layout->spacing() + _end->sizeHint().width();
    const bool wrap = _end->isVisibleTo(this) && width() < needed;
    const auto direction = wrap ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (_layout->direction() == direction)
        return;
    _layout->setDirection(direction);
    _layout->setAlignment(_end, wrap ? (Qt::AlignLeading | Qt::AlignTop) : Qt::AlignVCenter);
}

} // namespace qel
