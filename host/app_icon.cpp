#include "app_icon.h"

#include "first_frame.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <array>

namespace halvern {

namespace {

// The sides the build renders the logo at (cmake/BrandIcons.cmake), one picture each.
constexpr std::array kSides{HALVERN_ICON_SIZES};

QString pictureOf(int side) {
    return QStringLiteral(":/halvern/icons/halvern-%1.png").arg(side);
}

// The logo at the build's sizes, each picture read only when that size is asked for. A
// QIcon given the files reads every one of them as they are added (to learn its size and
// format), although a start-up draws none of them: the icon is only handed to the window,
// and the platform asks for the sizes it shows, when it shows them.
class LogoIconEngine : public QIconEngine {
public:
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = sideFor(size);
        return QSize(side, side).scaled(size, Qt::KeepAspectRatio);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        if (size.isEmpty())
            return {};
        const int side = sideFor(size);
        QPixmap& picture = _pictures[indexOf(side)];
        if (picture.isNull())
            picture.load(pictureOf(side));
        QPixmap result = picture;
        const QSize wanted = actualSize(size, mode, QIcon::Off);
        if (result.size() != wanted)
            result = result.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (mode != QIcon::Normal) {
            // As QIcon draws a picture it was given in a state it has no picture for.
            if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
                QStyleOption option;
                option.palette = QApplication::palette();
                result = application->style()->generatedIconPixmap(mode, result, &option);
            }
        }
        return result;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        picture.setDevicePixelRatio(ratio);
        QRect target(QPoint(0, 0), picture.size() / ratio);
        target.moveCenter(rect.center());
        painter->drawPixmap(target, picture);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (int side : kSides)
            sizes.append(QSize(side, side));
        return sizes;
    }

    QIconEngine* clone() const override { return new LogoIconEngine(*this); }
    QString key() const override { return QStringLiteral("halvern.logo"); }
    bool isNull() override { return false; }

private:
    // The smallest picture at least as large as asked for, else the largest.
    static int sideFor(const QSize& size) {
        const int wanted = qMax(size.width(), size.height());
        for (int side : kSides) {
            if (side >= wanted)
                return side;
        }
        return kSides.back();
    }

    static std::size_t indexOf(int side) {
        for (std::size_t i = 0; i < kSides.size(); ++i) {
            if (kSides[i] == side)
                return i;
        }
        return 0;
    }

    std::array<QPixmap, kSides.size()> _pictures;
};

} // namespace

QIcon applicationIcon() {
    // Made once: the application and the window both take it at start-up.
    static const QIcon icon(new LogoIconEngine);
    return icon;
}

void setApplicationIconAfterFirstFrame(QWidget& window) {
    onFirstFrame(window, [] { QApplication::setWindowIcon(applicationIcon()); });
}

} // namespace halvern
