#include "first_frame.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace halvern {

namespace {

// Watches the native window for its first expose. The event filter runs before the window
// handles the expose (and paints), so `done` is queued to run after that handling.
class FirstExposeWatcher : public QObject {
public:
    FirstExposeWatcher(QWindow* window, std::function<void()> done)
        : QObject(window), _done(std::move(done)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window->isExposed()) {
            window->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    auto done = std::move(_done);
                    deleteLater();
                    done();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> _done;
};

} // namespace

void onFirstFrame(QWidget& window, std::function<void()> done) {
    window.winId(); // creates the native window now, so that its first expose is seen
    new FirstExposeWatcher(window.windowHandle(), std::move(done));
}

} // namespace halvern
