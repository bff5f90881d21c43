#pragma once

// What the baggage reconciliation screen computes from the engine's bags: which bags the
// flight and status filters let through, the four counters over all bags, and the texts and
// colours a bag's row shows.

#include "models/models.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

namespace qel {

// The filter value that lets every flight or status through.
inline constexpr auto kBagFilterAll = "ALL";

// The fixed choice lists: the flight filter is not derived from the bags present.
const QStringList& bagFlightFilters();
const QStringList& bagStatusFilters();
const QStringList& uldContainers();
// The container a bag without one is loaded into by its row's "Ramp Load".
inline constexpr auto kDefaultUldContainer = "AKE-10492";

// Which bags the table shows: those whose flight number equals the flight filter and whose
// status equals the status filter, exactly; "ALL" lets every flight or status through.
class BagFilter {
public:
    BagFilter(const QString& flight, const QString& status);
    bool accepts(const BrsBag& bag) const {
        return (_anyFlight || bag.flightNumber == _flight) && (_anyStatus || bag.status == _status);
    }

private:
    QString _flight;
    QString _status;
    bool _anyFlight;
    bool _anyStatus;
};

// The counters, always over every bag.
struct BagCounts {
    qsizetype total = 0;
    qsizetype loaded = 0;     // "LOADED_RAMP"
    qsizetype screened = 0;   // "SCREENED", "SORTED" or "LOADED_RAMP"
    qsizetype authorized = 0; // authorizedToLoad
};
BagCounts countBags(const QList<BrsBag>& bags);

// Row texts.
QString bagSeatAndPnr(const BrsBag& bag);     // "02A • PNR74A", "-- • PNR74A" without a seat
QString bagWeight(const BrsBag& bag);         // "23.5 kg", "21.0 kg"
QString bagUld(const BrsBag& bag);            // the container, or "BULK HOLD"
QString bagStatusText(const QString& status); // underscores as spaces
QColor bagStatusColor(const QString& status);
bool isBagReconciled(const BrsBag& bag); // status "LOADED_RAMP"

} // namespace qel
