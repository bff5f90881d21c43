// halvern: the executable the user starts. It creates the window and hands it the
// application library's root view; all application logic lives in the library.

#include "app_icon.h"
#include "application_library.h"
#include "first_frame.h"
#include "main_window.h"
#include "platform.h"

#include <QApplication>
#include <QLayout>

#include <cstdio>

namespace {

// Set to anything: leave once the first frame is on screen, after printing "FIRST FRAME".
// It checks that an installation starts, with everything it loads, without anyone watching
// (and bench/bench_startup times the start with it).
constexpr char kExitAfterFirstFrameVariable[] = "QEL_EXIT_AFTER_FIRST_FRAME";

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
    halvern::attachConsole();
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

    halvern::MainWindow window;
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
        halvern::onFirstFrame(window, [] {
            std::fputs("FIRST FRAME\n", stdout);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    }
    window.show();
    return application.exec();
}
