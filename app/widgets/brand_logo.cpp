#include "widgets/brand_logo.h"

#include "theme/app_theme.h"

#include <QPainter>

#if QEL_HAVE_SVG
#include "widgets/brand_logo_painting.h"

#include <QSvgRenderer>
#else
#include <QHash>
#include <QImage>
#endif

namespace qel {

namespace {

#if QEL_HAVE_SVG

QSvgRenderer& logoRenderer() {
    static QSvgRenderer* renderer = [] {
        initResources(); // the logo is embedded with the icon font; it lives as long as the process
        return new QSvgRenderer(QStringLiteral(":/qel/brand/corvane-qel-logo.svg"));
    }();
    return *renderer;
}

#else

// Without Qt SVG the logo comes as two large pictures rendered from the SVG at build time, one
// for each reading direction; each size drawn is scaled down from them once, averaging.
const QImage& logoPicture(bool rightToLeft, int pixels) {
    static QHash<int, QImage> scaled;
    const int key = pixels * 2 + (rightToLeft ? 1 : 0);
    auto found = scaled.constFind(key);
    if (found != scaled.constEnd())
        return *found;
    initResources();
    const QImage source(rightToLeft ? QStringLiteral(":/qel/brand/logo-rtl.png")
                                    : QStringLiteral(":/qel/brand/logo-ltr.png"));
    return *scaled.insert(key, source.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

#endif

} // namespace

BrandLogo::BrandLogo(int side, QWidget* parent) : QWidget(parent) {
    setFixedSize(side, side);
}

void BrandLogo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
#if QEL_HAVE_SVG
    paintBrandLogo(logoRenderer(), painter, QRectF(rect()), rightToLeft);
#else
    const qreal ratio = devicePixelRatioF();
    QImage picture = logoPicture(rightToLeft, qRound(width() * ratio));
    picture.setDevicePixelRatio(ratio);
    painter.drawImage(QPointF(0, 0), picture);
#endif
}

} // namespace qel
