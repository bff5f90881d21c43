#include "win32/title_bar_theme.h"

#include <cwchar>

namespace halvern::win32 {

namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE; older SDK headers do not name it.
constexpr DWORD kUseImmersiveDarkMode = 20;

} // namespace

std::optional<TitleBarMode> systemTitleBarMode() {
    DWORD lightTheme = 1;
    DWORD size = sizeof(lightTheme);
    const LSTATUS status = ::RegGetValueW(
        HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
        L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &lightTheme, &size);
    if (status != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return lightTheme == 0 ? TitleBarMode::Dark : TitleBarMode::Light;
}

bool applyTitleBarTheme(HWND window, SetWindowAttribute setAttribute) {
    const std::optional<TitleBarMode> mode = systemTitleBarMode();
    if (!mode) {
        return false;
    }
    const BOOL dark = *mode == TitleBarMode::Dark ? TRUE : FALSE;
    return SUCCEEDED(setAttribute(window, kUseImmersiveDarkMode, &dark, sizeof(dark)));
}

bool isSystemThemeChange(UINT message, LPARAM lParam) {
    if (message == WM_DWMCOLORIZATIONCOLORCHANGED) {
        return true;
    }
    // lParam names the changed setting area, and may be null.
    const auto* area = reinterpret_cast<const wchar_t*>(lParam);
    return message == WM_SETTINGCHANGE && area != nullptr && std::wcscmp(area, L"ImmersiveColorSet") == 0;
}

} // namespace halvern::win32
