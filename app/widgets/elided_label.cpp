/*
 * Draws one line of text cut to the current width and keeps the tool tip in step with it.
 * displayedText() works out the cut from the width and font, and both paintEvent and
 * updateToolTip() rely on it, so a change of text, width or font has to run updateToolTip() again.
 */
#include "widgets/elided_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QtMath>

namespace qel {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QWidget(parent), _text(text) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    updateToolTip();
}

void ElidedLabel::setText(const QString& text) {
    if (text == _text)
        return;
    _text = text;
    updateGeometry();
    updateToolTip();
    update();
}

QString ElidedLabel::displayedText() const {
    return fontMetrics().elidedText(_text, Qt::ElideRight, qMax(0, width()));
}

void ElidedLabel::setAlignment(Qt::Alignment alignment) {
    _alignment = alignment;
    update();
}

QSize ElidedLabel::sizeHint() const {
    // Rounded up: a width rounded down cuts a text given exactly its hint.
    return {qCeil(QFontMetricsF(font()).horizontalAdvance(_text)), fontMetrics().height()};
}

// Lets a layout shrink the label down to a lone ellipsis instead of holding it at its full text
// width.
QSize ElidedLabel::minimumSizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    return {metrics.horizontalAdvance(QStringLiteral("…")), metrics.height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    // Swaps left and right in a right-to-left layout, unless the alignment is absolute.
    const Qt::Alignment aligned = QStyle::visualAlignment(layoutDirection(), _alignment);
    painter.drawText(rect(), static_cast<int>(aligned), displayedText());
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateToolTip();
}

void ElidedLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        updateToolTip();
    }
}

void ElidedLabel::updateToolTip() {
    // An empty tool tip shows nothing, which suits a text that fits whole.
    setToolTip(displayedText() == _text ? QString() : _text);
}

} // namespace qel
