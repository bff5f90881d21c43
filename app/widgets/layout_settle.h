#pragma once

// Showing a widget that was built for another size (a new home view, a newly selected
// screen) sets off layout work in steps: its resize handlers show or hide parts, scroll
// areas size their pages, headers rewrap, and each step is queued for the event loop. The
// first paint may come between two steps and show a garbled frame. showLaidOut() gives the
// widget its size, shows it and delivers those queued steps at once, so that the first
// frame painted is the final one.

#include <QSize>

class QWidget;

namespace qel {

// Delivers the layout requests waiting in the event queue (a few rounds, as one step may
// queue the next).
void settlePendingLayouts();

// Resizes `widget` to `size` while it is still hidden, shows it and settles its layout.
void showLaidOut(QWidget* widget, const QSize& size);

} // namespace qel
