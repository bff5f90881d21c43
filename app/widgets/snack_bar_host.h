#pragma once

// The application-wide snack bar: one message at a time at the bottom centre of the root
// window, above all other content. A new message replaces the one shown. The root window
// owns the one host; screens post through showSnackBar().

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>

class QLabel;
class QTimer;

namespace qel {

struct SnackBarMessage {
    QString text = {};
    QColor textColor = Qt::white;
    QColor background = QColor(0x32, 0x32, 0x32);
    bool bold = false;
    std::chrono::milliseconds duration{4000};
};

class SnackBarHost : public QWidget {
    Q_OBJECT

public:
    // Overlays `root` (its child) and becomes the application-wide host.
    explicit SnackBarHost(QWidget* root);
    ~SnackBarHost() override;

    // The most recently created host that still exists, or nullptr.
    static SnackBarHost* instance();

    // Shows `message` at once, replacing any message on screen, and (re)starts the hide timer.
    void showMessage(const SnackBarMessage& message);
    void showMessage(const QString& text);
    // Hides the current message now.
    void dismiss();

    bool isShowingMessage() const { return isVisible(); }
    const SnackBarMessage& currentMessage() const { return _message; }
    QLabel* textLabel() const { return _label; }
    // The single-shot timer that hides the message; tests fire it instead of waiting.
    QTimer* hideTimer() const { return _timer; }

signals:
    void messageShown(const QString& text);
    void messageHidden();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void reposition();

    SnackBarMessage _message;
    QLabel* _label;
    QTimer* _timer;
    static QPointer<SnackBarHost> s_instance;
};

// Posts a message to the application-wide host; without a host the message is dropped.
void showSnackBar(const SnackBarMessage& message);
void showSnackBar(const QString& text);

} // namespace qel
