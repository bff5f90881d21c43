#pragma once

// The title bar and frame follow the user's light or dark app mode; the application's own
// content keeps its light theme.

#include <windows.h>

#include <dwmapi.h>

#include <optional>

namespace halvern::win32 {

enum class TitleBarMode { Light, Dark };

// The user's app mode: the DWORD "AppsUseLightTheme" under HKEY_CURRENT_USER
// "Software\Microsoft\Windows\CurrentVersion\Themes\Personalize", 0 meaning dark and any
// other number light. Missing or not a DWORD: nothing, and the title bar keeps the system
// default.
std::optional<TitleBarMode> systemTitleBarMode();

// DwmSetWindowAttribute's signature: the call goes through this parameter so that a test
// can see what would be set.
using SetWindowAttribute = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);

// Sets `window`'s immersive dark mode attribute (a 4-byte BOOL) from systemTitleBarMode();
// sets nothing when the mode is unknown. Returns whether the attribute was set.
bool applyTitleBarTheme(HWND window, SetWindowAttribute setAttribute = &::DwmSetWindowAttribute);

// Whether a top-level window message says the user changed colours or app mode:
// WM_DWMCOLORIZATIONCOLORCHANGED, or WM_SETTINGCHANGE for "ImmersiveColorSet".
bool isSystemThemeChange(UINT message, LPARAM lParam);

} // namespace halvern::win32
