#pragma once

// The tab widget screens use. When the tabs do not fit, they share the width and cut their
// labels with an ellipsis rather than hide tabs behind scroll arrows; a cut label shows
// whole in its tool tip. Otherwise a QTabWidget, styled by the theme (QTabBar::tab).

#include <QTabBar>
#include <QTabWidget>

namespace qel {

class ElidingTabBar : public QTabBar {
    Q_OBJECT

public:
    explicit ElidingTabBar(QWidget* parent = nullptr);

    // Whether tab `index` is narrower than its label needs.
    bool isTabCut(int index) const;

protected:
    bool event(QEvent* event) override;
};

class TabWidget : public QTabWidget {
    Q_OBJECT

public:
    explicit TabWidget(QWidget* parent = nullptr);

    ElidingTabBar* elidingTabBar() const { return _bar; }

private:
    ElidingTabBar* _bar;
};

} // namespace qel
