#pragma once

// Which flights the flight operations screen shows: a movement-type filter and a free-text
// search over the names and codes an operator types.

#include "models/models.h"

#include <QList>
#include <QString>

namespace qel {

// Type filter values; any other value is compared with `flightType` as it stands.
inline constexpr auto kFlightTypeAll = "ALL";
inline constexpr auto kFlightTypeDeparture = "DEPARTURE";
inline constexpr auto kFlightTypeArrival = "ARRIVAL";

// Which flights pass both filters. `typeFilter` "ALL" lets every type through, otherwise
// `flightType` must equal it exactly (case-sensitive). An empty `searchText` lets everything
// through; otherwise its lower-case form must occur in the lower-case text of the flight
// number, airline name, destination name, origin name, destination code or origin code. No
// other field is searched (not the registration, aircraft type, stand, gate or status). The
// caller passes the search text already trimmed.
class FlightFilter {
public:
    FlightFilter(QString typeFilter, const QString& searchText);
    bool accepts(const FlightRecord& flight) const;

private:
    QString _type;
    QString _needle; // lower case
    bool _asciiNeedle;
};

// The flights of `flights` that pass both filters, in list order.
QList<FlightRecord> filterFlights(const QList<FlightRecord>& flights, const QString& typeFilter,
                                  const QString& searchText);

} // namespace qel
