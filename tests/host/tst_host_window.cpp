// The host's window: title, place and size, the content it is given, and the window icon
// rendered at build time from the logo's vector source.

#include "app_icon.h"
#include "first_frame.h"
#include "main_window.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

namespace {

QImage iconImage(int side) {
    return halvern::applicationIcon()
        .pixmap(QSize(side, side))
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

// Content that counts how often it was painted.
class PaintCounter : public QLabel {
public:
    PaintCounter() : QLabel(QStringLiteral("root")) {}
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        QLabel::paintEvent(event);
    }
};

QRgb pixelAt(const QImage& image, qreal x, qreal y) {
    return image.pixel(int(x * image.width()), int(y * image.height()));
}

} // namespace

class TestHostWindow : public QObject {
    Q_OBJECT

private slots:
    void windowTitleAndPlace() {
        halvern::MainWindow window;
        QCOMPARE(window.windowTitle(), QStringLiteral("halvern"));
        QCOMPARE(window.geometry(), QRect(10, 10, 1280, 720));
    }

    // Where the window was closed, it opens again; a place that lies off every screen now is
    // brought back onto one.
    void windowOpensWhereItWasClosed_data() {
        QTest::addColumn<QRect>("closedAt");
        QTest::addColumn<bool>("kept");
        QTest::newRow("on the screen") << QRect(120, 80, 1000, 640) << true;
        QTest::newRow("off every screen") << QRect(30000, 20000, 1000, 640) << false;
    }

    void windowOpensWhereItWasClosed() {
        QFETCH(QRect, closedAt);
        QFETCH(bool, kept);
        QTemporaryDir folder;
        QSettings settings(folder.filePath(QStringLiteral("placement.ini")), QSettings::IniFormat);
        {
            halvern::MainWindow window;
            window.rememberPlacementIn(settings);
            QCOMPARE(window.geometry(), QRect(10, 10, 1280, 720)); // nothing saved yet
            window.setGeometry(closedAt);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.close();
        }
        halvern::MainWindow window;
        window.rememberPlacementIn(settings);
        if (kept) {
            QCOMPARE(window.geometry(), closedAt);
        } else {
            QCOMPARE(window.size(), closedAt.size());
            QVERIFY(window.screen()->availableGeometry().intersects(window.geometry()));
        }
    }

    // The window takes the logo (through the application) once its first frame is drawn.
    void windowTakesTheLogoAfterItsFirstFrame() {
        QApplication::setWindowIcon(QIcon());
        halvern::MainWindow window;
        window.setContent(new QLabel(QStringLiteral("root")));
        halvern::setApplicationIconAfterFirstFrame(window);
        QCoreApplication::processEvents();
        QVERIFY(window.windowIcon().isNull());

        window.show();
        QTRY_VERIFY(!window.windowIcon().isNull());
        QCOMPARE(window.windowIcon().availableSizes().size(),
                 halvern::applicationIcon().availableSizes().size());
        QVERIFY(!QApplication::windowIcon().isNull());
    }

    void contentFillsTheWindow() {
        halvern::MainWindow window;
        auto* content = new QLabel(QStringLiteral("root"));
        window.setContent(content);
        QCOMPARE(content->parentWidget(), &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(content->geometry(), window.rect());
    }

    // The start check's hook (QEL_EXIT_AFTER_FIRST_FRAME): called once, after the window is
    // on screen and its content painted; never before it is shown, never again.
    void firstFrameIsReportedOnceAfterItIsDrawn() {
        halvern::MainWindow window;
        auto* content = new PaintCounter;
        window.setContent(content);
        int calls = 0;
        int paintsAtCall = 0;
        bool exposedAtCall = false;
        halvern::onFirstFrame(window, [&] {
            ++calls;
            paintsAtCall = content->paints;
            exposedAtCall = window.windowHandle()->isExposed();
        });
        QCoreApplication::processEvents();
        QCOMPARE(calls, 0);

        window.show();
        QTRY_COMPARE(calls, 1);
        QVERIFY(paintsAtCall > 0);
        QVERIFY(exposedAtCall);

        window.hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        QCOMPARE(calls, 1);
    }

    void iconHasEveryWindowsSize() {
        QList<QSize> sizes = halvern::applicationIcon().availableSizes();
        std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
        const QList<QSize> expected = {{16, 16}, {20, 20}, {24, 24}, {32, 32},   {40, 40},
                                       {48, 48}, {64, 64}, {96, 96}, {128, 128}, {256, 256}};
        QCOMPARE(sizes, expected);
    }

    void iconIsTheLogo_data() {
        QTest::addColumn<int>("side");
        QTest::newRow("16") << 16;
        QTest::newRow("48") << 48;
        QTest::newRow("256") << 256;
    }

    // Each size is the logo itself, not a scaled copy of another: transparent rounded
    // corners, the blue tile, and the white runway bar under the aircraft.
    void iconIsTheLogo() {
        QFETCH(int, side);
        const QImage image = iconImage(side);
        QCOMPARE(image.size(), QSize(side, side));
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(side - 1, side - 1)), 0);
        const QRgb tile = pixelAt(image, 0.5, 0.15);
        QCOMPARE(qAlpha(tile), 255);
        QVERIFY2(qBlue(tile) > 180 && qRed(tile) < 60, qPrintable(QColor(tile).name()));
        if (side >= 48) {
            const QRgb bar = pixelAt(image, 0.5, 0.69);
            QVERIFY2(qRed(bar) > 235 && qGreen(bar) > 235 && qBlue(bar) > 235,
                     qPrintable(QColor(bar).name()));
        }
    }
};

QTEST_MAIN(TestHostWindow)
#include "tst_host_window.moc"
