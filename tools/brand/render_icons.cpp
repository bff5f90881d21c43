// qel_brand_render: renders the logo's vector source into the raster icons the build needs.
//
//   qel_brand_render SOURCE.svg [--png SIZE OUTPUT.png]... [--png-rtl SIZE OUTPUT.png]...
//                    [--ico SIZE,SIZE,... OUTPUT.ico]...
//
// Every image is the whole SVG rendered anti-aliased into a transparent square of SIZE
// pixels; --png-rtl draws it as the in-app logo stands right to left (brand_logo_painting.h). Used at build time for the Windows icon resource and the window icon; a package
// build uses it for its hicolor icons, so every icon comes from the one source.

#include "ico_file.h"
#include "brand_logo_painting.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cstdio>
#include <optional>

namespace {

// Only prints. The exit code is chosen in main: 2 for bad arguments or sizes, 1 for a file that
// cannot be read or written.
void fail(const QString& message) {
    std::fprintf(stderr, "qel_brand_render: %s\n", qPrintable(message));
}

// The whole text must be one number from 1 to 1024, so "16px", "0" and "2048" give nullopt. An
// empty text does too, which makes main reject a list such as "16,,32".
std::optional<int> parseSize(const QString& text) {
    bool ok = false;
    const int size = text.toInt(&ok);
    if (!ok || size < 1 || size > 1024) {
        return std::nullopt;
    }
    return size;
}

QImage render(QSvgRenderer& renderer, int size, bool rightToLeft = false) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    qel::paintBrandLogo(renderer, painter, QRectF(0, 0, size, size), rightToLeft);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// QSaveFile collects the bytes in a temporary file and replaces `path` only in commit(). When an
// earlier step fails, commit() is not reached and an existing file keeps its old content.
bool write(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        fail(QStringLiteral("cannot write %1").arg(path));
        return false;
    }
    return true;
}

bool writePng(const QString& path, const QImage& image) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        fail(QStringLiteral("cannot write %1").arg(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    if (arguments.isEmpty()) {
        fail(QStringLiteral("usage: qel_brand_render SOURCE.svg [--png SIZE OUTPUT.png]... "
                            "[--png-rtl SIZE OUTPUT.png]... [--ico SIZE,SIZE,... OUTPUT.ico]..."));
        return 2;
    }
    const QString source = arguments.takeFirst();
    QSvgRenderer renderer(source);
    if (!renderer.isValid()) {
        fail(QStringLiteral("cannot read the SVG %1").arg(source));
        return 1;
    }

    while (!arguments.isEmpty()) {
        const QString option = arguments.takeFirst();
        const bool png = option == QLatin1String("--png") || option == QLatin1String("--png-rtl");
        if (arguments.size() < 2 || (!png && option != QLatin1String("--ico"))) {
            fail(QStringLiteral("unexpected argument %1").arg(option));
            return 2;
        }
        const QStringList sizeTexts = arguments.takeFirst().split(u',');
        const QString output = arguments.takeFirst();
        QList<QImage> images;
        for (const QString& text : sizeTexts) {
            const std::optional<int> size = parseSize(text);
            if (!size) {
                fail(QStringLiteral("not a size: %1").arg(text));
                return 2;
            }
            images.append(render(renderer, *size, option == QLatin1String("--png-rtl")));
        }
        if (png) {
            if (images.size() != 1) {
                fail(QStringLiteral("%1 takes one size").arg(option));
                return 2;
            }
            if (!writePng(output, images.first())) {
                return 1;
            }
        } else {
            const QByteArray ico = qel::brand::icoFile(images);
            if (ico.isEmpty()) {
                fail(QStringLiteral("an .ico holds square images of at most 256 pixels"));
                return 2;
            }
            if (!write(output, ico)) {
                return 1;
            }
        }
    }
    return 0;
}
