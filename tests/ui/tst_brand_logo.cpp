// The in-app logo, drawn from the same SVG as the application icon: white aircraft and
// runway on the brand gradient; right to left the gradient mirrors, the aircraft does not.

#include "theme/app_theme.h"
#include "widgets/brand_logo.h"

#include <QImage>
#include <QTest>

namespace {

constexpr int kSide = 128;

QImage render(Qt::LayoutDirection direction) {
    qel::BrandLogo logo(kSide);
    logo.setLayoutDirection(direction);
    return logo.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

QRgb at(const QImage& image, qreal x, qreal y) {
    return image.pixel(int(x * kSide), int(y * kSide));
}

bool isWhite(QRgb pixel) {
    return qRed(pixel) > 235 && qGreen(pixel) > 235 && qBlue(pixel) > 235;
}

// Distance of a pixel from one of the gradient's end colours.
int distance(QRgb pixel, QRgb colour) {
    return qAbs(qRed(pixel) - qRed(colour)) + qAbs(qGreen(pixel) - qGreen(colour)) +
           qAbs(qBlue(pixel) - qBlue(colour));
}

} // namespace

class TestBrandLogo : public QObject {
    Q_OBJECT

private slots:
    void drawsTheLogo_data() {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("left to right") << Qt::LeftToRight;
        QTest::newRow("right to left") << Qt::RightToLeft;
    }

    void drawsTheLogo() {
        QFETCH(Qt::LayoutDirection, direction);
        const QImage image = render(direction);
        QCOMPARE(image.size(), QSize(kSide, kSide));
        // The aircraft's nose points right and the runway lies under it, in both directions.
        QVERIFY(isWhite(at(image, 0.71, 0.45)));
        QVERIFY(!isWhite(at(image, 0.29, 0.40)));
        QVERIFY(isWhite(at(image, 0.5, 0.69)));
        // The gradient starts at the top leading corner.
        const QRgb leading = at(image, direction == Qt::LeftToRight ? 0.12 : 0.88, 0.12);
        const QRgb trailing = at(image, direction == Qt::LeftToRight ? 0.88 : 0.12, 0.88);
        QVERIFY(distance(leading, qel::AppTheme::kPrimary) < distance(leading, qel::AppTheme::kSecondary));
        QVERIFY(distance(trailing, qel::AppTheme::kSecondary) < distance(trailing, qel::AppTheme::kPrimary));
    }
};

QTEST_MAIN(TestBrandLogo)
#include "tst_brand_logo.moc"
