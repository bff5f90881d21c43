/*
 * Supplies the baggage screen's rules as plain functions over bags: the fixed choices, the
 * counters, and the text and colour of a row. Statuses are compared exactly, case included, so one
 * that matches none of the three constants adds to neither the loaded nor the screened counter and
 * gets the amber colour.
 */
#include "views/brs/bag_manifest.h"

#include "theme/app_theme.h"

namespace qel {

namespace {

const QLatin1String kLoadedRamp("LOADED_RAMP");
const QLatin1String kSorted("SORTED");
const QLatin1String kScreened("SCREENED");

} // namespace

const QStringList& bagFlightFilters() {
    // "ALL" has to stay first: the filter box opens on entry 0, and the view's own filter values
    // start at "ALL". The same holds for the status list.
    static const QStringList filters = {QString::fromLatin1(kBagFilterAll), QStringLiteral("EK 201"),
                                        QStringLiteral("EK 405"), QStringLiteral("SQ 495")};
    return filters;
}

const QStringList& bagStatusFilters() {
    static const QStringList filters = {QString::fromLatin1(kBagFilterAll), QStringLiteral("CHECKED_IN"),
                                        QStringLiteral("SCREENED"), QStringLiteral("SORTED"),
                                        QStringLiteral("LOADED_RAMP")};
    return filters;
}

const QStringList& uldContainers() {
    static const QStringList containers = {QString::fromLatin1(kDefaultUldContainer),
                                           QStringLiteral("AKE-20811"), QStringLiteral("AKE-33019"),
                                           QStringLiteral("BULK-HOLD-R1")};
    return containers;
}

// The comparison with "ALL" is made once here, so accepts() only has to test two flags for an
// unfiltered bag.
BagFilter::BagFilter(const QString& flight, const QString& status)
    : _flight(flight), _status(status), _anyFlight(flight == QLatin1String(kBagFilterAll)),
      _anyStatus(status == QLatin1String(kBagFilterAll)) {}

BagCounts countBags(const QList<BrsBag>& bags) {
    BagCounts counts;
    counts.total = bags.size();
    for (const BrsBag& bag : bags) {
        // A loaded bag also counts as screened, so the counters overlap and do not add up to the
        // total. Authorization is counted apart from status. One bag each in LOADED_RAMP, SORTED
        // and CHECKED_IN, the first two authorized, gives total 3, loaded 1, screened 2,
        // authorized 2.
        if (bag.status == kLoadedRamp) {
            ++counts.loaded;
            ++counts.screened;
        } else if (bag.status == kScreened || bag.status == kSorted) {
            ++counts.screened;
        }
        if (bag.authorizedToLoad)
            ++counts.authorized;
    }
    return counts;
}

QString bagSeatAndPnr(const BrsBag& bag) {
    return bag.seatNumber.value_or(QStringLiteral("--")) + QStringLiteral(" \u2022 ") + bag.pnr;
}

QString bagWeight(const BrsBag& bag) {
    return QString::number(bag.weightKg, 'f', 1) + QStringLiteral(" kg");
}

QString bagUld(const BrsBag& bag) {
    // The fallback applies only when the container is absent; a container that is present but
    // empty is returned as an empty text.
    return bag.uldContainer.value_or(QStringLiteral("BULK HOLD"));
}

QString bagStatusText(const QString& status) {
    QString text = status;
    return text.replace(QLatin1Char('_'), QLatin1Char(' '));
}

QColor bagStatusColor(const QString& status) {
    if (status == kLoadedRamp)
        return QColor::fromRgba(AppTheme::kGreen);
    if (status == kSorted)
        return QColor::fromRgba(AppTheme::kBlue);
    if (status == kScreened)
        return QColor::fromRgba(AppTheme::kSecondary);
    return QColor::fromRgba(AppTheme::kAmber);
}

bool isBagReconciled(const BrsBag& bag) {
    return bag.status == kLoadedRamp;
}

} // namespace qel
