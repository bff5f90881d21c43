#include "platform.h"

#include <QWidget>

#ifdef Q_OS_WIN
#include <cstdio>
#include <iostream>
#include <dwmapi.h>
#include <io.h>
#include <windows.h>
#endif

namespace halvern {

#ifdef Q_OS_WIN

void attachConsole() {
    if (::AttachConsole(ATTACH_PARENT_PROCESS) || (::IsDebuggerPresent() && ::AllocConsole())) {
        FILE* stream = nullptr;
        if (freopen_s(&stream, "CONOUT$", "w", stdout) != 0) {
            _dup2(_fileno(stdout), 1);
        }
        if (freopen_s(&stream, "CONOUT$", "w", stderr) != 0) {
            _dup2(_fileno(stdout), 2);
        }
        std::ios::sync_with_stdio();
    }
}

void applyTitleBarTheme(QWidget& window) {
    DWORD lightTheme = 1;
    DWORD size = sizeof(lightTheme);
    const LSTATUS status =
        ::RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                       L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &lightTheme, &size);
    if (status != ERROR_SUCCESS) {
        return; // keep the system default
    }
    const BOOL dark = lightTheme == 0 ? TRUE : FALSE;
    constexpr DWORD kUseImmersiveDarkMode = 20; // DWMWA_USE_IMMERSIVE_DARK_MODE
    ::DwmSetWindowAttribute(reinterpret_cast<HWND>(window.winId()), kUseImmersiveDarkMode, &dark, sizeof(dark));
}

#else

void attachConsole() {}

void applyTitleBarTheme(QWidget&) {}

#endif

} // namespace halvern
