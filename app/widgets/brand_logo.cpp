#include "widgets/brand_logo.h"

#include "theme/app_theme.h"

#include <QPainter>
#include <QSvgRenderer>

namespace qel {

namespace {

QSvgRenderer& logoRenderer() {
    static QSvgRenderer* renderer = [] {
        initResources(); // the logo is embedded with the icon font; it lives as long as the process
        return new QSvgRenderer(QStringLiteral(":/qel/brand/corvane-qel-logo.svg"));
    }();
    return *renderer;
}

} // namespace

BrandLogo::BrandLogo(int side, QWidget* parent) : QWidget(parent) {
    setFixedSize(side, side);
}

void BrandLogo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer& logo = logoRenderer();
    const QRectF box = QRectF(rect());
    if (layoutDirection() == Qt::LeftToRight) {
        logo.render(&painter, box);
        return;
    }
    // Right to left the gradient runs from the top right corner; the aircraft keeps
    // taking off to the right, as the icon font draws it.
    painter.save();
    painter.translate(box.width(), 0);
    painter.scale(-1, 1);
    logo.render(&painter, QStringLiteral("tile"), box);
    painter.restore();
    const qreal scale = box.width() / logo.viewBoxF().width();
    const QRectF glyph = logo.boundsOnElement(QStringLiteral("glyph"));
    logo.render(&painter, QStringLiteral("glyph"), QRectF(glyph.topLeft() * scale, glyph.size() * scale));
}

} // namespace qel
