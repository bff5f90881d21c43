#pragma once

// How the logo is drawn from its vector source, in either reading direction: right to left the
// gradient of the tile runs from the top right corner, while the aircraft keeps taking off to
// the right, as the icon font draws it. Shared by the in-app logo and the build's renderer
// (tools/brand), which draws the pictures the Windows build embeds in place of the SVG.

#include <QPainter>
#include <QRectF>
#include <QSvgRenderer>

namespace qel {

inline void paintBrandLogo(QSvgRenderer& logo, QPainter& painter, const QRectF& box, bool rightToLeft) {
    if (!rightToLeft) {
        logo.render(&painter, box);
        return;
    }
    painter.save();
    painter.translate(box.x() + box.width(), box.y());
    painter.scale(-1, 1);
    logo.render(&painter, QStringLiteral("tile"), QRectF(QPointF(0, 0), box.size()));
    painter.restore();
    const qreal scale = box.width() / logo.viewBoxF().width();
    const QRectF glyph = logo.boundsOnElement(QStringLiteral("glyph"));
    logo.render(&painter, QStringLiteral("glyph"),
                QRectF(box.topLeft() + glyph.topLeft() * scale, glyph.size() * scale));
}

} // namespace qel
