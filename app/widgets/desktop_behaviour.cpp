#include "widgets/desktop_behaviour.h"

#include "widgets/focus_ring.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>

namespace qel {

namespace {

bool followsTheWheelOnlyWhenFocused(const QObject* object) {
    return qobject_cast<const QComboBox*>(object) || qobject_cast<const QAbstractSpinBox*>(object);
}

// A button that Enter presses: not a check box or radio button.
QAbstractButton* pressableButton(QObject* object) {
    auto* button = qobject_cast<QAbstractButton*>(object);
    if (!button || qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
        return nullptr;
    return button;
}

bool isPlainEnter(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Names for screen readers where the kit's controls show no text of their own, kept up to date
// with what they show instead. A name the code gave explicitly is left alone.
constexpr char kNamedByKit[] = "qelNamedByKit";

void nameAfter(QWidget& widget, const QString& shown) {
    if (!widget.accessibleName().isEmpty() && !widget.property(kNamedByKit).toBool())
        return;
    widget.setAccessibleName(shown);
    widget.setProperty(kNamedByKit, true);
}

// An icon-only button is named by its tool tip; a field without a label by its placeholder,
// and its clear button says what it does.
void nameForScreenReaders(QObject* object) {
    if (auto* button = qobject_cast<QAbstractButton*>(object)) {
        if (button->text().isEmpty() && !button->toolTip().isEmpty())
            nameAfter(*button, button->toolTip());
    } else if (auto* field = qobject_cast<QLineEdit*>(object)) {
        if (!field->placeholderText().isEmpty())
            nameAfter(*field, field->placeholderText());
        if (auto* clear = field->findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction"));
            clear && clear->text().isEmpty()) {
            clear->setText(QStringLiteral("Clear"));
            clear->setToolTip(QStringLiteral("Clear"));
        }
        // A field's own icons (a person, a lock) say which field they belong to.
        for (QAction* icon : field->actions()) {
            if (icon->text().isEmpty() && icon->toolTip().isEmpty() && !field->accessibleName().isEmpty())
                icon->setText(field->accessibleName());
        }
    }
}

class DesktopBehaviour final : public QObject {
public:
    using QObject::QObject;

private:
    // Whether the focus last came from the keyboard (the ring shows) or a click (it does not).
    bool _ringShown = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ToolTipChange:
            nameForScreenReaders(watched);
            break;
        case QEvent::Polish:
            nameForScreenReaders(watched);
            // A page's scroll area is no Tab stop of its own (it has nothing to show for it);
            // it scrolls to whichever of its controls takes the focus.
            if (auto* page = qobject_cast<QScrollArea*>(watched); page && page->focusPolicy() != Qt::NoFocus)
                page->setFocusPolicy(Qt::NoFocus);
            if (followsTheWheelOnlyWhenFocused(watched)) {
                // Qt gives these the focus on a wheel notch (Qt::WheelFocus), before any filter
                // sees the notch; clicks and Tab still give it.
                auto* widget = static_cast<QWidget*>(watched);
                if (widget->focusPolicy() == Qt::WheelFocus)
                    widget->setFocusPolicy(Qt::StrongFocus);
            }
            break;
        case QEvent::Wheel:
            if (followsTheWheelOnlyWhenFocused(watched) && !static_cast<QWidget*>(watched)->hasFocus()) {
                // Ignored and filtered: Qt offers the notch to the parents, up to the scroll area.
                event->ignore();
                return true;
            }
            break;
        case QEvent::FocusIn: {
            // The style sheet's style is sent these too.
            auto* widget = qobject_cast<QWidget*>(watched);
            if (!widget)
                break;
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Back in an active window, the ring comes back as it was.
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
                if (_ringShown && FocusRing::wantsRing(widget))
                    FocusRing::instance()->follow(widget);
                break;
            }
            _ringShown = reason != Qt::MouseFocusReason;
            FocusRing::instance()->follow(_ringShown && FocusRing::wantsRing(widget) ? widget : nullptr);
            break;
        }
        case QEvent::FocusOut:
            if (watched == FocusRing::instance()->target())
                FocusRing::instance()->follow(nullptr);
            break;
        case QEvent::KeyPress:
            if (QAbstractButton* button = pressableButton(watched);
                button && button->hasFocus() && button->isEnabled() && isPlainEnter(*static_cast<QKeyEvent*>(event))) {
                button->animateClick();
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void installDesktopBehaviour(QApplication& application) {
    const QString name = QStringLiteral("qel-desktop-behaviour");
    if (application.findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* behaviour = new DesktopBehaviour(&application);
    behaviour->setObjectName(name);
    application.installEventFilter(behaviour);
}

} // namespace qel
