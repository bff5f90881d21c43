// halvern: the executable the user starts. It creates the window and hands it the
// application library's root view; all application logic lives in the library.

#include "main.h"
#include "app_icon.h"
#include "first_frame.h"
#include "main_window.h"
#include "platform.h"

#include <QApplication>

#include <cstdio>

namespace {

// Set to anything: leave once the first frame is on screen, after printing "FIRST FRAME".
// It checks that an installation starts, with everything it loads, without anyone watching.
constexpr char kExitAfterFirstFrameVariable[] = "QEL_EXIT_AFTER_FIRST_FRAME";

} // namespace

int main(int argc, char* argv[]) {
    halvern::attachConsole();
    QApplication application(argc, argv);
    QApplication::setWindowIcon(halvern::applicationIcon());
    // The installed desktop entry (com.corvane.qel.desktop): Wayland compositors take the
    // window's icon and name from it.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.corvane.qel"));

    halvern::MainWindow window;
    window.setContent(qel::createApplicationRoot(application.arguments().mid(1), &window));
    // Render the first frame off screen before showing the window, so it never appears
    // empty: grab() polishes, lays out and paints the whole tree once.
    window.grab();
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
