#pragma once

// The navigation drawer of narrow windows: the sidebar in its drawer form at the leading
// edge over a dimming scrim that covers the whole shell. A tap on the scrim or Escape
// closes it.

#include <QWidget>

namespace qel {

class ShellSidebar;

class ShellDrawer : public QWidget {
    Q_OBJECT

public:
    explicit ShellDrawer(QWidget* shell);

    ShellSidebar* sidebar() const { return _sidebar; }
    bool isOpen() const { return !isHidden(); }
    // Covers the shell and shows the panel; the shell refreshes the sidebar first.
    void openDrawer();
    void closeDrawer();

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ShellSidebar* _sidebar;
};

} // namespace qel
