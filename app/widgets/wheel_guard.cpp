#include "widgets/wheel_guard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>

namespace qel {

namespace {

bool isGuarded(const QObject* object) {
    return qobject_cast<const QComboBox*>(object) || qobject_cast<const QAbstractSpinBox*>(object);
}

class WheelGuard final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish && isGuarded(watched)) {
            // Qt gives these the focus on a wheel notch (Qt::WheelFocus), before any filter
            // sees the notch; clicks and Tab still give it.
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->focusPolicy() == Qt::WheelFocus)
                widget->setFocusPolicy(Qt::StrongFocus);
        } else if (event->type() == QEvent::Wheel && isGuarded(watched) &&
                   !static_cast<QWidget*>(watched)->hasFocus()) {
            // Ignored and filtered: Qt offers the notch to the parents, up to the scroll area.
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void installWheelGuard(QApplication& application) {
    const QString name = QStringLiteral("qel-wheel-guard");
    if (application.findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* guard = new WheelGuard(&application);
    guard->setObjectName(name);
    application.installEventFilter(guard);
}

} // namespace qel
