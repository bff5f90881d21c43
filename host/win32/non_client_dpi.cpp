#include "win32/non_client_dpi.h"

namespace halvern::win32 {

bool enableNonClientDpiScaling(HWND window) {
    using EnableNonClientDpiScalingFunction = BOOL(WINAPI*)(HWND);
    const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr) {
        return false;
    }
    // GetProcAddress returns a generic function pointer; the cast through void* says so.
    const auto enable = reinterpret_cast<EnableNonClientDpiScalingFunction>(
        reinterpret_cast<void*>(::GetProcAddress(user32, "EnableNonClientDpiScaling")));
    return enable != nullptr && enable(window) != FALSE;
}

} // namespace halvern::win32
