#include "win32/console.h"

#include <cstdio>
#include <io.h>
#include <iostream>

namespace halvern::win32 {

namespace {

bool isRedirected(DWORD standardHandle) {
    const HANDLE handle = ::GetStdHandle(standardHandle);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// A GUI process starts with its C streams connected to nothing; once it has a console they
// must be reopened on it, or what Qt writes to standard error is lost. When reopening
// fails, the stream shares standard output's descriptor.
void followConsole(FILE* stream, int descriptor) {
    FILE* reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stream) != 0) {
        _dup2(_fileno(stdout), descriptor);
    }
}

} // namespace

bool attachConsole() {
    // Checked before attaching: AttachConsole may fill in the standard handles.
    const bool outputRedirected = isRedirected(STD_OUTPUT_HANDLE);
    const bool errorRedirected = isRedirected(STD_ERROR_HANDLE);
    const bool attached =
        ::AttachConsole(ATTACH_PARENT_PROCESS) || (::IsDebuggerPresent() && ::AllocConsole());
    if (!attached) {
        return false;
    }
    if (!outputRedirected) {
        followConsole(stdout, 1);
    }
    if (!errorRedirected) {
        followConsole(stderr, 2);
    }
    std::ios::sync_with_stdio();
    return true;
}

} // namespace halvern::win32
