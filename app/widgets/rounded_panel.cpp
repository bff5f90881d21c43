/*
 * Paints a rounded rectangle from the colours and radius the panel holds; setColors() stores new
 * colours and schedules a repaint only when one of them differs.
 */
#include "widgets/rounded_panel.h"

#include <QPainter>

namespace qel {

RoundedPanel::RoundedPanel(const QColor& fill, const QColor& border, qreal radius, QWidget* parent)
    : QWidget(parent), _fill(fill), _border(border), _radius(radius) {}

void RoundedPanel::setColors(const QColor& fill, const QColor& border) {
    if (fill == _fill && border == _border)
        return;
    _fill = fill;
    _border = border;
    update();
}

void RoundedPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool bordered = _border.isValid() && _border.alpha() > 0;
    painter.setPen(bordered ? QPen(_border, 1) : Qt::NoPen);
    painter.setBrush(_fill.isValid() ? _fill : QColor(Qt::transparent));
    // The 1px pen is centred on the outline, so the half-pixel inset keeps the whole stroke
    // inside: a panel 100 px wide has its outline from 0.5 to 99.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), _radius, _radius);
}

} // namespace qel
