/*
 * Builds flight, bag and invoice rows by using the row's index to step through small fixed tables
 * and to fill in numbers with remainders. The index is divided by a different small number for
 * some of the table lookups, so that airline, place and aircraft do not change in lockstep.
 * Nothing is written here and no state is kept between calls: the caller supplies the index, the
 * record id and the reference time, and stores the row it gets back. Indexes must not be negative,
 * because the remainders become array positions and parts of codes.
 */
#include "seed/synthetic_seed.h"

#include <array>

namespace qel::backend {

namespace {

struct Airline {
    const char* code;
    const char* name;
};
constexpr std::array kAirlines{Airline{"EK", "Emirates"},   Airline{"BA", "British Airways"},
                               Airline{"LH", "Lufthansa"},  Airline{"SQ", "Singapore Airlines"},
                               Airline{"FZ", "flydubai"},   Airline{"QR", "Qatar Airways"},
                               Airline{"AF", "Air France"}, Airline{"TK", "Turkish Airlines"}};

struct Place {
    const char* iata;
    const char* name;
};
constexpr std::array kPlaces{Place{"LHR", "London Heathrow"},
                             Place{"JFK", "New York JFK"},
                             Place{"FRA", "Frankfurt"},
                             Place{"SIN", "Singapore Changi"},
                             Place{"BKK", "Bangkok Suvarnabhumi"},
                             Place{"DOH", "Hamad Int Doha"},
                             Place{"CDG", "Paris Charles de Gaulle"},
                             Place{"IST", "Istanbul"},
                             Place{"BOM", "Mumbai"},
                             Place{"SYD", "Sydney"}};

// The take-off weight is in tonnes and sets an invoice's landing fee. The seat count caps a
// flight's passengers and sets the passenger charge.
struct Aircraft {
    const char* type;
    double mtow;
    int seats;
};
constexpr std::array kAircraft{Aircraft{"A380-800", 575.0, 489}, Aircraft{"B777-300ER", 351.5, 354},
                               Aircraft{"B787-9", 254.0, 214},   Aircraft{"A330-300", 242.0, 255},
                               Aircraft{"A350-900", 283.0, 290}, Aircraft{"B737-MAX8", 82.2, 162}};

constexpr std::array kBagStatuses{"CHECKED_IN", "SCREENED", "SORTED", "LOADED_RAMP"};
constexpr std::array kInvoiceStatuses{"ISSUED", "PAID", "OVERDUE", "DISPATCHED"};

// Wraps round the end of the table: index 9 in the eight airlines gives entry 1. A negative index
// would give a negative remainder, which the cast turns into a huge position outside the array.
template <typename Array> const auto& pick(const Array& array, qint64 index) {
    return array[size_t(index % qint64(array.size()))];
}

// Spreads flights over the two days around the seeding moment, about one a minute.
constexpr qint64 kWindowSeconds = 48 * 60 * 60;

} // namespace

// Even indexes become departures and odd ones arrivals. The given airport is then the origin or
// the destination, and the place from the table takes the other end.
RecordRow syntheticFlight(qint64 index, qint64 id, const Airport& airport, const QDateTime& t0) {
    const Airline& airline = pick(kAirlines, index);
    const Place& other = pick(kPlaces, index / 3);
    const Aircraft& aircraft = pick(kAircraft, index / 7);
    const bool departure = index % 2 == 0;
    // Index 0 falls 86400 seconds before t0 and each further index 61 seconds later, so index 1416
    // is at -24 and index 1417 at +37. Index 2833 passes the end of the window and starts again at
    // -86387. Because 61 shares no factor with the window length, an offset comes back only after
    // 172800 flights.
    const qint64 offset = (index * 61) % kWindowSeconds - kWindowSeconds / 2;
    const bool past = offset < 0;
    // Leaves 0 to 39 seats empty. The smallest aircraft has 162 seats, so the result stays at 123
    // or more; a table entry with fewer than 39 seats could make it negative.
    const qint64 booked = aircraft.seats - index % 40;
    const qint64 boarded = past ? booked : 0;
    const QString status = past ? (departure ? "DEPARTED" : "ARRIVED") : "SCHEDULED";

    // The codes repeat for large counts: flight numbers after 9000 rows and registrations after
    // 100000. Only the id, which the caller chooses, can tell such rows apart.
    RecordRow row{
        {"id", id},
        {"flight_number", QStringLiteral("%1 %2").arg(QLatin1String(airline.code)).arg(1000 + index % 9000)},
        {"airline_code", airline.code},
        {"airline_name", airline.name},
        {"flight_type", departure ? "DEPARTURE" : "ARRIVAL"},
        {"origin_iata", departure ? airport.iataCode : QString::fromLatin1(other.iata)},
        {"origin_name", departure ? airport.city : QString::fromLatin1(other.name)},
        {"destination_iata", departure ? QString::fromLatin1(other.iata) : airport.iataCode},
        {"destination_name", departure ? QString::fromLatin1(other.name) : airport.city},
        {"scheduled_time", t0.addSecs(offset)},
        {"aircraft_type", aircraft.type},
        {"registration", QStringLiteral("SY-%1").arg(index % 100000, 5, 10, QLatin1Char('0'))},
        {"mtow_tonnes", aircraft.mtow},
        {"stand_code", QStringLiteral("S%1").arg(index % 120 + 1)},
        {"runway", departure ? "30R" : "30L"},
        {"pax_booked", booked},
        {"pax_boarded", boarded},
        {"baggage_pieces", boarded},
        {"status", status}};
    // A flight gets either a gate or a carousel, and the other key is absent from the row. Index 0
    // gives G-01, and index 1 gives Belt 2.
    if (departure)
        row.insert("gate_code", QStringLiteral("G-%1").arg(index % 80 + 1, 2, 10, QLatin1Char('0')));
    else
        row.insert("carousel_code", QStringLiteral("Belt %1").arg(index % 6 + 1));
    // A flight that has happened is 0 to 899 seconds late. A scheduled one has no actual time at
    // all.
    if (past)
        row.insert("actual_time", t0.addSecs(offset + index % 900));
    return row;
}

// The status follows the index through four steps, and both clearance flags are derived from it so
// that they cannot contradict it. Index 1 is SCREENED, which is cleared but not authorized to
// load; index 2 is SORTED, which is both.
RecordRow syntheticBag(qint64 index, qint64 id, const QDateTime& t0) {
    const Place& destination = pick(kPlaces, index);
    const Airline& airline = pick(kAirlines, index / 5);
    const QString status = QString::fromLatin1(pick(kBagStatuses, index));
    // Index 42 gives the tag 0900000042, seat 43A and 23.4 kg. The PNR is the index in base 36, so
    // index 35 gives SY000Z and index 36 gives SY0010; it grows longer once four digits are not
    // enough. Weights stay between 12.0 and 29.9 kg.
    RecordRow row{
        {"id", id},
        {"bag_tag", QStringLiteral("09%1").arg(index, 8, 10, QLatin1Char('0'))},
        {"flight_number",
         QStringLiteral("%1 %2").arg(QLatin1String(airline.code)).arg(1000 + index / 200 % 9000)},
        {"passenger_name", QStringLiteral("Passenger %1").arg(index + 1)},
        {"pnr", QStringLiteral("SY%1").arg(QString::number(index, 36).toUpper().rightJustified(4, '0'))},
        {"seat_number", QStringLiteral("%1%2").arg(index % 60 + 1).arg(QChar(char16_t(u'A' + index % 6)))},
        {"destination_iata", destination.iata},
        {"weight_kg", 12.0 + double(index * 7 % 180) / 10.0},
        {"status", status},
        {"security_cleared", status != QLatin1String("CHECKED_IN")},
        {"authorized_to_load", status == QLatin1String("SORTED") || status == QLatin1String("LOADED_RAMP")},
        {"last_scanned_at", t0.addSecs(-(index % 7200))}};
    // Forty consecutive indexes share a container number, and the ten of them that are loaded
    // carry it: index 3 gives AKE-30000 and index 43 gives AKE-30001.
    if (status == QLatin1String("LOADED_RAMP"))
        row.insert("uld_container", QStringLiteral("AKE-%1").arg(30000 + index / 40));
    return row;
}

// The total is the sum of the five charges stored beside it, so a new charge has to be added in
// both places. For index 0 the A380-800 pays 4887.5 for landing, 125 for parking, 250 for the
// aerobridge, 7335 for its 489 seats and 950 for handling, 13547.5 in all.
RecordRow syntheticInvoice(qint64 index, qint64 id, const Airport& airport, const QDateTime& t0) {
    const Airline& airline = pick(kAirlines, index);
    const Aircraft& aircraft = pick(kAircraft, index / 3);
    const double landing = aircraft.mtow * 8.5;
    const double parking = 125.0 * double(1 + index % 8);
    const double aerobridge = 250.0;
    const double paxService = 15.0 * aircraft.seats;
    const double handling = 950.0;
    const QDate issued = t0.date().addDays(-(index % 60));
    // The year in the number comes from t0, not from the issue date, which can lie up to 59 days
    // earlier and so in the previous year.
    return RecordRow{
        {"id", id},
        {"invoice_number",
         QStringLiteral("INV-%1-%2-%3").arg(airport.iataCode).arg(t0.date().year()).arg(2000 + index)},
        {"airline_code", airline.code},
        {"airline_name", airline.name},
        {"aircraft_type", aircraft.type},
        {"mtow_tonnes", aircraft.mtow},
        {"landing_fee", landing},
        {"parking_fee", parking},
        {"aerobridge_fee", aerobridge},
        {"pax_service_charge", paxService},
        {"ground_handling_charge", handling},
        {"total_amount", landing + parking + aerobridge + paxService + handling},
        {"currency", "USD"},
        {"status", pick(kInvoiceStatuses, index)},
        {"issued_date", issued.toString(Qt::ISODate)},
        {"due_date", issued.addDays(30).toString(Qt::ISODate)}};
}

} // namespace qel::backend
