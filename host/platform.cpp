/*
 * Forwards to the Win32 layer on Windows and to stubs that do nothing or return false elsewhere;
 * only the core dump function differs, acting on Linux alone.
 */
#include "platform.h"

#include <QByteArray>
#include <QWidget>

#ifdef Q_OS_WIN
#include "win32/console.h"
#include "win32/title_bar_theme.h"
#endif

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#include <sys/resource.h>
#endif

namespace halvern {

void disableCoreDumps() {
#ifdef Q_OS_LINUX
    const struct rlimit none = {0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
}

#ifdef Q_OS_WIN

void attachConsole() {
    win32::attachConsole();
}

void applyTitleBarTheme(QWidget& window) {
    win32::applyTitleBarTheme(reinterpret_cast<HWND>(window.winId()));
}

bool isSystemThemeChange(const QByteArray& eventType, void* message) {
    // The message is read as a MSG only under this event type, so this check must stay ahead of
    // the cast.
    if (eventType != "windows_generic_MSG") {
        return false;
    }
    const auto* msg = static_cast<const MSG*>(message);
    return win32::isSystemThemeChange(msg->message, msg->lParam);
}

#else

void attachConsole() {}

void applyTitleBarTheme(QWidget&) {}

bool isSystemThemeChange(const QByteArray&, void*) {
    return false;
}

#endif

} // namespace halvern
