/*
 * Draws a single line of text as large as the current width allows. fit() works out the font and
 * the text to draw, and painting, shownFont(), shownText() and the tool tip each ask it afresh, so
 * no stored result can go stale. The setters, resizes and font changes refresh the tool tip, while
 * the size hints keep to the full-size font.
 */
#include "widgets/fitted_label.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QtMath>

namespace qel {

FittedLabel::FittedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // The layout may give any width, since the text adapts to it; the height stays at the hint.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    updateToolTip();
}

void FittedLabel::setMinimumPixelSize(int pixelSize) {
    _minimumPixelSize = pixelSize;
    updateToolTip();
    update();
}

void FittedLabel::setFittedText(const QString& text) {
    if (text == this->text())
        return;
    setText(text);
    updateToolTip();
}

FittedLabel::Fit FittedLabel::fit() const {
    const QString whole = text();
    const QRect area = contentsRect();
    const qreal available = qMax(0, area.width() - 2 * margin());
    QFont font = this->font();
    if (QFontMetricsF(font).horizontalAdvance(whole) <= available)
        return {font, whole};
    // A font set in points reports a pixel size of -1; QFontInfo then supplies the resolved one.
    const int nominal = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    const int floor = qMin(_minimumPixelSize, nominal);
    // Advances grow about in proportion to the size: start from that guess and step down
    // until the text fits (hinting and rounding make the guess a pixel too large at times).
    const qreal wide = QFontMetricsF(font).horizontalAdvance(whole);
    // With a 24 px font, 200 px of text, a minimum of 12 and 150 px of room, the search starts at
    // 18. With 80 px of room the guess of 9 is raised to 12, and text still too wide there is cut.
    int size = qBound(floor, qFloor(nominal * available / wide), nominal - 1);
    for (; size >= floor; --size) {
        font.setPixelSize(size);
        if (QFontMetricsF(font).horizontalAdvance(whole) <= available)
            return {font, whole};
    }
    font.setPixelSize(floor);
    return {font, QFontMetrics(font).elidedText(whole, Qt::ElideRight, qFloor(available))};
}

QFont FittedLabel::shownFont() const {
    return fit().font;
}

QString FittedLabel::shownText() const {
    return fit().text;
}

QSize FittedLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    // Measured in the unshrunk font, so the height does not change as the text shrinks.
    const QFontMetricsF metrics(font());
    return {qCeil(metrics.horizontalAdvance(text())) + 2 * margin() + margins.left() + margins.right(),
            qCeil(metrics.height()) + 2 * margin() + margins.top() + margins.bottom()};
}

QSize FittedLabel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(QStringLiteral("…")) + 2 * margin() + margins.left() + margins.right(),
            sizeHint().height()};
}

void FittedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const Fit shown = fit();
    painter.setFont(shown.font);
    painter.setPen(palette().color(foregroundRole()));
    const Qt::Alignment aligned = QStyle::visualAlignment(layoutDirection(), alignment());
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    painter.drawText(area, static_cast<int>(aligned) | Qt::TextSingleLine, shown.text);
}

void FittedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    updateToolTip();
}

void FittedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        updateToolTip();
    }
}

void FittedLabel::updateToolTip() {
    const QString whole = text();
    // Text that is merely drawn smaller is still whole and gets no tip. A tip set from outside is
    // replaced here.
    const QString tip = fit().text == whole ? QString() : whole;
    if (toolTip() != tip)
        setToolTip(tip);
}

} // namespace qel
