#pragma once

// How a screen reader meets a widget that acts as one button but that Qt would read otherwise:
// a panel of labels (read as a mere group) or a tab drawn by hand (read as a check box). It has
// the role given, the name `name` gives (unless the code set one), the press action while
// `pressable` says so (always, without it) and, as a page tab, "selected" while checked.
// Hand one out from an accessibility factory (QAccessible::installFactory).

#include <QAbstractButton>
#include <QAccessibleWidget>

#include <functional>

namespace qel {

class PressableAccessible final : public QAccessibleWidget {
public:
    PressableAccessible(QAbstractButton* button, QAccessible::Role role, std::function<QString()> name,
                        std::function<bool()> pressable = {});

    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
    bool isPressable() const { return !_pressable || _pressable(); }

    std::function<QString()> _name;
    std::function<bool()> _pressable;
};

} // namespace qel
