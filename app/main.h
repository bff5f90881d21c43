#pragma once

// The application library's one entry point. The host executable creates the Qt
// application object and the top-level window, then asks the library for the root view.

#include <QStringList>

class QWidget;

#if defined(_WIN32)
#if defined(QEL_APP_BUILDING)
#define QEL_APP_EXPORT __declspec(dllexport)
#else
#define QEL_APP_EXPORT __declspec(dllimport)
#endif
#elif defined(QEL_APP_BUILDING)
#define QEL_APP_EXPORT __attribute__((visibility("default")))
#else
#define QEL_APP_EXPORT
#endif

namespace qel {

// Process-wide settings that have to be made before the Qt application object or any other
// thread exists; the host calls it first thing in main(). It also starts reading the
// system's font configuration on a thread of its own, which prepareApplication() waits for.
QEL_APP_EXPORT void prepareProcess();

// Prepares the process-wide application settings (name, locale, fonts, style sheet), once.
// Call it after the Qt application object is made and before any widget is: a widget made
// before keeps the platform's font, as Qt hands a new application font on to the widgets
// that exist only once the event loop runs (the window, and every screen inside it, would
// draw whatever the style sheet does not size in the platform's 9-point font).
QEL_APP_EXPORT void prepareApplication();

// Returns a new root view (`CorvaneQelApp`) owned by `parent`, preparing the application
// first if that was not done. `arguments` are the command-line arguments the host received;
// the application does not use them.
QEL_APP_EXPORT QWidget* createApplicationRoot(const QStringList& arguments, QWidget* parent);

// The three functions above, for a host that loads the library at run time and looks them up
// by one unmangled name (halvern on Windows loads data\app.dll so).
struct ApplicationEntry {
    void (*prepareProcess)();
    void (*prepareApplication)();
    QWidget* (*createApplicationRoot)(const QStringList& arguments, QWidget* parent);
};

} // namespace qel

// The name a host looks up: "qelApplicationEntry".
extern "C" QEL_APP_EXPORT const qel::ApplicationEntry* qelApplicationEntry();
