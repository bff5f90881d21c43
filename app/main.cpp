#include "main.h"

#include "root/corvane_qel_app.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QLocale>

namespace qel {

QWidget* createApplicationRoot(const QStringList& /*arguments*/, QWidget* parent) {
    // The name the platform sees for the application. Qt's own texts (dialog buttons,
    // tooltips) stay US English whatever display language the user picks.
    QCoreApplication::setApplicationName(QStringLiteral("Corvane QEL - Halvern"));
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        AppTheme::install(*application);
    }
    return new CorvaneQelApp({}, parent);
}

} // namespace qel
