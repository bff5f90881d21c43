// qel_make_logo_svg: writes the product logo as one SVG file, the vector source from which
// every raster icon is rendered. It was run once and its output committed
// (assets/brand/corvane-qel-logo.svg); run it again only to change the logo's geometry.
//
//   qel_make_logo_svg MaterialIcons-Regular.ttf corvane-qel-logo.svg
//
// The logo is a white "flight_takeoff" glyph of the Material Icons font (Apache License 2.0)
// on a rounded square with the brand gradient. The glyph is taken as an outline so that the
// SVG needs no font; it is sized and centred the way the in-app logo always drew it: a text
// 0.58 of the square high, centred on its advance width and line height.

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainterPath>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr qreal kSide = 512;          // the SVG's user units
constexpr qreal kCornerRadius = 0.28; // of the side
constexpr qreal kGlyphHeight = 0.58;  // pixel size of the icon font, of the side
constexpr const char* kGlyph = "flight_takeoff";
constexpr const char* kGradientFrom = "#0284C7"; // the theme's primary colour
constexpr const char* kGradientTo = "#2563EB";   // the theme's secondary colour

QString number(qreal value) {
    QString text = QString::number(value, 'f', 2);
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.'))) {
        text.chop(1);
    }
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

QString pathData(const QPainterPath& path) {
    QString data;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        const QString point = number(element.x) + u' ' + number(element.y);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            data += (data.isEmpty() ? QString() : QStringLiteral("Z")) + u'M' + point;
            break;
        case QPainterPath::LineToElement:
            data += u'L' + point;
            break;
        case QPainterPath::CurveToElement:
            data += u'C' + point;
            break;
        case QPainterPath::CurveToDataElement:
            data += u' ' + point;
            break;
        }
    }
    return data + u'Z';
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: qel_make_logo_svg ICON-FONT.ttf OUTPUT.svg\n");
        return 2;
    }
    const int fontId = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[1]));
    const QStringList families = QFontDatabase::applicationFontFamilies(fontId);
    if (families.isEmpty()) {
        std::fprintf(stderr, "cannot load the icon font %s\n", argv[1]);
        return 1;
    }
    QFont font(families.first());
    font.setPixelSize(qRound(kSide * kGlyphHeight));
    font.setStyleStrategy(QFont::NoFontMerging);

    const QString glyphName = QString::fromLatin1(kGlyph);
    QPainterPath glyph;
    glyph.addText(0, 0, font, glyphName);
    if (glyph.isEmpty() || glyph.boundingRect().width() > kSide) {
        std::fprintf(stderr, "the font has no ligature for %s\n", kGlyph);
        return 1;
    }
    const QFontMetricsF metrics(font);
    const QPointF origin(kSide / 2 - metrics.horizontalAdvance(glyphName) / 2,
                         kSide / 2 - metrics.height() / 2 + metrics.ascent());
    glyph.translate(origin);

    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    QTextStream out(&file);
    const QString side = number(kSide);
    const QString radius = number(kSide * kCornerRadius);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!-- Corvane QEL logo: the vector source of every application icon.\n"
        << "     Made by tools/brand/make_logo_svg.cpp from the \"" << kGlyph << "\" glyph of the\n"
        << "     Material Icons font (Apache License 2.0); see docs/branding.md. -->\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" baseProfile=\"tiny\" width=\"" << side
        << "\" height=\"" << side << "\" viewBox=\"0 0 " << side << ' ' << side << "\">\n"
        << "  <defs>\n"
        << "    <linearGradient id=\"brand-gradient\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" "
           "x2=\""
        << side << "\" y2=\"" << side << "\">\n"
        << "      <stop offset=\"0\" stop-color=\"" << kGradientFrom << "\"/>\n"
        << "      <stop offset=\"1\" stop-color=\"" << kGradientTo << "\"/>\n"
        << "    </linearGradient>\n"
        << "  </defs>\n"
        << "  <rect id=\"tile\" width=\"" << side << "\" height=\"" << side << "\" rx=\"" << radius
        << "\" ry=\"" << radius << "\" fill=\"url(#brand-gradient)\"/>\n"
        << "  <path id=\"glyph\" fill=\"#FFFFFF\" fill-rule=\"nonzero\" d=\"" << pathData(glyph) << "\"/>\n"
        << "</svg>\n";
    return out.status() == QTextStream::Ok && file.flush() ? 0 : 1;
}
