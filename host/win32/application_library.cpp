/*
 * Builds the DLL's path from the executable's folder, loads it and looks up one export. Either
 * failure puts a sentence in the caller's `error` string, which the caller can hand to
 * reportStartFailure to show.
 */
#include "win32/application_library.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace halvern::win32 {

namespace {

std::wstring executableFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        // A path that was cut returns the full buffer size, so only a smaller length is complete:
        // with 260 characters, 259 fits, while 260 means another try with 520.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2); // the path was cut: try again with more room
    }
    const std::wstring::size_type slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring systemMessage(DWORD code) {
    wchar_t* text = nullptr;
    // Windows allocates the text, hence the LocalFree below. Inserts are ignored because no
    // arguments are passed to fill placeholders such as %1.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = length ? std::wstring(text, length) : L"error " + std::to_wstring(code);
    if (text)
        LocalFree(text);
    // System texts usually end in a line break, which would split the sentence shown to the user.
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    return message;
}

} // namespace

void* loadFromExecutableFolder(const std::wstring& relativePath, const char* symbol, std::wstring& error) {
    const std::wstring path = executableFolder() + L"\\" + relativePath;
    HMODULE library = LoadLibraryW(path.c_str());
    if (!library) {
        error = L"Cannot load " + path + L": " + systemMessage(GetLastError());
        return nullptr;
    }
    FARPROC address = GetProcAddress(library, symbol);
    if (!address) {
        error = path + L" is not this program's application library (it has no " +
                std::wstring(symbol, symbol + std::strlen(symbol)) + L")";
        FreeLibrary(library);
        return nullptr;
    }
    return reinterpret_cast<void*>(address);
}

void reportStartFailure(const std::wstring& message) {
    const HANDLE standardError = GetStdHandle(STD_ERROR_HANDLE);
    // A handle can be set and still lead nowhere; its type is then unknown, and the message box is
    // used instead.
    if (standardError && standardError != INVALID_HANDLE_VALUE && GetFileType(standardError) != FILE_TYPE_UNKNOWN) {
        std::fwprintf(stderr, L"halvern: %ls\n", message.c_str());
        std::fflush(stderr);
        return;
    }
    MessageBoxW(nullptr, message.c_str(), L"halvern", MB_OK | MB_ICONERROR);
}

} // namespace halvern::win32
