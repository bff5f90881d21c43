/*
 * Builds the sample contents of the engine's operational lists and user roster and assigns them to
 * its members in one pass. One file-local builder per list returns a fresh QList by value, and
 * _initializeSeedData() calls them in turn, handing the same T0 to those whose records carry
 * date-times. The lists refer to each other only through plain text such as flight numbers, stand
 * codes and belt names, so a change to one such text has to be repeated in the other builders.
 * runSimulationStep() later advances the flights and turnarounds from the figures set here.
 */
#include "services/qel_engine.h"

// The demonstration data set of the default airport (Dubai International). Every
// date-time is one start moment T0 plus or minus a fixed number of seconds, so the data
// always looks current.

namespace qel {

namespace {

// The .example top-level domain is reserved, so an address built on it cannot reach a real
// mailbox.
const QString kSeedMailDomain = QStringLiteral("dxb-ops.example");

QString text(const char* value) {
    return QString::fromUtf8(value);
}
// The result holds a value whatever the text, an empty string included. A field that is to stay
// unset needs std::nullopt instead, as the tables below pass it.
OptionalText optional(const char* value) {
    return QString::fromUtf8(value);
}

// The two lambdas put the home airport on the right side of the route: origin for a departure,
// destination for an arrival. They capture by reference, which holds because they are only called
// before this function returns.
QList<FlightRecord> seedFlights(const QDateTime& t0) {
    const QString dxb = text("DXB");
    const QString dubai = text("Dubai");
    // `offset` is in seconds from T0: 1500 puts the first departure 25 minutes ahead.
    auto departure = [&](qint64 id, const char* number, const char* airline, const char* destIata,
                         const char* destName, qint64 offset, const char* type, const char* reg,
                         const char* stand, const char* gate, qint64 booked, qint64 boarded,
                         const char* status) {
        // The fields are filled by position and many neighbours are strings, so two swapped
        // arguments would still compile. The std::nullopt is the belt, which a departure does not
        // have.
        return FlightRecord{id,        text(number),    text(airline),  text("DEPARTURE"),  dxb,
                            dubai,     text(destIata),  text(destName), t0.addSecs(offset), text(type),
                            text(reg), optional(stand), optional(gate), std::nullopt,       booked,
                            boarded,   text(status)};
    };
    // Takes a belt where departure() takes a gate. A negative offset lies in the past: -900 is an
    // arrival 15 minutes before T0.
    auto arrival = [&](qint64 id, const char* number, const char* airline, const char* originIata,
                       const char* originName, qint64 offset, const char* type, const char* reg,
                       const char* stand, const char* belt, qint64 booked, qint64 boarded,
                       const char* status) {
        // Same field order as in departure(), with the route reversed, the gate unset and the belt
        // filled.
        return FlightRecord{id,
                            text(number),
                            text(airline),
                            text("ARRIVAL"),
                            text(originIata),
                            text(originName),
                            dxb,
                            dubai,
                            t0.addSecs(offset),
                            text(type),
                            text(reg),
                            optional(stand),
                            std::nullopt,
                            optional(belt),
                            booked,
                            boarded,
                            text(status)};
    };
    // Only the two BOARDING flights move in the simulation, by two passengers every 4 seconds. EK
    // 001 lacks 489 - 452 = 37 passengers, so its 19th step is cut off at 489 and turns the status
    // to GATE CLOSED; EK 201 lacks 174 and needs 87 steps.
    return {
        departure(1, "EK 001", "Emirates", "LHR", "London Heathrow", 1500, "A380-800", "A6-EVS", "A1", "A-01",
                  489, 452, "BOARDING"),
        departure(2, "EK 201", "Emirates", "JFK", "New York JFK", 3300, "B777-300ER", "A6-EPP", "A2", "A-02",
                  354, 180, "BOARDING"),
        departure(3, "BA 108", "British Airways", "LHR", "London Heathrow", 5400, "B787-9", "G-ZBKA", "C05",
                  "C-05", 214, 0, "SCHEDULED"),
        departure(4, "LH 631", "Lufthansa", "FRA", "Frankfurt", 8100, "A330-300", "D-AIKO", "B12", "B-12",
                  255, 0, "SCHEDULED"),
        arrival(5, "EK 384", "Emirates", "BKK", "Bangkok Suvarnabhumi", -900, "A380-800", "A6-EOZ", "A1",
                "Belt 1", 472, 472, "ARRIVED"),
        arrival(6, "SQ 494", "Singapore Airlines", "SIN", "Singapore Changi", 720, "A350-900", "9V-SMA",
                "B14", "Belt 2", 290, 290, "APPROACHING"),
        arrival(7, "FZ 742", "flydubai", "DOH", "Hamad Int Doha", 2400, "B737-MAX8", "A6-FMA", "R21",
                "Belt 4", 162, 0, "SCHEDULED"),
    };
}

// The occupied stands repeat the stand, flight number and aircraft type of the four seeded
// departures. Arrivals are not entered here, even where their flight record names a stand.
QList<ResourceStand> seedStands() {
    auto stand = [](qint64 id, const char* code, const char* terminal, const char* type, const char* category,
                    const char* status, OptionalText flight, OptionalText aircraft) {
        // The two flags are true for every seeded stand. The optional texts arrive by value and
        // are moved on, which spares a second copy.
        return ResourceStand{id,   text(code), text(terminal), text(type),        text(category),
                             true, true,       text(status),   std::move(flight), std::move(aircraft)};
    };
    return {
        stand(1, "A1", "T3", "CONTACT", "CAT_F", "OCCUPIED", optional("EK 001"), optional("A380-800")),
        stand(2, "A2", "T3", "CONTACT", "CAT_F", "OCCUPIED", optional("EK 201"), optional("B777-300ER")),
        stand(3, "A3", "T3", "CONTACT", "CAT_E", "AVAILABLE", std::nullopt, std::nullopt),
        stand(4, "B12", "T3", "CONTACT", "CAT_E", "OCCUPIED", optional("LH 631"), optional("A330-300")),
        stand(5, "B14", "T3", "CONTACT", "CAT_E", "AVAILABLE", std::nullopt, std::nullopt),
        stand(6, "C05", "T1", "CONTACT", "CAT_D", "OCCUPIED", optional("BA 108"), optional("B787-9")),
        stand(7, "R21", "T2", "REMOTE", "CAT_C", "AVAILABLE", std::nullopt, std::nullopt),
        stand(8, "R22", "T2", "REMOTE", "CAT_C", "MAINTENANCE", std::nullopt, std::nullopt),
    };
}

// A gate with a flight also carries the destination code of that flight, which has to agree with
// seedFlights(): EK 201 goes to JFK in both. The simulation changes the status of the flight, not
// that of the gate.
QList<ResourceGate> seedGates() {
    auto gate = [](qint64 id, const char* code, const char* terminal, bool jetbridge, qint64 seats,
                   const char* status, OptionalText flight, OptionalText destination) {
        return ResourceGate{id,    text(code),   text(terminal),    jetbridge,
                            seats, text(status), std::move(flight), std::move(destination)};
    };
    return {
        gate(1, "A-01", "T3", true, 450, "BOARDING", optional("EK 001"), optional("LHR")),
        gate(2, "A-02", "T3", true, 450, "BOARDING", optional("EK 201"), optional("JFK")),
        gate(3, "A-03", "T3", true, 300, "AVAILABLE", std::nullopt, std::nullopt),
        gate(4, "B-12", "T3", true, 350, "AVAILABLE", std::nullopt, std::nullopt),
        gate(5, "B-14", "T3", true, 350, "CLOSED", std::nullopt, std::nullopt),
        gate(6, "C-05", "T1", true, 280, "BOARDING", optional("BA 108"), optional("LHR")),
        gate(7, "F-08", "T2", false, 180, "AVAILABLE", std::nullopt, std::nullopt),
    };
}

// Every seeded counter names an airline, the closed one too, so CLOSED does not mean unassigned.
QList<ResourceCounter> seedCounters() {
    auto counter = [](qint64 id, const char* code, const char* airline, const char* cls, const char* status) {
        // The airline goes through optional() because that field may be unset in general, unlike
        // the code, class and status around it.
        return ResourceCounter{id, text(code), optional(airline), text(cls), text(status)};
    };
    return {
        counter(1, "D-01", "Emirates", "FIRST", "OPEN"),
        counter(2, "D-02", "Emirates", "BUSINESS", "OPEN"),
        counter(3, "D-03", "Emirates", "ECONOMY", "OPEN"),
        counter(4, "D-04", "Emirates", "BAGGAGE_DROP", "OPEN"),
        counter(5, "D-05", "Emirates", "ECONOMY", "OPEN"),
        counter(6, "C-10", "British Airways", "BUSINESS", "OPEN"),
        counter(7, "C-11", "British Airways", "ECONOMY", "OPEN"),
        counter(8, "F-01", "flydubai", "ECONOMY", "CLOSED"),
    };
}

// The codes must match the belt texts of the arrivals letter for letter, space included: "Belt 1"
// is where EK 384 from BKK is sent in seedFlights(). Status and flight are set separately, so Belt
// 5 is ACTIVE without a flight.
QList<ResourceCarousel> seedCarousels() {
    auto belt = [](qint64 id, const char* code, const char* status, OptionalText flight,
                   OptionalText origin) {
        return ResourceCarousel{id, text(code), text(status), std::move(flight), std::move(origin)};
    };
    return {
        belt(1, "Belt 1", "ACTIVE", optional("EK 384"), optional("BKK")),
        belt(2, "Belt 2", "ACTIVE", optional("SQ 494"), optional("SIN")),
        belt(3, "Belt 3", "IDLE", std::nullopt, std::nullopt),
        belt(4, "Belt 4", "ACTIVE", optional("FZ 742"), optional("DOH")),
        belt(5, "Belt 5", "ACTIVE", std::nullopt, std::nullopt),
        belt(6, "Belt 6", "IDLE", std::nullopt, std::nullopt),
    };
}

// Off-block times follow the departing flight; start-up approval 180 s after it and
// take-off `taxiSeconds` after that.
QList<TurnaroundMilestone> seedTurnarounds(const QDateTime& t0) {
    // The five figures from `deboarding` to `boarding` are percentages of work done; the
    // simulation keeps the catering and boarding ones within 0 to 100.
    auto turnaround = [&](qint64 id, const char* flight, const char* inbound, const char* reg,
                          const char* stand, qint64 offBlock, qint64 taxiSeconds, qint64 deboarding,
                          qint64 cleaning, qint64 catering, qint64 fueling, qint64 boarding,
                          const char* status) {
        // `offBlock` has to equal the offset of the same flight in seedFlights(), as nothing links
        // the two records but the flight number.
        const QDateTime tobt = t0.addSecs(offBlock);
        // For EK 001 this gives T0 + 1500 s off block, T0 + 1680 s for start-up and, with 600 s of
        // taxiing, T0 + 2280 s for take-off.
        const QDateTime tsat = tobt.addSecs(180);
        // The off-block time fills two neighbouring fields, so both start out equal. The five
        // flags and the closing text are the same for each seeded turnaround.
        return TurnaroundMilestone{id,         text(flight), text(inbound),
                                   text(reg),  text(stand),  tobt,
                                   tobt,       tsat,         tsat.addSecs(taxiSeconds),
                                   deboarding, cleaning,     catering,
                                   fueling,    boarding,     text(status),
                                   true,       true,         true,
                                   true,       false,        text("BA 117 JFK")};
    };
    // The percentages decide what the simulation does first. LH 631 has catering at 45 and needs
    // nine steps of 4 to pass the threshold of 80 (it reaches 81) before boarding starts. EK 001
    // is past it and boards at once: 92, 95, 98, then 100 and READY_PUSHBACK. While a turnaround
    // boards, its catering figure stands still.
    return {
        turnaround(1, "EK 001", "EK 002", "A6-EVS", "A1", 1500, 600, 100, 100, 100, 100, 92, "BOARDING"),
        turnaround(2, "EK 201", "EK 202", "A6-EPP", "A2", 3300, 720, 100, 100, 85, 90, 52, "BOARDING"),
        turnaround(3, "LH 631", "LH 630", "D-AIKO", "B12", 8100, 720, 100, 60, 45, 30, 0, "SERVICING"),
    };
}

// Incidents carry no date-time and therefore take no T0. The year inside their numbers is fixed
// text and does not follow the clock.
QList<AoccIncident> seedIncidents() {
    return {
        AoccIncident{
            text("INC-2026-0881"), text("Runway 30L FOD Sweep in Progress"), text("LOW"),
            text("Runway 30L / Taxiway K"),
            text("Routine high-speed FOD sweep detected minor rubber deposits; surface friction testing "
                 "nominal.")},
        AoccIncident{text("INC-2026-0882"), text("Gate A-02 Jetbridge Sensor Calibration"), text("MEDIUM"),
                     text("Terminal 3 Gate A-02"),
                     text("Docking guidance sensor recalibrating; marshaling crew stationed manually.")},
    };
}

// The seeded totals are stored as they stand; they are not recomputed from the fees.
QList<BillingInvoice> seedInvoices() {
    // `landing` is passed in and not computed from `mtow`, though the seeded pairs share one rate:
    // 575.0 x 8.5 = 4887.5, and likewise 254.0 gives 2159.0. Changing a weight means changing the
    // fee by hand.
    auto invoice = [](const char* number, const char* code, const char* airline, const char* type,
                      double mtow, double landing, double parking, double total, const char* status) {
        // The 250.0 and the closing date text are common to all seeded invoices. The date is a
        // plain string and does not move with T0.
        return BillingInvoice{text(number), text(code),   text(airline),     text(type),
                              mtow,         landing,      parking,           250.0,
                              total,        text(status), text("2026-11-17")};
    };
    return {
        invoice("INV-DXB-2026-1049", "EK", "Emirates", "A380-800", 575.0, 4887.5, 875.0, 14597.5, "ISSUED"),
        invoice("INV-DXB-2026-1048", "BA", "British Airways", "B787-9", 254.0, 2159.0, 500.0, 7069.0, "PAID"),
        invoice("INV-DXB-2026-1047", "LH", "Lufthansa", "A330-300", 242.0, 2057.0, 500.0, 7582.0, "ISSUED"),
    };
}

// The flight is a text reference only. EK 405 and SQ 495 are not among the seeded flights, so code
// that looks up the flight of a bag must cope with finding none.
QList<BrsBag> seedBags() {
    // `uld` is an OptionalText because a bag may not be in a container yet, as with the CHECKED_IN
    // one. `authorized` is given per bag and not derived from `status`.
    auto bag = [](const char* tag, const char* flight, const char* passenger, const char* pnr,
                  const char* seat, const char* destination, double weight, OptionalText uld,
                  const char* status, bool authorized) {
        return BrsBag{text(tag),         text(flight), text(passenger), text(pnr),    optional(seat),
                      text(destination), weight,       std::move(uld),  text(status), authorized};
    };
    return {
        bag("0125883912", "EK 201", "Adrian Kellerby", "PNR74A", "02A", "LHR", 23.5, optional("AKE-10492"),
            "LOADED_RAMP", true),
        bag("0125883913", "EK 201", "Irina Valkova", "PNR74B", "02B", "LHR", 21.0, optional("AKE-10492"),
            "LOADED_RAMP", true),
        bag("0125994012", "EK 405", "Sheikh Rashed Al-Kindari", "DXB901", "01A", "JFK", 28.0,
            optional("AKE-20811"), "SORTED", true),
        bag("0125994013", "EK 405", "Dr. Noreen Tsai", "DXB902", "14F", "JFK", 19.5, optional("AKE-20811"),
            "SCREENED", false),
        bag("0125330192", "SQ 495", "Julian Ashcombe", "SIN332", "05K", "SIN", 24.0, std::nullopt,
            "CHECKED_IN", false),
    };
}

// The home airport comes in as a parameter and stands second in the route for the two inbound
// movements, first for the outbound one. The other end is a four-letter ICAO code while the home
// code is an IATA one, so the two ends cannot be compared as the same kind of code.
QList<FboMovement> seedFboMovements(const QDateTime& t0, const QString& airportIata) {
    return {
        FboMovement{1, text("N770GX"), text("Bombardier Global 7500"), text("VistaJet Executive"),
                    text("EGGW"), airportIata, t0.addSecs(2700), 6, 3, text("FBO-STAND-1"),
                    text("Al-Majlis Royal Suite"), 4500, text("REQUESTED"), 3200.0, text("ON_STAND")},
        FboMovement{2, text("A6-RJZ"), text("Gulfstream G650ER"), text("Empire Aviation"), airportIata,
                    text("LSGG"), t0.addSecs(7200), 4, 2, text("FBO-STAND-2"),
                    text("Executive Falcon Lounge"), 8200, text("FUELED"), 4150.0, text("SERVICING")},
        FboMovement{3, text("LX-GVC"), text("Dassault Falcon 8X"), text("Luxaviation"), text("LFMN"),
                    airportIata, t0.addSecs(14400), 8, 3, text("FBO-STAND-3"), text("Skyline VIP Lounge"), 0,
                    text("NONE"), 2800.0, text("SCHEDULED")},
    };
}

// All five tasks belong to EK 201; only the service, the equipment, the crew and the timing vary.
QList<RampServiceTask> seedRampTasks(const QDateTime& t0) {
    auto task = [&](qint64 id, const char* service, const char* asset, const char* operatorName,
                    qint64 offset, qint64 sla, const char* status) {
        return RampServiceTask{id,          text("EK 201"),     text("A1"),         text(service),
                               text(asset), text(operatorName), t0.addSecs(offset), sla,
                               text(status)};
    };
    // Offsets and statuses agree: tasks COMPLETED or IN_PROGRESS lie before T0, the PENDING one
    // after it. The tug is set for T0 + 1800 s, ahead of the departure at T0 + 3300 s.
    return {
        task(1, "CHOCKS_ON", "RAMP-SAFETY-01", "Saeed Al-Mansoori", -1500, 2, "COMPLETED"),
        task(2, "GPU_POWER", "GPU-400HZ-04", "GroundPower Ops", -1380, 5, "COMPLETED"),
        task(3, "BAGGAGE_OFFLOAD", "BELT-LOADER-02", "Baggage Crew Alpha", -1200, 15, "IN_PROGRESS"),
        task(4, "REFUELING", "HYDRANT-DISP-11", "Aviation Fueling Services", -600, 25, "IN_PROGRESS"),
        task(5, "PUSHBACK_TUG", "LEKTRO-TUG-09", "Heavy Pushback Team", 1800, 10, "PENDING"),
    };
}

// The role words are written in upper case, as addAirportUser() stores them, and each has a row in
// the role table of roles.cpp. A word without a row there would be let into every screen.
QList<UserProfile> seedUsers() {
    auto user = [](qint64 id, const char* username, const char* mailbox, const char* fullName,
                   const char* role) {
        return UserProfile{id, text(username), text(mailbox) + QLatin1Char('@') + kSeedMailDomain,
                           text(fullName), text(role)};
    };
    // The ids run from 1 without a gap because addAirportUser() takes the list size plus one:
    // after these eight the next user gets 9. A gap here could lead to a duplicate id.
    return {
        user(1, "admin", "director", "Captain Khalid Al-Rumaithi (Director General)", "SUPERADMIN"),
        user(2, "aocc_director", "aocc", "Omar Al-Fardan (AOCC Chief)", "AOCC_DIRECTOR"),
        user(3, "ops_duty", "ops", "Laura Whitcombe (Flight Operations Desk)", "OPERATOR"),
        user(4, "ramp_supv", "ramp", "Arjun Mehrotra (Airside Turnaround Supervisor)", "RAMP_OFFICER"),
        user(5, "brs_agent", "baggage", "Karim Haddad (BRS Baggage Control)", "BRS_AGENT"),
        user(6, "finance_officer", "billing", "Irina Valkova (Aero Billing & Tariffs)", "BILLING_OFFICER"),
        user(7, "fbo_concierge", "vip", "Pierre-Alain Moreau (Executive Jet Concierge)", "FBO_MANAGER"),
        user(8, "concourse_tv", "kiosk", "Terminal 3 Public Display Kiosk", "FIDS_KIOSK"),
    };
}

} // namespace

// Replaces the lists as a whole, so whatever they held before is gone. It neither records the
// change in _journal nor calls notifyListeners(); that is left to the caller.
void QelEngine::_initializeSeedData() {
    // Read once and shared, so that records of the same flight agree to the second. Separate calls
    // to now() would let a flight and its turnaround drift apart.
    const QDateTime t0 = now();
    flights = seedFlights(t0);
    stands = seedStands();
    gates = seedGates();
    counters = seedCounters();
    carousels = seedCarousels();
    turnarounds = seedTurnarounds(t0);
    incidents = seedIncidents();
    invoices = seedInvoices();
    bags = seedBags();
    // The airport has to be set before this point: its code is put into the movements here, and a
    // later change of airport does not alter them.
    fboMovements = seedFboMovements(t0, airport.iataCode);
    rampTasks = seedRampTasks(t0);
    airportUsers = seedUsers();
}

} // namespace qel
