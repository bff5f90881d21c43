#pragma once

#include <windows.h>

namespace halvern::win32 {

// Sends the process's diagnostics (Qt's messages go to standard error) to a console: the
// console of the process that started it (a command prompt) or, when there is none and a
// debugger is attached, a console of its own. Started from Explorer without a debugger the
// process has no console. A standard stream that the starter already redirected to a file
// or pipe keeps going there. Returns whether the process is attached to a console.
bool attachConsole();

} // namespace halvern::win32
