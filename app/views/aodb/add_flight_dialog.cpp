/*
 * Turns the texts of a ten-field form into a scheduled flight and hands it to the engine. The
 * dialog registers its fields under keys, form() reads them back under the same keys, and
 * buildScheduledFlight() cleans the texts and fills in the rest from the flight list and the time
 * it is given, touching neither widget nor engine. Submitting runs that whole path, so the id, the
 * place names and the departure time reflect the engine at that moment and not when the dialog
 * opened.
 */
#include "views/aodb/add_flight_dialog.h"

#include "services/qel_engine.h"
#include "views/aodb/flight_filter.h"

namespace qel {

namespace {

constexpr qint64 kIdOffset = 10;
constexpr qint64 kSecondsUntilDeparture = 3600;
constexpr qint64 kDefaultPaxBooked = 280;

// Each key is used twice, to declare a field in the constructor and to read it in form(); sharing
// the constant keeps the two in step.
const QString kType = QStringLiteral("type");
const QString kFlightNumber = QStringLiteral("flightNumber");
const QString kAirlineCode = QStringLiteral("airlineCode");
const QString kAirlineName = QStringLiteral("airlineName");
const QString kOriginIata = QStringLiteral("originIata");
const QString kDestinationIata = QStringLiteral("destinationIata");
const QString kAircraftType = QStringLiteral("aircraftType");
const QString kRegistration = QStringLiteral("registration");
const QString kStandCode = QStringLiteral("standCode");
const QString kGateCode = QStringLiteral("gateCode");

} // namespace

// Within one flight the origin is tested before the destination. Codes are compared exactly, so
// the caller passes one already trimmed and upper-cased.
QString placeNameForCode(const QList<FlightRecord>& flights, const QString& code) {
    // Without this, an empty code would match a flight whose own code is empty and take over its
    // place name.
    if (code.isEmpty())
        return code;
    for (const FlightRecord& flight : flights) {
        if (flight.originIata == code && !flight.originName.isEmpty())
            return flight.originName;
        if (flight.destinationIata == code && !flight.destinationName.isEmpty())
            return flight.destinationName;
    }
    return code;
}

FlightRecord buildScheduledFlight(const NewFlightForm& form, const QList<FlightRecord>& flights,
                                  const QDateTime& now) {
    FlightRecord flight;
    // A list of 5 flights gives the new one id 15, and once it has been added the next one gets
    // 16.
    flight.id = flights.size() + kIdOffset;
    flight.flightNumber = form.flightNumber.trimmed().toUpper();
    flight.airlineName = form.airlineName.trimmed();
    flight.flightType = form.flightType;
    flight.originIata = form.originIata.trimmed().toUpper();
    flight.destinationIata = form.destinationIata.trimmed().toUpper();
    // Must follow the upper-casing above, because the lookup is exact: " dxb " has become "DXB" by
    // now.
    flight.originName = placeNameForCode(flights, flight.originIata);
    flight.destinationName = placeNameForCode(flights, flight.destinationIata);
    flight.scheduledTime = now.addSecs(kSecondsUntilDeparture);
    flight.aircraftType = form.aircraftType.trimmed();
    flight.registration = form.registration.trimmed();
    // Assigning a text fills the optional even when the text is empty, so a blank stand shows as a
    // blank cell; the table's dash is for an absent value.
    flight.standCode = form.standCode.trimmed();
    flight.gateCode = form.gateCode.trimmed();
    flight.carouselCode = std::nullopt;
    flight.paxBooked = kDefaultPaxBooked;
    flight.paxBoarded = 0;
    flight.status = QStringLiteral("SCHEDULED");
    return flight;
}

AddFlightDialog::AddFlightDialog(QelEngine& engine, QWidget* parent)
    : FormDialog(QStringLiteral("Schedule New Movement (AODB)"), parent, kContentWidth), _engine(engine) {
    setObjectName(QStringLiteral("addFlightDialog"));
    addRow({{.key = kType,
             .label = QStringLiteral("Type"),
             .initial = QString::fromLatin1(kFlightTypeDeparture),
             .kind = FieldKind::Choice,
             .choices = {{QString::fromLatin1(kFlightTypeDeparture), QStringLiteral("Departure")},
                         {QString::fromLatin1(kFlightTypeArrival), QStringLiteral("Arrival")}}},
            {.key = kFlightNumber,
             .label = QStringLiteral("Flight Number"),
             .initial = QStringLiteral("EK 805")}});
    addRow({{.key = kAirlineCode,
             .label = QStringLiteral("Airline Code (IATA)"),
             .initial = QStringLiteral("EK")},
            {.key = kAirlineName,
             .label = QStringLiteral("Airline Name"),
             .initial = QStringLiteral("Emirates")}});
    addRow({{.key = kOriginIata, .label = QStringLiteral("Origin IATA"), .initial = QStringLiteral("DXB")},
            {.key = kDestinationIata,
             .label = QStringLiteral("Destination IATA"),
             .initial = QStringLiteral("SIN")}});
    addRow({{.key = kAircraftType,
             .label = QStringLiteral("Aircraft Type"),
             .initial = QStringLiteral("B777-300ER")},
            {.key = kRegistration,
             .label = QStringLiteral("Registration (Tail #)"),
             .initial = QStringLiteral("A6-ENQ")}});
    addRow({{.key = kStandCode, .label = QStringLiteral("Stand Code"), .initial = QStringLiteral("A3")},
            {.key = kGateCode, .label = QStringLiteral("Gate Code"), .initial = QStringLiteral("A-03")}});
    setActions(QStringLiteral("Schedule Flight"), QStringLiteral("Cancel"));
    // The engine is held by reference and used here, so it has to outlive the dialog.
    connect(this, &FormDialog::submitted, this, [this] { _engine.addFlight(builtFlight()); });
}

NewFlightForm AddFlightDialog::form() const {
    return {.flightType = value(kType),
            .flightNumber = value(kFlightNumber),
            .airlineCode = value(kAirlineCode),
            .airlineName = value(kAirlineName),
            .originIata = value(kOriginIata),
            .destinationIata = value(kDestinationIata),
            .aircraftType = value(kAircraftType),
            .registration = value(kRegistration),
            .standCode = value(kStandCode),
            .gateCode = value(kGateCode)};
}

// Reads the engine's list and clock anew, so two calls can give different ids and times.
FlightRecord AddFlightDialog::builtFlight() const {
    return buildScheduledFlight(form(), _engine.flights, _engine.now());
}

} // namespace qel
