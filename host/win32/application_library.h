#pragma once

#include <string>

namespace halvern::win32 {

// Loads the DLL at `relativePath` (relative to the folder of the executable) and returns the
// address of its export `symbol`. The DLL's own imports are looked for the usual way, first in
// the executable's folder. On failure returns null and sets `error` to a sentence saying which
// file and why (Windows' own text of the error). The library stays loaded for the process.
void* loadFromExecutableFolder(const std::wstring& relativePath, const char* symbol, std::wstring& error);

// Tells the user that the program cannot start: on standard error when the process has one (a
// console, or a file or pipe its starter gave it), else in a message box, since a program
// started from Explorer has nowhere else to say it.
void reportStartFailure(const std::wstring& message);

} // namespace halvern::win32
