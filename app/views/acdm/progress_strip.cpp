/*
 * Paints a rounded bar from a stored fraction and colour. The setters save a value and request a
 * repaint only when it changes, and paintEvent() works out all geometry from the current size.
 */
#include "views/acdm/progress_strip.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace qel {

ProgressStrip::ProgressStrip(int height, const QColor& track, QWidget* parent)
    : QWidget(parent), _track(track) {
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ProgressStrip::setFraction(double fraction) {
    // NaN and infinities count as 0, because std::clamp would let NaN through to the painting
    // arithmetic.
    const double clamped = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    if (clamped == _fraction)
        return;
    _fraction = clamped;
    update();
}

void ProgressStrip::setColor(const QColor& color) {
    if (color == _color)
        return;
    _color = color;
    update();
}

QSize ProgressStrip::sizeHint() const {
    return {60, height()};
}

QSize ProgressStrip::minimumSizeHint() const {
    return {0, height()};
}

void ProgressStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = height() / 2.0;
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(track, _track);
    if (_fraction <= 0)
        return;
    const qreal fillWidth = width() * _fraction;
    // Right to left, the fill ends at the right edge: width 200 at fraction 0.25 gives a fill 50
    // wide starting at 150.
    const qreal left = layoutDirection() == Qt::RightToLeft ? width() - fillWidth : 0;
    // The fill is clipped to the track so a short fill keeps the track's rounded ends.
    painter.setClipPath(track);
    QPainterPath fill;
    fill.addRoundedRect(QRectF(left, 0, fillWidth, height()), radius, radius);
    painter.fillPath(fill, _color);
}

} // namespace qel
