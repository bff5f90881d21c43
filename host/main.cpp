// halvern: the executable the user starts. It creates the window and hands it the
// application library's root view; all application logic lives in the library.

#include "main.h"
#include "app_icon.h"
#include "main_window.h"
#include "platform.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    halvern::attachConsole();
    QApplication application(argc, argv);
    QApplication::setWindowIcon(halvern::applicationIcon());

    halvern::MainWindow window;
    window.setContent(qel::createApplicationRoot(application.arguments().mid(1), &window));
    // Render the first frame off screen before showing the window, so it never appears
    // empty: grab() polishes, lays out and paints the whole tree once.
    window.grab();
    window.show();
    return application.exec();
}
