/*
 * A repeating timer, started on show and stopped on hide, advances _angle and asks for a repaint;
 * paintEvent draws the arc from that angle, so a hidden spinner does no work.
 */
#include "widgets/circular_spinner.h"

#include <QPainter>
#include <QTimer>

namespace qel {

CircularSpinner::CircularSpinner(int diameter, QColor color, QWidget* parent)
    : QWidget(parent), _diameter(diameter), _color(color), _timer(new QTimer(this)) {
    setFixedSize(diameter, diameter);
    _timer->setInterval(16);
    connect(_timer, &QTimer::timeout, this, [this] {
        _angle = (_angle + 8) % 360;
        update();
    });
}

QSize CircularSpinner::sizeHint() const {
    return {_diameter, _diameter};
}

void CircularSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen straddles its path, so the arc is inset by half the stroke to stay inside the
    // widget: a diameter of 36 gives 4 and 2.
    const qreal stroke = qMax(2.0, _diameter / 9.0);
    QPen pen(_color, stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const QRectF arc = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    // Qt angles are in 1/16 degree, counter-clockwise: a 270-degree arc turning clockwise.
    painter.drawArc(arc, -_angle * 16, 270 * 16);
}

void CircularSpinner::showEvent(QShowEvent*) {
    _timer->start();
}

void CircularSpinner::hideEvent(QHideEvent*) {
    _timer->stop();
}

} // namespace qel
