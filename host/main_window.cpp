#include "main_window.h"

#include "main.h"
#include "platform.h"

#include <QEvent>
#include <QVBoxLayout>

namespace halvern {

MainWindow::MainWindow(const QStringList& arguments) {
    setWindowTitle(QStringLiteral("halvern"));
    setGeometry(10, 10, 1280, 720);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(qel::createApplicationRoot(arguments, this));
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::ThemeChange || event->type() == QEvent::WinIdChange) {
        applyTitleBarTheme(*this);
    }
    return QWidget::event(event);
}

} // namespace halvern
