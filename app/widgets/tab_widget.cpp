/*
 * Compares a tab's laid-out width with its size hint to decide, when a tool tip is asked for,
 * whether the label has to be spelled out in full.
 */
#include "widgets/tab_widget.h"

#include <QHelpEvent>
#include <QToolTip>

namespace qel {

ElidingTabBar::ElidingTabBar(QWidget* parent) : QTabBar(parent) {
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideRight);
    setExpanding(false);
}

bool ElidingTabBar::isTabCut(int index) const {
    return index >= 0 && index < count() && tabRect(index).width() < tabSizeHint(index).width();
}

bool ElidingTabBar::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = tabAt(help->pos());
        // A tab with a tool tip of its own, or a position off the tabs (index -1), is left to
        // QTabBar.
        if (index >= 0 && tabToolTip(index).isEmpty()) {
            if (isTabCut(index))
                QToolTip::showText(help->globalPos(), tabText(index), this, tabRect(index));
            else
                QToolTip::hideText();
            return true;
        }
    }
    return QTabBar::event(event);
}

TabWidget::TabWidget(QWidget* parent) : QTabWidget(parent), _bar(new ElidingTabBar(this)) {
    // QTabWidget needs its bar replaced before any tab is added.
    setTabBar(_bar);
}

} // namespace qel
