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
// thread exists; the host calls it first thing in main().
QEL_APP_EXPORT void prepareProcess();

// Prepares the process-wide application settings (name, locale, fonts, style sheet) and
// returns a new root view (`CorvaneQelApp`) owned by `parent`. `arguments` are the
// command-line arguments the host received; the application does not use them.
QEL_APP_EXPORT QWidget* createApplicationRoot(const QStringList& arguments, QWidget* parent);

} // namespace qel
