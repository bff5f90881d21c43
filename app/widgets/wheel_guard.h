#pragma once

// Settings that stay put: a drop-down or spin box changes with the mouse wheel only once the user
// has given it the focus (a click, or Tab). Without it, the wheel goes on to what holds the
// control, so that scrolling a page over a drop-down scrolls the page, as KDE's applications do.
// A wheel notch no longer gives these controls the focus either.

class QApplication;

namespace qel {

// Installs the guard for every drop-down and spin box of the application, once.
void installWheelGuard(QApplication& application);

} // namespace qel
