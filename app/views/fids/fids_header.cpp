/*
 * Lays out three widgets by hand, without a QLayout, on one, two or three lines depending on the
 * width. linesFor() makes that choice for both heightForWidth() and place(), so the height
 * reported to the surrounding layout and the positions given to the parts agree. A resize only
 * places the parts again; a changed hint, brand width or direction also calls updateGeometry(),
 * because the height needed may have changed.
 */
#include "views/fids/fids_header.h"

#include <QEvent>
#include <QStyle>

namespace qel {

FidsHeader::FidsHeader(QWidget* brand, QWidget* controls, QWidget* clock, QWidget* parent)
    : QWidget(parent), _brand(brand), _controls(controls), _clock(clock) {
    for (QWidget* part : {_brand, _controls, _clock})
        part->setParent(this);
    // Fixed vertically: the height follows from the arrangement and is not stretched by spare
    // room.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void FidsHeader::setBrandWidth(int width) {
    if (width == _brandWidth)
        return;
    _brandWidth = width;
    updateGeometry();
    place();
}

// With a brand width of 400, controls of 200 and a clock of 150, the end group takes 366: one line
// from 782 pixels, two from 366 to 781, three below that. The brand's width plays no part in
// choosing between two and three.
int FidsHeader::linesFor(int width) const {
    const int end = _controls->sizeHint().width() + kSpacing + _clock->sizeHint().width();
    if (width >= _brandWidth + kSpacing + end)
        return 1;
    return width >= end ? 2 : 3;
}

QSize FidsHeader::sizeHint() const {
    // The same sum that linesFor() tests for one line, so at its preferred width the header is a
    // single row.
    const int width =
        _brandWidth + kSpacing + _controls->sizeHint().width() + kSpacing + _clock->sizeHint().width();
    return {width, heightForWidth(width)};
}

QSize FidsHeader::minimumSizeHint() const {
    // The three-line arrangement: each part on its own.
    const int width = qMax(_brand->minimumSizeHint().width(),
                           qMax(_controls->sizeHint().width(), _clock->minimumSizeHint().width()));
    return {width, heightForWidth(width)};
}

int FidsHeader::heightForWidth(int width) const {
    const int brand = _brand->sizeHint().height();
    const int controls = _controls->sizeHint().height();
    const int clock = _clock->sizeHint().height();
    switch (linesFor(width)) {
    case 1:
        return qMax(brand, qMax(controls, clock));
    case 2:
        return brand + kSpacing + qMax(controls, clock);
    default:
        return brand + kSpacing + controls + kSpacing + clock;
    }
}

bool FidsHeader::event(QEvent* event) {
    // A part's size hint changed (a new clock caption, a longer airport code), or the reading
    // direction did.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::LayoutDirectionChange) {
        // Without a QLayout here, a child's updateGeometry() arrives as a LayoutRequest. If the
        // header's own size then stays the same, no resize event follows, so the parts must be
        // placed here too.
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void FidsHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void FidsHeader::place() {
    const int w = width();
    const QSize controls = _controls->sizeHint();
    // The limit matters only on three lines; in the other cases the width already holds the whole
    // clock.
    const QSize clock(qMin(_clock->sizeHint().width(), w), _clock->sizeHint().height());
    const int brandHeight = _brand->sizeHint().height();
    // Rectangles as read left to right; mirrored for a right-to-left board.
    QRect brandRect;
    QRect controlsRect;
    QRect clockRect;
    switch (linesFor(w)) {
    case 1: {
        const int height = heightForWidth(w);
        clockRect = QRect(w - clock.width(), (height - clock.height()) / 2, clock.width(), clock.height());
        controlsRect = QRect(clockRect.left() - kSpacing - controls.width(), (height - controls.height()) / 2,
                             controls.width(), controls.height());
        // The brand gets all the room left over, which can be more than _brandWidth.
        brandRect =
            QRect(0, (height - brandHeight) / 2, qMax(0, controlsRect.left() - kSpacing), brandHeight);
        break;
    }
    case 2: {
        brandRect = QRect(0, 0, w, brandHeight);
        const int top = brandHeight + kSpacing;
        const int line = qMax(controls.height(), clock.height());
        controlsRect = QRect(0, top + (line - controls.height()) / 2, controls.width(), controls.height());
        clockRect =
            QRect(w - clock.width(), top + (line - clock.height()) / 2, clock.width(), clock.height());
        break;
    }
    default:
        brandRect = QRect(0, 0, w, brandHeight);
        controlsRect = QRect(0, brandHeight + kSpacing, qMin(controls.width(), w), controls.height());
        // QRect::bottom() is the last row inside the rectangle, hence the + 1 before the spacing.
        clockRect = QRect(0, controlsRect.bottom() + 1 + kSpacing, clock.width(), clock.height());
        break;
    }
    const Qt::LayoutDirection direction = layoutDirection();
    _brand->setGeometry(QStyle::visualRect(direction, rect(), brandRect));
    _controls->setGeometry(QStyle::visualRect(direction, rect(), controlsRect));
    _clock->setGeometry(QStyle::visualRect(direction, rect(), clockRect));
}

} // namespace qel
