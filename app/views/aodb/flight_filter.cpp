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

char16_t lowerAscii(char16_t c) {
    return char16_t(c - u'A') < 26 ? char16_t(c + (u'a' - u'A')) : c;
}

// Whether the ASCII text `field` holds `needle` (ASCII, lower case), the case of letters
// aside. A plain loop: the fields are a few words long, and a search over 100,000 flights asks
// this of six fields each, where Qt's case-insensitive search folds every character through
// its Unicode tables.
bool asciiContainsFolded(QStringView field, QStringView needle) {
    if (needle.isEmpty())
        return true;
    const qsizetype last = field.size() - needle.size();
    const char16_t* const text = field.utf16();
    const char16_t* const wanted = needle.utf16();
    for (qsizetype at = 0; at <= last; ++at) {
        if (lowerAscii(text[at]) != wanted[0])
            continue;
        qsizetype matched = 1;
        while (matched < needle.size() && lowerAscii(text[at + matched]) == wanted[matched])
            ++matched;
        if (matched == needle.size())
            return true;
    }
    return false;
}

bool foundIn(const QString& field, const QString& needle, bool asciiNeedle) {
    // Between ASCII texts a case-insensitive search, done without lower-casing copies; other
    // texts are lower-cased (some characters outside ASCII lower-case to ASCII ones, or to more
    // than one character).
    if (asciiNeedle && isAscii(field))
        return asciiContainsFolded(field, needle);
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
