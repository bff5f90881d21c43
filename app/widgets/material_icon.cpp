/*
 * Draws icons by giving a ligature name to the icon font as text. paintMaterialIcon() does the
 * drawing for both the QIcon engine and materialPixmap(), while IconLabel lets QLabel draw the
 * name as its own text. Where a pixel ratio applies, the glyph is painted in device pixels and the
 * ratio is set on the pixmap afterwards.
 */
#include "widgets/material_icon.h"

#include "theme/app_theme.h"

#include <QFontMetricsF>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

#include <utility>

namespace qel {

namespace {

class MaterialIconEngine : public QIconEngine {
public:
    MaterialIconEngine(QString name, QColor color, IconStyle style)
        : _name(std::move(name)), _color(std::move(color)), _style(style) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // Only Disabled changes the colour; the other modes use the stored one, and the on/off
        // state has no effect.
        const QColor color = mode == QIcon::Disabled ? QColor::fromRgba(AppTheme::kMutedText) : _color;
        // The shorter side sets the glyph size so that it fits: a 24 by 16 rect gives a 16-pixel
        // glyph, centred.
        paintMaterialIcon(*painter, rect, _name, qMin(rect.width(), rect.height()), color, _style);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        QPixmap pixmap(size * scale);
        pixmap.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap's ratio is changed.
            QPainter painter(&pixmap);
            paint(&painter, QRect(QPoint(0, 0), size * scale), mode, state);
        }
        // Setting the ratio before painting would scale the drawing a second time. A 20 by 20
        // request at scale 2 is painted as 40 by 40 and then measures 20 by 20 logical pixels.
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    QIconEngine* clone() const override { return new MaterialIconEngine(_name, _color, _style); }
    QString key() const override { return QStringLiteral("qel.material"); }

private:
    QString _name;
    QColor _color;
    IconStyle _style;
};

} // namespace

void paintMaterialIcon(QPainter& painter, const QRectF& rect, const QString& name, int pixelSize,
                       const QColor& color, IconStyle style) {
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    // An empty rect gives a size of 0, but a font's pixel size must be positive.
    const QFont font = AppTheme::iconFont(qMax(1, pixelSize));
    painter.setFont(font);
    painter.setPen(color);
    // Ligatures are shaped left to right whatever the surrounding layout direction.
    painter.setLayoutDirection(Qt::LeftToRight);
    if (style == IconStyle::Filled) {
        painter.drawText(rect, Qt::AlignCenter, name);
    } else {
        // The contour of the shaped glyph (addText shapes the ligature like drawText does),
        // centred the way drawText centres it.
        QPainterPath glyph;
        glyph.addText(0, 0, font, name);
        const QFontMetricsF metrics(font);
        const qreal width = metrics.horizontalAdvance(name);
        // addText() puts the baseline at y = 0, so the ascent is added to the top of the centred
        // line. With a centre at 12, a height of 24 and an ascent of 22, the baseline lands at 12
        // - 12 + 22 = 22.
        const QPointF origin(rect.center().x() - width / 2,
                             rect.center().y() - metrics.height() / 2 + metrics.ascent());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        // The stroke grows with the glyph but stays at least 1 wide: 24 pixels give 1.5, while 16
        // or fewer give 1.
        painter.setPen(QPen(color, qMax(1.0, pixelSize / 16.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(glyph.translated(origin));
    }
    painter.restore();
}

QIcon materialIcon(const QString& name, const QColor& color, IconStyle style) {
    // QIcon takes ownership of the engine. An invalid colour falls back to the theme's text
    // colour.
    return QIcon(
        new MaterialIconEngine(name, color.isValid() ? color : QColor::fromRgba(AppTheme::kText), style));
}

QPixmap materialPixmap(const QString& name, int pixelSize, const QColor& color, qreal devicePixelRatio) {
    const int side = qMax(1, qRound(pixelSize * devicePixelRatio));
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        paintMaterialIcon(painter, QRectF(0, 0, side, side), name, side, color);
    }
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

IconLabel::IconLabel(const QString& name, int pixelSize, const QColor& color, QWidget* parent)
    : QLabel(name, parent) {
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::PlainText);
    setPixelSize(pixelSize);
    setColor(color.isValid() ? color : QColor::fromRgba(AppTheme::kText));
}

void IconLabel::setIconName(const QString& name) {
    setText(name);
}

void IconLabel::setColor(const QColor& color) {
    _color = color;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void IconLabel::setPixelSize(int pixelSize) {
    setFont(AppTheme::iconFont(pixelSize));
    // Font and box change together, so the label stays a square with sides equal to the font's
    // pixel size.
    setFixedSize(pixelSize, pixelSize);
}

} // namespace qel
