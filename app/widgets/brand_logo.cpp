#include "widgets/brand_logo.h"

#include "theme/app_theme.h"
#include "widgets/material_icon.h"

#include <QLinearGradient>
#include <QPainter>

namespace qel {

BrandLogo::BrandLogo(int side, QWidget* parent) : QWidget(parent) {
    setFixedSize(side, side);
}

void BrandLogo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    // The gradient runs from the top leading corner; mirrored with the layout.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QLinearGradient gradient(rtl ? box.topRight() : box.topLeft(),
                             rtl ? box.bottomLeft() : box.bottomRight());
    gradient.setColorAt(0, QColor::fromRgba(AppTheme::kPrimary));
    gradient.setColorAt(1, QColor::fromRgba(AppTheme::kSecondary));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    const qreal radius = box.width() * 0.28;
    painter.drawRoundedRect(box, radius, radius);
    paintMaterialIcon(painter, box, QStringLiteral("flight_takeoff"), qRound(box.width() * 0.58), Qt::white);
}

} // namespace qel
