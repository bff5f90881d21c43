// The floor of the start-up benchmark: the least a Qt Widgets program does to show one window
// with a label and a button. It says "FIRST FRAME" on its standard output (as halvern does with
// QEL_EXIT_AFTER_FIRST_FRAME set) when the window's
// first frame has been painted, then exits.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

class Window : public QWidget {
private:
    bool _seen = false;

protected:
    void paintEvent(QPaintEvent* event) override {
        QWidget::paintEvent(event);
        if (_seen)
            return;
        _seen = true;
        QTimer::singleShot(0, qApp, [] {
            std::fputs("FIRST FRAME\n", stdout);
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    Window window;
    window.setWindowTitle(QStringLiteral("floor"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Sign in"), &window));
    layout->addWidget(new QPushButton(QStringLiteral("Continue"), &window));
    window.resize(1280, 720);
    window.show();
    return application.exec();
}
