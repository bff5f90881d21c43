#pragma once

#include <windows.h>

namespace halvern::win32 {

// Lets Windows scale `window`'s title bar and borders with its monitor's DPI. Takes effect
// only when called while the window handles WM_NCCREATE in a per-monitor (version 1) DPI
// aware process; per-monitor version 2 scales them anyway. Looked up at run time, since
// user32 has it only from Windows 10 version 1607 on. Returns false where it is missing or
// fails.
bool enableNonClientDpiScaling(HWND window);

} // namespace halvern::win32
