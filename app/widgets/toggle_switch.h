#pragma once

// A switch and a settings row built around one.
//
// The switch shows the value its owner gives it (setChecked) and never changes by itself: a
// click or the space key emits toggleRequested with the other value and leaves the decision
// to the owner, who sets the new value once the change took effect. A switch bound to the
// engine therefore always shows the engine's value.

#include <QAbstractButton>
#include <QString>
#include <QWidget>

class QLabel;

namespace qel {

class ToggleSwitch : public QAbstractButton {
    Q_OBJECT

public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override;

signals:
    void toggleRequested(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;
};

// A bold title over a grey explanation, with the switch at the far end. Clicking the texts
// works like clicking the switch.
class SwitchRow : public QWidget {
    Q_OBJECT

public:
    SwitchRow(const QString& title, const QString& subtitle, QWidget* parent = nullptr);

    bool isChecked() const;
    void setChecked(bool on);
    ToggleSwitch* toggle() const { return _switch; }
    QLabel* titleLabel() const { return _title; }
    QLabel* subtitleLabel() const { return _subtitle; }

signals:
    void toggleRequested(bool on);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* _title;
    QLabel* _subtitle;
    ToggleSwitch* _switch;
};

} // namespace qel
