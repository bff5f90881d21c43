#pragma once

// The few things the host does differently per platform, each behind one small function.
// On Windows they call the Win32 layer (win32/); elsewhere they do nothing, except where said.

class QByteArray;
class QWidget;

namespace halvern {

// Started from a console: write diagnostics there. Without one and under a debugger: open
// a console of our own. Started from the desktop: no console.
void attachConsole();

// The process holds the user's password while it signs in and the session token for as long as
// it runs: no core dump may take them to disk, and no other process of the user may read them.
// On Linux: core dumps off for good (hard limit 0) and the process non-dumpable. Windows makes
// no dump unless an administrator has asked Windows Error Reporting for local dumps, which is
// theirs to decide; there it does nothing. Called first thing in main().
void disableCoreDumps();

// Follow the system's light or dark app mode in the window's title bar and frame. The
// application's own content always uses its light theme.
void applyTitleBarTheme(QWidget& window);

// Whether a native event of a top-level window says the system's app mode or colours
// changed, so that the title bar must follow.
bool isSystemThemeChange(const QByteArray& eventType, void* message);

} // namespace halvern
