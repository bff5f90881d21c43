#include "widgets/focus_ring.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace qel {

bool FocusRing::wantsRing(const QWidget* widget) {
    if (!widget || widget->isWindow())
        return false;
    // These draw their own focus: a field's border, a table's current row.
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
        qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
        qobject_cast<const QAbstractItemView*>(widget))
        return false;
    if (qobject_cast<const QComboBox*>(widget))
        return widget->property("flat").toBool();
    return true;
}

FocusRing* FocusRing::instance() {
    static QPointer<FocusRing> ring;
    // The ring lives in whatever holds the focused control, and goes with it.
    if (!ring)
        ring = new FocusRing;
    return ring;
}

FocusRing::FocusRing() : QWidget(nullptr, Qt::Widget) {
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // Not a control: nothing for a screen reader to list.
    setAccessibleName(QString());
}

void FocusRing::follow(QWidget* target) {
    if (_target)
        _target->removeEventFilter(this);
    _target = target;
    if (!target || !target->parentWidget()) {
        hide();
        return;
    }
    if (parentWidget() != target->parentWidget())
        setParent(target->parentWidget());
    target->installEventFilter(this);
    place();
}

void FocusRing::place() {
    if (!_target || !_target->isVisible()) {
        hide();
        return;
    }
    setGeometry(_target->geometry().adjusted(-kOutset, -kOutset, kOutset, kOutset));
    show();
    raise();
    update();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            place();
            break;
        case QEvent::ParentChange:
            follow(_target);
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // The controls' corners are rounded by up to 10 px; the ring follows them at its distance.
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(QColor(kHalo), 1));
    painter.drawRoundedRect(outer, 12, 12);
    painter.setPen(QPen(QColor(kLine), 2));
    painter.drawRoundedRect(outer.adjusted(1.5, 1.5, -1.5, -1.5), 11, 11);
}

} // namespace qel
