#include "views/aodb/flight_filter.h"

namespace qel {

namespace {

bool isAscii(QStringView text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// The lower-cased needle searched in the lower-cased fields. Between ASCII texts that is a
// case-insensitive search, done without lower-casing copies; other texts are lower-cased
// (some characters outside ASCII lower-case to ASCII ones, or to more than one character).
class Needle {
public:
    explicit Needle(const QString& searchText) : _lower(searchText.toLower()), _ascii(isAscii(_lower)) {}

    bool isEmpty() const { return _lower.isEmpty(); }

    bool foundIn(const QString& field) const {
        if (_ascii && isAscii(field))
            return field.contains(_lower, Qt::CaseInsensitive);
        return field.toLower().contains(_lower);
    }

private:
    QString _lower;
    bool _ascii;
};

bool matches(const FlightRecord& flight, const Needle& needle) {
    for (const QString* field : {&flight.flightNumber, &flight.airlineName, &flight.destinationName,
                                 &flight.originName, &flight.destinationIata, &flight.originIata}) {
        if (needle.foundIn(*field))
            return true;
    }
    return false;
}

bool typePasses(const FlightRecord& flight, const QString& typeFilter) {
    return typeFilter == QLatin1String(kFlightTypeAll) || flight.flightType == typeFilter;
}

} // namespace

QList<FlightRecord> filterFlights(const QList<FlightRecord>& flights, const QString& typeFilter,
                                  const QString& searchText) {
    const Needle needle(searchText);
    QList<FlightRecord> shown;
    for (const FlightRecord& flight : flights) {
        if (typePasses(flight, typeFilter) && (needle.isEmpty() || matches(flight, needle)))
            shown.append(flight);
    }
    return shown;
}

} // namespace qel
