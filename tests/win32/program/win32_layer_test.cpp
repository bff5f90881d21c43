// The host's Windows layer and the executable's resources, checked on Windows or under Wine.
// tests/win32/run-under-wine drives it; each run prints one line per check ("PASS name" or
// "FAIL name: detail") and exits with the number of failures.
//
//   halvern_win32_test theme dark|light|unchanged   after setting "AppsUseLightTheme"
//   halvern_win32_test checks                       messages, DPI, console, resources
//   halvern_win32_test console-child                used by "checks": runs attachConsole()

#include "win32/console.h"
#include "win32/non_client_dpi.h"
#include "win32/title_bar_theme.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace halvern::win32;

// Checks theme, DPI, console and resource behaviour in one program, with main choosing the mode
// from the arguments. Every result goes through check, which adds failures to this counter;
// runTheme and runChecks return it as the exit code. The theme checks replace the system call that
// sets a window attribute with recordAttribute, which stores its arguments in attributeCalls for
// later comparison. The console checks start this same executable again as a child, and there the
// exit code carries an answer instead of a count. The state is plain globals, filled by window
// messages handled on the one thread in use.
int failures = 0;

// The detail is printed only on failure, though callers build it either way. Output to a pipe or
// file is buffered in blocks, so each line is flushed at once and survives a later crash.
void check(bool passed, const char* name, const std::string& detail = {}) {
    if (passed) {
        std::printf("PASS %s\n", name);
    } else {
        ++failures;
        std::printf("FAIL %s%s%s\n", name, detail.empty() ? "" : ": ", detail.c_str());
    }
    std::fflush(stdout);
}

// Turns wide text into something printable in an ASCII report: each unit from 128 up becomes a
// question mark, and null gives an empty string. It is for messages only; comparisons use the wide
// text.
std::string narrow(const wchar_t* text) {
    std::string result;
    for (; text != nullptr && *text != 0; ++text) {
        result += *text < 128 ? char(*text) : '?';
    }
    return result;
}

// ---- the DWM seam -------------------------------------------------------------------

struct AttributeCall {
    HWND window;
    DWORD attribute;
    DWORD size;
    BOOL value;
};

std::vector<AttributeCall> attributeCalls;

// Stands in for DwmSetWindowAttribute with the same parameters and leaves the real window alone.
// The data is copied because the caller's pointer need not outlive the call. With a wrong size the
// value stays -1, which equals neither TRUE nor FALSE, so the later value check fails too.
// Returning S_OK makes the caller see a success.
HRESULT WINAPI recordAttribute(HWND window, DWORD attribute, LPCVOID data, DWORD size) {
    BOOL value = -1;
    if (size == sizeof(BOOL)) {
        std::memcpy(&value, data, sizeof(BOOL));
    }
    attributeCalls.push_back({window, attribute, size, value});
    return S_OK;
}

// ---- a top-level window that follows the theme as the host's window does ---------------

constexpr wchar_t kWindowClass[] = L"HalvernWin32Test";
// Stays empty until a window handles WM_NCCREATE. It then holds what the call returned, so "not
// called" and "called with the answer false" can be told apart.
std::optional<bool> nonClientScalingAtCreation;

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Non-client scaling has to be enabled during WM_NCCREATE. The message still goes on to
    // DefWindowProcW below, because creation stops if it is not answered with TRUE.
    if (message == WM_NCCREATE) {
        nonClientScalingAtCreation = enableNonClientDpiScaling(window);
    }
    if (isSystemThemeChange(message, lParam)) {
        applyTitleBarTheme(window, &recordAttribute);
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// Creates a top-level window without showing it. The result of the class registration is not
// looked at: if the class were already registered, a further attempt would fail, but the existing
// class would still serve. The result is null if creation fails, and callers check that.
HWND createWindow() {
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.hIcon = ::LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(101));
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClass;
    ::RegisterClassW(&windowClass);
    return ::CreateWindowExW(0, kWindowClass, L"halvern", WS_OVERLAPPEDWINDOW, 10, 10, 1280, 720, nullptr,
                             nullptr, windowClass.hInstance, nullptr);
}

// ---- theme --------------------------------------------------------------------------

int runTheme(const std::string& expected) {
    const bool unchanged = expected == "unchanged";
    const BOOL dark = expected == "dark" ? TRUE : FALSE;

    const std::optional<TitleBarMode> mode = systemTitleBarMode();
    if (unchanged) {
        check(!mode.has_value(), "theme.registry: no mode from a missing or non-DWORD value");
    } else {
        // An empty mode equals neither Dark nor Light, so a value that could not be read fails
        // here as well.
        check(mode == (dark ? TitleBarMode::Dark : TitleBarMode::Light),
              "theme.registry: mode from the value");
    }

    const HWND window = createWindow();
    check(window != nullptr, "theme.window: top-level window created",
          "error " + std::to_string(::GetLastError()));

    const bool applied = applyTitleBarTheme(window, &recordAttribute);
    check(applied == !unchanged, "theme.apply: reports whether it set the attribute");
    if (unchanged) {
        check(attributeCalls.empty(), "theme.apply: nothing set, the system default stays");
    } else if (attributeCalls.size() != 1) {
        check(false, "theme.apply: one attribute set", std::to_string(attributeCalls.size()) + " calls");
    } else {
        const AttributeCall& call = attributeCalls.front();
        check(call.window == window, "theme.apply: on the given window");
        check(call.attribute == 20, "theme.apply: DWMWA_USE_IMMERSIVE_DARK_MODE",
              "attribute " + std::to_string(call.attribute));
        check(call.size == 4, "theme.apply: a 4-byte boolean", "size " + std::to_string(call.size));
        check(call.value == dark, "theme.apply: TRUE for dark, FALSE for light",
              "value " + std::to_string(call.value));
    }

    // The system tells every top-level window; the window re-applies the theme at once.
    attributeCalls.clear();
    ::SendMessageW(window, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"));
    ::SendMessageW(window, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    ::SendMessageW(window, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
    // Three messages were sent and two of them concern colours, so two calls are expected; the
    // "intl" change has to be ignored. SendMessageW returns only after the window procedure has
    // run, so the calls are already recorded.
    const size_t expectedCalls = unchanged ? 0 : 2;
    check(attributeCalls.size() == expectedCalls, "theme.follow: re-applied on each colour or mode change",
          std::to_string(attributeCalls.size()) + " calls, expected " + std::to_string(expectedCalls));
    for (const AttributeCall& call : attributeCalls) {
        check(call.window == window && call.attribute == 20 && call.size == 4 && call.value == dark,
              "theme.follow: same attribute and value as at creation");
    }
    ::DestroyWindow(window);
    return failures;
}

// ---- messages and DPI -----------------------------------------------------------------

void checkThemeMessages() {
    struct Case {
        const char* name;
        UINT message;
        const wchar_t* area;
        bool expected;
    };
    // For WM_SETTINGCHANGE the lParam points to the name of the changed area or is null, and null
    // must not be read as text. The longer name catches a comparison of the beginning only, and
    // the WM_SETTEXT row catches code that looks at the text without looking at the message.
    const Case cases[] = {
        {"colorization colour changed", WM_DWMCOLORIZATIONCOLORCHANGED, nullptr, true},
        {"setting change ImmersiveColorSet", WM_SETTINGCHANGE, L"ImmersiveColorSet", true},
        {"setting change of another area", WM_SETTINGCHANGE, L"intl", false},
        {"setting change without an area", WM_SETTINGCHANGE, nullptr, false},
        {"setting change of a longer area name", WM_SETTINGCHANGE, L"ImmersiveColorSetX", false},
        {"another message with that text", WM_SETTEXT, L"ImmersiveColorSet", false},
        {"theme changed (visual styles)", WM_THEMECHANGED, nullptr, false},
    };
    for (const Case& c : cases) {
        const std::string name = std::string("messages: ") + c.name;
        check(isSystemThemeChange(c.message, reinterpret_cast<LPARAM>(c.area)) == c.expected, name.c_str());
    }
}

// Whether this executable imports `function` from `dll` at load time (its import table).
std::optional<bool> importsStatically(const char* dll, const char* function) {
    // The module handle is the address at which the image is loaded, so each relative address in
    // its headers becomes a pointer by adding base.
    const auto* base = reinterpret_cast<const BYTE*>(::GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    bool dllFound = false;
    bool functionFound = false;
    // The list of DLLs has no count; a descriptor whose Name is zero ends it.
    for (auto* import = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         import->Name != 0; ++import) {
        // DLL names ignore case on Windows, and an import table may hold USER32.dll as well as
        // user32.dll. Function names, compared further down, are case-sensitive.
        if (_stricmp(reinterpret_cast<const char*>(base + import->Name), dll) != 0) {
            continue;
        }
        dllFound = true;
        // OriginalFirstThunk leads to the names. The parallel FirstThunk table is no use here,
        // because the loader has overwritten it with the functions' addresses.
        for (auto* thunk = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + import->OriginalFirstThunk);
             thunk->u1.AddressOfData != 0; ++thunk) {
            // An import by ordinal has no name, so its entry must not be followed as a pointer to
            // one.
            if (IMAGE_SNAP_BY_ORDINAL(thunk->u1.Ordinal)) {
                continue;
            }
            const auto* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + thunk->u1.AddressOfData);
            // The result is accumulated, so a match stays found while the remaining entries are
            // walked, including those of a second descriptor for the same DLL.
            functionFound |= std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0;
        }
    }
    if (!dllFound) {
        return std::nullopt;
    }
    return functionFound;
}

void checkNonClientDpiScaling() {
    const HWND window = createWindow();
    // Only the fact of the call is checked, not its answer, which may be false where user32 has no
    // such function.
    check(window != nullptr && nonClientScalingAtCreation.has_value(),
          "dpi: called while the window handles WM_NCCREATE");
    ::DestroyWindow(window);
    // Looked up at run time: the executable still starts where user32 lacks it.
    check(importsStatically("user32.dll", "CreateWindowExW") == true, "dpi: the import table is readable");
    check(importsStatically("user32.dll", "EnableNonClientDpiScaling") == false,
          "dpi: EnableNonClientDpiScaling is not a load-time import");
}

// ---- console ------------------------------------------------------------------------

bool hasConsole() {
    const HANDLE output =
        ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, 0, nullptr);
    if (output == INVALID_HANDLE_VALUE) {
        return false;
    }
    ::CloseHandle(output);
    return true;
}

// In the child: 0 when attachConsole() reported a console and one is there, 1 when it
// reported none and there is none, 2 when the report is wrong.
int runConsoleChild() {
    const bool attached = attachConsole();
    // The report is compared with what can be observed, after attachConsole has had its effect.
    // Code 2 thus marks a wrong report in either direction.
    if (attached != hasConsole()) {
        return 2;
    }
    return attached ? 0 : 1;
}

// Runs this program as "console-child" without a console, optionally under this process
// as its debugger, and returns the child's exit code (or -1).
int runChild(bool debugged) {
    wchar_t path[MAX_PATH];
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    // The quotes keep a path with spaces together as one argument. CreateProcessW may write into
    // the command line, so it gets the string's own buffer and not a literal.
    std::wstring commandLine = L"\"" + std::wstring(path) + L"\" console-child";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // DETACHED_PROCESS starts the child without the console of this process. The debug flag covers
    // the child alone, not processes it might start itself. Debug events go to the thread that
    // created the process, so the loop below has to stay in this function.
    const DWORD flags = DETACHED_PROCESS | (debugged ? DEBUG_ONLY_THIS_PROCESS : 0);
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr,
                          &startup, &process)) {
        return -1;
    }
    if (debugged) {
        // A minimal debugger: let every event pass until the child ends (10 s at most).
        for (;;) {
            DEBUG_EVENT event{};
            // The limit applies to each wait, so it starts afresh with every event. If it runs
            // out, the child is ended with code 3, which is none of its own answers and fails the
            // check.
            if (!::WaitForDebugEvent(&event, 10000)) {
                ::TerminateProcess(process.hProcess, 3);
                break;
            }
            DWORD status = DBG_CONTINUE;
            // The file handles in the process and DLL events belong to the debugger and would leak
            // if left open. The system closes the process and thread handles of these events
            // itself.
            if (event.dwDebugEventCode == CREATE_PROCESS_DEBUG_EVENT && event.u.CreateProcessInfo.hFile) {
                ::CloseHandle(event.u.CreateProcessInfo.hFile);
            } else if (event.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT && event.u.LoadDll.hFile) {
                ::CloseHandle(event.u.LoadDll.hFile);
            } else if (event.dwDebugEventCode == EXCEPTION_DEBUG_EVENT &&
                       event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT) {
                // A process started under a debugger raises a breakpoint while it loads, and that
                // one has to be swallowed. Other exceptions go back to the child's own handlers,
                // as they would without a debugger.
                status = DBG_EXCEPTION_NOT_HANDLED;
            }
            ::ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
            // The loop ends only after the exit event has been continued, since the child cannot
            // finish ending before that.
            if (event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT) {
                break;
            }
        }
    }
    ::WaitForSingleObject(process.hProcess, 10000);
    // Stays at -1 if the exit code cannot be read. A child still running after the wait yields
    // STILL_ACTIVE, 259, so neither case looks like the expected 0 or 1.
    DWORD code = DWORD(-1);
    ::GetExitCodeProcess(process.hProcess, &code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return int(code);
}

// Expects exit code 1 in the first run and 0 in the second. Code 2 would fail both, since it means
// that attachConsole reported something other than what was there.
void checkConsole() {
    // Started from the desktop (no console to attach to, no debugger): no console opens.
    int code = runChild(false);
    check(code == 1, "console: none without a parent console or a debugger",
          "child exit " + std::to_string(code));
    // Under a debugger: a console of its own.
    code = runChild(true);
    check(code == 0, "console: a new one under a debugger", "child exit " + std::to_string(code));
}

// ---- resources ------------------------------------------------------------------------

std::vector<char> ownVersionInfo() {
    wchar_t path[MAX_PATH];
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    DWORD handle = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path, &handle);
    std::vector<char> data(size);
    if (size == 0 || !::GetFileVersionInfoW(path, 0, size, data.data())) {
        data.clear();
    }
    return data;
}

void checkVersionInformation() {
    // VerQueryValueW hands out pointers into this block instead of copies, so the vector has to
    // stay alive and unchanged until the last check.
    std::vector<char> info = ownVersionInfo();
    check(!info.empty(), "version: GetFileVersionInfoW reads the executable's version resource");
    if (info.empty()) {
        return;
    }
    struct Translation {
        WORD language;
        WORD codePage;
    };
    Translation* translation = nullptr;
    UINT length = 0;
    // For this binary value the length counts bytes, so it must cover at least one pair of two
    // WORDs. If there are more pairs, only the first is looked at.
    const bool hasTranslation = ::VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation",
                                                 reinterpret_cast<void**>(&translation), &length) &&
                                length >= sizeof(Translation);
    check(hasTranslation && translation->language == 0x0409 && translation->codePage == 0x04E4,
          "version: language 0409, code page 04E4");

    struct Entry {
        const wchar_t* name;
        const wchar_t* value;
    };
    // EXPECTED_VERSION has to be a wide string literal to fit this table, and both version entries
    // must carry exactly that text.
    const Entry entries[] = {
        {L"CompanyName", L"com.corvane"},      {L"FileDescription", L"halvern"},
        {L"FileVersion", EXPECTED_VERSION},    {L"InternalName", L"halvern"},
        {L"OriginalFilename", L"halvern.exe"}, {L"ProductName", L"halvern"},
        {L"ProductVersion", EXPECTED_VERSION},
    };
    for (const Entry& entry : entries) {
        // The folder name is the language and code page from the translation pair as hex digits:
        // 0409 and 04E4 give 040904E4. Strings stored under another pair would be reported as
        // missing.
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904E4\\") + entry.name;
        wchar_t* value = nullptr;
        UINT valueLength = 0;
        const bool found =
            ::VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &valueLength) &&
            value != nullptr;
        const std::string name = "version: " + narrow(entry.name) + " \"" + narrow(entry.value) + "\"";
        check(found && std::wcscmp(value, entry.value) == 0, name.c_str(),
              found ? "reads \"" + narrow(value) + "\"" : "missing");
    }

    VS_FIXEDFILEINFO* fixed = nullptr;
    const bool hasFixed =
        ::VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) && fixed != nullptr;
    // 0xFEEF04BD is the signature that marks a valid fixed part, so it is checked before the file
    // type is believed.
    check(hasFixed && fixed->dwSignature == 0xFEEF04BD && (fixed->dwFileType == VFT_APP),
          "version: fixed part describes an application");
}

#pragma pack(push, 2)
struct IconGroupHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
// With packing to 2 bytes an entry takes 14 bytes, as in the resource. Natural alignment would pad
// it to 16, and each entry after the first would be read from the wrong place. The id names the
// RT_ICON resource that holds the image.
struct IconGroupEntry {
    BYTE width;
    BYTE height;
    BYTE colorCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

// Gives the address and size of a resource in this executable, or null and 0 if it is missing. The
// memory belongs to the loaded module, so callers neither free it nor write to it.
std::pair<const BYTE*, DWORD> resource(LPCWSTR name, LPCWSTR type) {
    const HRSRC found = ::FindResourceW(nullptr, name, type);
    const HGLOBAL loaded = found ? ::LoadResource(nullptr, found) : nullptr;
    const void* data = loaded ? ::LockResource(loaded) : nullptr;
    return {static_cast<const BYTE*>(data), data ? ::SizeofResource(nullptr, found) : 0};
}

void checkIcon() {
    const auto [group, groupSize] = resource(MAKEINTRESOURCEW(101), RT_GROUP_ICON);
    check(group != nullptr && groupSize >= sizeof(IconGroupHeader), "icon: group 101 present");
    if (group == nullptr) {
        return;
    }
    const auto* header = reinterpret_cast<const IconGroupHeader*>(group);
    check(header->type == 1 && header->count == 10, "icon: ten images in group 101",
          std::to_string(header->count) + " images");
    // The count comes from the data itself, so the size is checked before the entries are read:
    // ten images need 6 + 10 * 14 = 146 bytes.
    if (groupSize < sizeof(IconGroupHeader) + header->count * sizeof(IconGroupEntry)) {
        check(false, "icon: group directory complete");
        return;
    }
    const auto* entries = reinterpret_cast<const IconGroupEntry*>(group + sizeof(IconGroupHeader));
    std::set<int> sides;
    for (int i = 0; i < header->count; ++i) {
        const IconGroupEntry& entry = entries[i];
        // The width is one byte and cannot hold 256, so the format writes 0 for it.
        const int side = entry.width == 0 ? 256 : entry.width;
        sides.insert(side);
        const auto [image, imageSize] = resource(MAKEINTRESOURCEW(entry.id), RT_ICON);
        HICON icon = image ? ::CreateIconFromResourceEx(const_cast<BYTE*>(image), imageSize, TRUE, 0x00030000,
                                                        side, side, LR_DEFAULTCOLOR)
                           : nullptr;
        ICONINFO iconInfo{};
        BITMAP bitmap{};
        // An icon without a colour bitmap counts as not decoded. GetObjectW fills in the bitmap's
        // real width and height, which are then compared with the size from the directory.
        const bool decoded = icon && ::GetIconInfo(icon, &iconInfo) && iconInfo.hbmColor &&
                             ::GetObjectW(iconInfo.hbmColor, sizeof(bitmap), &bitmap) != 0;
        const std::string name = "icon: " + std::to_string(side) + " px image decodes at its size";
        check(decoded && bitmap.bmWidth == side && bitmap.bmHeight == side && entry.bitCount == 32,
              name.c_str(),
              decoded ? std::to_string(bitmap.bmWidth) + "x" + std::to_string(bitmap.bmHeight)
                      : "not decoded");
        // GetIconInfo creates new bitmaps for the caller, so both are deleted here in addition to
        // the icon. The zero-initialised structure makes this work when decoding failed.
        if (iconInfo.hbmColor) {
            ::DeleteObject(iconInfo.hbmColor);
        }
        if (iconInfo.hbmMask) {
            ::DeleteObject(iconInfo.hbmMask);
        }
        if (icon) {
            ::DestroyIcon(icon);
        }
    }
    // A set drops duplicates. Together with the count of ten checked above, ten distinct sizes
    // mean that each size occurs exactly once.
    check(sides == std::set<int>{16, 20, 24, 32, 40, 48, 64, 96, 128, 256}, "icon: sizes 16 to 256");
    // Loaded without LR_SHARED, so the icon belongs to this function and has to be destroyed. The
    // one from LoadIconW in createWindow is shared and must not be.
    const HANDLE loaded =
        ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101), IMAGE_ICON, 48, 48, 0);
    check(loaded != nullptr, "icon: LoadImageW loads group 101");
    if (loaded) {
        ::DestroyIcon(static_cast<HICON>(loaded));
    }
}

// What the loader read from the manifest, through the process's default activation context.
void checkManifest() {
    const auto [data, size] = resource(MAKEINTRESOURCEW(1), RT_MANIFEST);
    check(data != nullptr && size > 0, "manifest: embedded as the process manifest (RT_MANIFEST 1)");

    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION runLevel{};
    SIZE_T written = 0;
    const bool hasRunLevel = ::QueryActCtxW(0, nullptr, nullptr, RunlevelInformationInActivationContext,
                                            &runLevel, sizeof(runLevel), &written);
    // hasRunLevel is part of both checks because runLevel starts as zeros: after a failed query
    // UiAccess would still read 0 and look right.
    check(hasRunLevel && runLevel.RunLevel == ACTCTX_RUN_LEVEL_AS_INVOKER,
          "manifest: execution level asInvoker");
    check(hasRunLevel && runLevel.UiAccess == 0, "manifest: without UI access");

    BYTE buffer[512];
    const bool hasCompatibility = ::QueryActCtxW(
        0, nullptr, nullptr, CompatibilityInformationInActivationContext, buffer, sizeof(buffer), &written);
    // {8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}: Windows 10 and later. The elements' layout
    // differs between SDKs (newer ones add the highest version tested), so the answer is
    // searched for the identifier rather than read through one layout.
    constexpr GUID kWindows10 = {
        0x8e0f7a12, 0xbfb3, 0x4fe8, {0xb9, 0xa5, 0x48, 0xfd, 0x50, 0xa1, 0x5a, 0x9a}};
    const auto* windows10Bytes = reinterpret_cast<const BYTE*>(&kWindows10);
    // If the query fails the range is empty, the search returns its end and the check fails. The
    // cap keeps the range inside the buffer whatever size was reported.
    const BYTE* end = buffer + (hasCompatibility ? std::min<SIZE_T>(written, sizeof(buffer)) : 0);
    const bool windows10 = std::search(static_cast<const BYTE*>(buffer), end, windows10Bytes,
                                       windows10Bytes + sizeof(GUID)) != end;
    check(windows10, "manifest: supported OS Windows 10 and later");

    wchar_t awareness[64] = {};
    // The size is given in wide characters, not bytes, which is why it is 64 for this array.
    const bool hasAwareness =
        ::QueryActCtxSettingsW(0, nullptr, L"http://schemas.microsoft.com/SMI/2016/WindowsSettings",
                               L"dpiAwareness", awareness, 64, &written);
    check(hasAwareness && std::wcscmp(awareness, L"PerMonitorV2") == 0,
          "manifest: DPI awareness PerMonitorV2",
          hasAwareness ? "reads \"" + narrow(awareness) + "\"" : "missing");
    // Reads the awareness actually in force for this thread. Both per-monitor versions map to this
    // same value, so only the text check above tells PerMonitorV2 from the first version.
    check(::GetAwarenessFromDpiAwarenessContext(::GetThreadDpiAwarenessContext()) ==
              DPI_AWARENESS_PER_MONITOR_AWARE,
          "manifest: applied, the process runs per-monitor DPI aware");
}

// The groups share the failure counter, and a failed check does not stop the ones after it.
// checkNonClientDpiScaling creates the only window of this mode, so the value recorded at creation
// is its own.
int runChecks() {
    checkThemeMessages();
    checkNonClientDpiScaling();
    checkConsole();
    checkVersionInformation();
    checkIcon();
    checkManifest();
    return failures;
}

} // namespace

int main(int argc, char* argv[]) {
    const std::string mode = argc > 1 ? argv[1] : "";
    // An internal mode, left out of the usage text. It prints no check lines, because its exit
    // code alone answers runChild.
    if (mode == "console-child") {
        return runConsoleChild();
    }
    if (mode == "theme" && argc == 3) {
        return runTheme(argv[2]);
    }
    if (mode == "checks") {
        return runChecks();
    }
    std::fprintf(stderr, "usage: halvern_win32_test theme dark|light|unchanged | checks\n");
    // A wrong call gets a code of its own, well away from 0 and from a small number of failures.
    return 100;
}
