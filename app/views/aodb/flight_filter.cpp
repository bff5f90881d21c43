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

bool foundIn(const QString& field, const QString& needle, bool asciiNeedle) {
    // Between ASCII texts a case-insensitive search, done without lower-casing copies; other
    // texts are lower-cased (some characters outside ASCII lower-case to ASCII ones, or to more
    // than one character).
    if (asciiNeedle && isAscii(field))
        return field.contains(needle, Qt::CaseInsensitive);
    return field.toLower().contains(needle);
}

} // namespace

FlightFilter::FlightFilter(QString typeFilter, const QString& searchText)
    : _type(std::move(typeFilter)), _needle(searchText.toLower()), _asciiNeedle(isAscii(_needle)) {}

bool FlightFilter::accepts(const FlightRecord& flight) const {
    if (_type != QLatin1String(kFlightTypeAll) && flight.flightType != _type)
        return false;
    if (_needle.isEmpty())
        return true;
    for (const QString* field : {&flight.flightNumber, &flight.airlineName, &flight.destinationName,
                                 &flight.originName, &flight.destinationIata, &flight.originIata}) {
        if (foundIn(*field, _needle, _asciiNeedle))
            return true;
    }
    return false;
}

QList<FlightRecord> filterFlights(const QList<FlightRecord>& flights, const QString& typeFilter,
                                  const QString& searchText) {
    const FlightFilter filter(typeFilter, searchText);
    QList<FlightRecord> shown;
    for (const FlightRecord& flight : flights) {
        if (filter.accepts(flight))
            shown.append(flight);
    }
    return shown;
}

} // namespace qel
