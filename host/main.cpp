#include "main.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    qel::createApplicationRoot(application.arguments().mid(1), &window);
    window.show();
    return application.exec();
}
