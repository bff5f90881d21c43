#pragma once

#include <QWidget>

namespace halvern {

// The top-level window "halvern": it holds the application's root view and keeps the
// title bar following the system's light or dark app mode.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    MainWindow();

    // Fills the window with `content` (the application's root view), which it takes over.
    void setContent(QWidget* content);

protected:
    bool event(QEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
};

} // namespace halvern
