/*
 * The window's layout has no margins, so the content fills it to the edges. Placement is restored
 * once at start-up and written back on close, through a settings pointer kept in between. The
 * title bar theme is applied from two event hooks, and both still pass the event on to QWidget.
 */
#include "main_window.h"

#include "platform.h"

#include <QCloseEvent>
#include <QEvent>
#include <QSettings>
#include <QVBoxLayout>

namespace halvern {

MainWindow::MainWindow() {
    setWindowTitle(QStringLiteral("halvern"));
    // Logical pixels: Qt scales them with the monitor's DPI.
    setGeometry(10, 10, 1280, 720);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void MainWindow::setContent(QWidget* content) {
    layout()->addWidget(content);
}

namespace {
constexpr auto kPlacementKey = "window/placement";
}

void MainWindow::rememberPlacementIn(QSettings& settings) {
    // Only the address is kept, so `settings` must outlive the window's last close.
    _placement = &settings;
    const QByteArray saved = settings.value(QLatin1String(kPlacementKey)).toByteArray();
    if (!saved.isEmpty())
        restoreGeometry(saved);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (_placement) {
        _placement->setValue(QLatin1String(kPlacementKey), saveGeometry());
        // Writes the placement out at once instead of leaving it to a later automatic sync.
        _placement->sync();
    }
    QWidget::closeEvent(event);
}

bool MainWindow::event(QEvent* event) {
    // The native window exists from here on (and is new after a re-creation).
    if (event->type() == QEvent::WinIdChange) {
        applyTitleBarTheme(*this);
    }
    return QWidget::event(event);
}

bool MainWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    if (isSystemThemeChange(eventType, message)) {
        applyTitleBarTheme(*this);
    }
    return QWidget::nativeEvent(eventType, message, result);
}

} // namespace halvern
