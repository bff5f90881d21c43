#include "theme/font_configuration.h"

#if defined(QEL_HAVE_FONTCONFIG)
#include <fontconfig/fontconfig.h>

#include <clocale>
#include <future>
#include <mutex>
#include <system_error>
#endif

namespace qel {

#if defined(QEL_HAVE_FONTCONFIG)

namespace {

// Guarded by the mutex; a std::future so that the process's end waits for the thread even
// if nothing asked for the fonts (a start-up that failed before its first widget).
struct Reading {
    std::mutex mutex;
    std::future<void> done;
    bool started = false;
};

Reading& reading() {
    static Reading instance;
    return instance;
}

} // namespace

void startReadingFontConfiguration() {
    Reading& state = reading();
    const std::lock_guard lock(state.mutex);
    if (state.started)
        return;
    state.started = true;
    // fontconfig reads numbers in its configuration through the C locale's decimal point. The
    // Qt application object sets the locale from the environment when it is made, which would
    // then be while the thread reads; it is set to the same here, before the thread starts.
    std::setlocale(LC_ALL, "");
    // FcInit loads the default configuration and every font cache, and makes it the one the
    // whole process uses, Qt included. fontconfig is safe to use from any thread. It reads the
    // environment (HOME, XDG_*) as it goes, while Qt's platform plugin may remove a launch
    // variable (DESKTOP_STARTUP_ID); glibc removes one by moving the later entries in place
    // and frees nothing, so a read at that instant is safe and can at worst miss the entry
    // being moved.
    try {
        state.done = std::async(std::launch::async, [] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to be had: Qt's first font look-up reads the configuration, as without this.
    }
}

void finishReadingFontConfiguration() {
    Reading& state = reading();
    const std::lock_guard lock(state.mutex);
    if (state.done.valid())
        state.done.get();
}

#else

void startReadingFontConfiguration() {}
void finishReadingFontConfiguration() {}

#endif

} // namespace qel
