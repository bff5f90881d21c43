/*
 * Shows a bold heading and a fixed English note for a given screen index. The constructor builds
 * the labels once, and refresh() rewrites only the heading from the engine's current language, so
 * a language change needs no rebuild.
 */
#include "views/shell/placeholder_view.h"

#include "localization/app_localizations.h"
#include "services/qel_engine.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qel {

PlaceholderView::PlaceholderView(int screenIndex, QelEngine& engine, QWidget* parent)
    : EngineView(engine, parent), _screenIndex(screenIndex) {
    setObjectName(QStringLiteral("placeholderView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    _title = new QLabel(this);
    _title->setObjectName(QStringLiteral("screenTitle"));
    QFont font = _title->font();
    font.setPixelSize(22);
    font.setBold(true);
    _title->setFont(font);
    layout->addWidget(_title);
    auto* note = new QLabel(QStringLiteral("This module is being prepared."), this);
    layout->addWidget(note);
    layout->addStretch();
    // Must come after _title is created, because refresh() writes through that pointer. Inside the
    // constructor the call resolves to this class's own refresh().
    refresh();
}

void PlaceholderView::refresh() {
    _title->setText(screenTitle(_screenIndex, engine().languageCode));
}

QString PlaceholderView::screenTitle(int screenIndex, const QString& languageCode) {
    switch (screenIndex) {
    case 0:
        return AppLocalizations::t(QStringLiteral("nav_aocc"), languageCode);
    case 1:
        return AppLocalizations::t(QStringLiteral("nav_aodb"), languageCode);
    case 2:
        return AppLocalizations::t(QStringLiteral("nav_rms"), languageCode);
    case 3:
        return AppLocalizations::t(QStringLiteral("nav_fids"), languageCode);
    case 4:
        return AppLocalizations::t(QStringLiteral("nav_acdm"), languageCode);
    case 5:
        return AppLocalizations::t(QStringLiteral("nav_billing"), languageCode);
    case 6:
        return QStringLiteral("BRS Baggage 753");
    case 7:
        return QStringLiteral("FBO VIP Terminal");
    case 8:
        return QStringLiteral("Ramp GSE Fleet");
    // Index 9 and every number outside 0 to 8 share this title, so an unexpected index still gets
    // a heading: 12 reads the same as 9.
    default:
        return AppLocalizations::t(QStringLiteral("nav_settings"), languageCode);
    }
}

} // namespace qel
