#include "main.h"

#include "models/iso_date_time.h"
#include "network/tls_trust.h"
#include "root/corvane_qel_app.h"
#include "services/client_config.h"
#include "services/debug_log.h"
#include "services/log_file.h"
#include "theme/app_theme.h"
#include "theme/font_configuration.h"

#include <QApplication>
#include <QLocale>
#include <QStandardPaths>

namespace qel {

namespace {

// The engine's services for the installed program: the default stores and clock, and the
// backend this installation is configured for.
EngineServices installedServices() {
    const BackendSources sources = installedBackendSources();
    const BackendChoice backend = chooseBackendUrl(sources);
    // The file's other lines were reported with the backend's choice; here only its ca_file.
    backend::setConfiguredExtraCaFile(readClientConfigFile(sources.configFile).caFile, sources.configFile);
    // A refused or misread setting is the administrator's to see, so it is a warning, not a
    // line of the debug log that distributions switch off.
    for (const QString& problem : backend.problems) {
        qCWarning(lcQel).noquote() << problem;
    }
    debugLog(QStringLiteral("Backend: ") + (backend.url.isEmpty() ? QStringLiteral("none") : backend.url) +
             QStringLiteral(" (from ") + backend.origin + QLatin1Char(')'));
    EngineServices services;
    services.backendUrl = backend.url;
    return services;
}

} // namespace

void prepareProcess() {
    readSystemTimeZoneOnce();
    // Last: it starts a thread, and the time zone has to be set before any.
    startReadingFontConfiguration();
}

void prepareApplication() {
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    // The name the platform sees for the application. Qt's own texts (dialog buttons,
    // tooltips) stay US English whatever display language the user picks.
    QCoreApplication::setApplicationName(QStringLiteral("Corvane QEL - Halvern"));
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
    LogFile::install(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
                     QStringLiteral("/logs"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The theme's first step loads the icon font, the process's first font look-up.
    finishReadingFontConfiguration();
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        AppTheme::install(*application);
    }
}

QWidget* createApplicationRoot(const QStringList& /*arguments*/, QWidget* parent) {
    prepareApplication();
    if (parent && parent->window()->font() != QApplication::font()) {
        qCWarning(lcQel) << "The window was made before prepareApplication(): it and the screens in it keep"
                            " the platform's font";
    }
    return new CorvaneQelApp(installedServices(), parent);
}

} // namespace qel

const qel::ApplicationEntry* qelApplicationEntry() {
    static constexpr qel::ApplicationEntry entry{qel::prepareProcess, qel::prepareApplication,
                                                 qel::createApplicationRoot};
    return &entry;
}
