// halvern: the executable the user starts. It creates the window and hands it the
// application library's root view; all application logic lives in the library.

#include "app_icon.h"
#include "application_library.h"
#include "first_frame.h"
#include "main_window.h"
#include "platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QSettings>

#include <cstdio>
#include <cstring>

namespace {

// Set to anything: leave once the first frame is on screen, after printing "FIRST FRAME".
// It checks that an installation starts, with everything it loads, without anyone watching
// (and bench/bench_startup times the start with it). With it, two more checks of what the first
// frame shows, for comparing one installation with another (scripts/test-windows):
constexpr char kExitAfterFirstFrameVariable[] = "QEL_EXIT_AFTER_FIRST_FRAME";
// a file to save the window's picture in, as the application drew it;
constexpr char kFirstFrameScreenshotVariable[] = "QEL_FIRST_FRAME_SCREENSHOT";
// set to anything: print the texts the window shows, one a line, in the order of the widget tree;
// set to "geometry": each after its widget's rectangle in the window ("x y width height<tab>").
constexpr char kFirstFrameTextsVariable[] = "QEL_FIRST_FRAME_TEXTS";

// What a user reads in the window: the texts of its visible labels, buttons and fields.
void printVisibleTexts(const QWidget& window, bool withGeometry) {
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window))
            continue;
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            text = label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            text = button->text();
        else if (const auto* field = qobject_cast<const QLineEdit*>(widget)) {
            if (field->echoMode() != QLineEdit::Normal)
                continue; // a password is never printed
            text = field->text().isEmpty() ? field->placeholderText() : field->text();
        }
        text = text.simplified();
        if (text.isEmpty())
            continue;
        if (withGeometry) {
            const QRect box(widget->mapTo(&window, QPoint(0, 0)), widget->size());
            std::fprintf(stdout, "%d %d %d %d\t", box.x(), box.y(), box.width(), box.height());
        }
        std::fprintf(stdout, "%s\n", text.toUtf8().constData());
    }
}

// Polishes the tree and delivers its pending layout work, without painting anything.
void settle(QWidget& window) {
    window.ensurePolished();
    if (QLayout* layout = window.layout())
        layout->activate();
    for (int round = 0; round < 4; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

} // namespace

int main(int argc, char* argv[]) {
    halvern::disableCoreDumps();
    halvern::attachConsole();
    // `halvern --version` says which build this is, and starts nothing.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("halvern %s (Qt %s)\n", HALVERN_VERSION, qVersion());
            return 0;
        }
    }
    const qel::ApplicationEntry* app = halvern::loadApplication();
    if (!app)
        return 1;
    app->prepareProcess();
    QApplication application(argc, argv);
    // The installed desktop entry (com.corvane.qel.desktop): Wayland compositors take the
    // window's icon and name from it.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.corvane.qel"));
    // Before the first widget, so that the window and everything in it take the application's
    // font and style.
    app->prepareApplication();

    // The window's place and size, kept by the host in the application's settings.
    QSettings placement;
    halvern::MainWindow window;
    window.rememberPlacementIn(placement);
    window.setContent(app->createApplicationRoot(application.arguments().mid(1), &window));
    // The first frame shown is the final one, and the only one painted: the content is laid
    // out at the window's size, then what the application queued while starting is delivered
    // (a start-up that finished at once has queued the switch from its loading screen to the
    // sign-in screen, which then never needs painting), and the tree is polished and laid out
    // again. Nothing is painted before the window shows.
    settle(window);
    QCoreApplication::sendPostedEvents();
    settle(window);
    halvern::setApplicationIconAfterFirstFrame(window);
    if (qEnvironmentVariableIsSet(kExitAfterFirstFrameVariable)) {
        halvern::onFirstFrame(window, [&window] {
            std::fputs("FIRST FRAME\n", stdout);
            const QString screenshot = qEnvironmentVariable(kFirstFrameScreenshotVariable);
            if (!screenshot.isEmpty() && !window.grab().save(screenshot))
                std::fprintf(stderr, "halvern: cannot write %s\n", qPrintable(screenshot));
            if (qEnvironmentVariableIsSet(kFirstFrameTextsVariable))
                printVisibleTexts(window, qEnvironmentVariable(kFirstFrameTextsVariable) == QLatin1String("geometry"));
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    }
    window.show();
    return application.exec();
}
