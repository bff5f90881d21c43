#include "widgets/material_icon.h"

#include "theme/app_theme.h"

#include <QIconEngine>
#include <QPainter>

#include <utility>

namespace qel {

namespace {

class MaterialIconEngine : public QIconEngine {
public:
    MaterialIconEngine(QString name, QColor color) : _name(std::move(name)), _color(std::move(color)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const QColor color = mode == QIcon::Disabled ? QColor::fromRgba(AppTheme::kMutedText) : _color;
        paintMaterialIcon(*painter, rect, _name, qMin(rect.width(), rect.height()), color);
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
            QPainter painter(&pixmap);
            paint(&painter, QRect(QPoint(0, 0), size * scale), mode, state);
        }
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    QIconEngine* clone() const override { return new MaterialIconEngine(_name, _color); }
    QString key() const override { return QStringLiteral("qel.material"); }

private:
    QString _name;
    QColor _color;
};

} // namespace

void paintMaterialIcon(QPainter& painter, const QRectF& rect, const QString& name, int pixelSize,
                       const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(AppTheme::iconFont(qMax(1, pixelSize)));
    painter.setPen(color);
    // Ligatures are shaped left to right whatever the surrounding layout direction.
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.drawText(rect, Qt::AlignCenter, name);
    painter.restore();
}

QIcon materialIcon(const QString& name, const QColor& color) {
    return QIcon(new MaterialIconEngine(name, color.isValid() ? color : QColor::fromRgba(AppTheme::kText)));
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
    setFixedSize(pixelSize, pixelSize);
}

} // namespace qel
