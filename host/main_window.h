#pragma once

#include <QWidget>

class QSettings;

namespace halvern {

// The top-level window "halvern": it holds the application's root view and keeps the
// title bar following the system's light or dark app mode.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    MainWindow();

    // Fills the window with `content` (the application's root view), which it takes over.
    void setContent(QWidget* content);

    // Puts the window where it was when it was last closed, at that size, maximised or not (on
    // a screen that is still there: Qt moves a window that would lie off every screen), and
    // saves that again in `settings` when the window closes. Call it before showing the window.
    // Without a saved place, the window keeps its first one.
    void rememberPlacementIn(QSettings& settings);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QSettings* _placement = nullptr;
};

} // namespace halvern
