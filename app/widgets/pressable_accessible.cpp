#include "widgets/pressable_accessible.h"

namespace qel {

PressableAccessible::PressableAccessible(QAbstractButton* button, QAccessible::Role role,
                                         std::function<QString()> name, std::function<bool()> pressable)
    : QAccessibleWidget(button, role), _name(std::move(name)), _pressable(std::move(pressable)) {
    addControllingSignal(QStringLiteral("clicked(bool)"));
}

QString PressableAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty() && _name)
        return _name();
    return QAccessibleWidget::text(kind);
}

QAccessible::State PressableAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (role() == QAccessible::PageTab) {
        state.selectable = true;
        state.selected = button()->isChecked();
    }
    return state;
}

QStringList PressableAccessible::actionNames() const {
    return isPressable() ? QStringList{pressAction()} : QStringList{};
}

void PressableAccessible::doAction(const QString& action) {
    if (action == pressAction() && isPressable())
        button()->click();
}

} // namespace qel
