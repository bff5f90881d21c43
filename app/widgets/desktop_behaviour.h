#pragma once

// What users of desktop programs take for granted, installed once for the whole application
// (AppTheme::install does it):
// - settings that stay put: a drop-down or spin box changes with the mouse wheel only once the
//   user has given it the focus (a click, or Tab); without it the wheel goes on to what holds
//   the control, so that scrolling a page over a drop-down scrolls the page, as KDE's
//   applications do. A wheel notch no longer gives these controls the focus either;
// - Enter presses the focused button, as Space does (Qt does so only in dialogs). Check boxes
//   and radio buttons keep Enter for the dialog they are in;
// - no invisible Tab stops: a page's scroll area takes no focus of its own;
// - the keyboard focus is seen on every control: those without a focus mark of their own get
//   the focus ring (focus_ring.h) while the focus came from the keyboard;
// - screen readers: an icon-only button is named by its tool tip, a field without a name by its
//   placeholder, and a field's clear button is "Clear" (a name set in the code stays).

class QApplication;

namespace qel {

void installDesktopBehaviour(QApplication& application);

} // namespace qel
