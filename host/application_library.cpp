/*
 * Gets the application's entry points: Windows finds one export by name at run time, other systems
 * call the linked function directly.
 */
#include "application_library.h"

#ifdef _WIN32
#include "win32/application_library.h"
#endif

namespace halvern {

#ifdef _WIN32

const qel::ApplicationEntry* loadApplication() {
    using EntryFunction = const qel::ApplicationEntry* (*)();
    std::wstring error;
    void* address = win32::loadFromExecutableFolder(L"data\\app.dll", "qelApplicationEntry", error);
    if (!address) {
        win32::reportStartFailure(error);
        return nullptr;
    }
    // The cast is unchecked, so the export must keep exactly this signature.
    return reinterpret_cast<EntryFunction>(address)();
}

#else

const qel::ApplicationEntry* loadApplication() {
    return qelApplicationEntry();
}

#endif

} // namespace halvern
