/*
 * Builds the whole demonstration data set in memory, for the seeder to write to the database. Each
 * list has a builder that holds a constant table of a local struct and turns its entries into rows
 * keyed by column name. Times are offsets in seconds that become date-times when added to t0. A
 * null pointer usually marks a value the entry lacks. The ids in each list run from 1 without a
 * gap, and the seeder counts on that when it numbers generated rows after them. demoDataSet()
 * pairs every list with its record table.
 */
#include "seed/demo_seed.h"

#include "store/record_tables.h"

namespace qel::backend {

namespace {

// The seeder finds an earlier demonstration airport by this id. If it changes while the IATA code
// stays, a database seeded before no longer matches, and the seed is refused because the code is
// taken.
constexpr char kDataId[] = "APT-DXB-9021";
// Also fills the airport's own end of each movement in fboMovements(). The table in flights()
// spells the code out itself, so a change here does not reach it.
constexpr char kIata[] = "DXB";
// The .example top-level domain is reserved, so mail to these users cannot reach a real mailbox.
constexpr char kEmailDomain[] = "dxb-ops.example";

// Flight mtow in tonnes by aircraft type.
double mtowOf(const QString& aircraftType) {
    static const QHash<QString, double> mtow{{"A380-800", 575.0}, {"B777-300ER", 351.5}, {"B787-9", 254.0},
                                             {"A330-300", 242.0}, {"A350-900", 283.0},   {"B737-MAX8", 82.2}};
    // The flights listed below all have their type in the map. A type added there without an entry
    // here silently gets 180 tonnes.
    return mtow.value(aircraftType, 180.0);
}

QList<RecordRow> flights(const QDateTime& t0) {
    struct F {
        // Written out by hand, while the other lists count up. It must stay 1 to n: an eighth
        // flight given id 9 would collide with the first generated flight, which the seeder would
        // number 8 + 1 = 9.
        int id;
        const char *number, *airlineCode, *airline, *type, *originIata, *originName, *destIata, *destName;
        // Seconds from t0 to the scheduled time, negative for the past: 1500 is 25 minutes ahead,
        // -900 is 15 minutes ago.
        int offset;
        const char *aircraft, *registration, *stand, *gate, *belt;
        int booked, boarded;
        const char* status;
    };
    const F table[] = {
        {1, "EK 001", "EK", "Emirates", "DEPARTURE", "DXB", "Dubai", "LHR", "London Heathrow", 1500,
         "A380-800", "A6-EVS", "A1", "A-01", nullptr, 489, 452, "BOARDING"},
        {2, "EK 201", "EK", "Emirates", "DEPARTURE", "DXB", "Dubai", "JFK", "New York JFK", 3300,
         "B777-300ER", "A6-EPP", "A2", "A-02", nullptr, 354, 180, "BOARDING"},
        {3, "BA 108", "BA", "British Airways", "DEPARTURE", "DXB", "Dubai", "LHR", "London Heathrow", 5400,
         "B787-9", "G-ZBKA", "C05", "C-05", nullptr, 214, 0, "SCHEDULED"},
        {4, "LH 631", "LH", "Lufthansa", "DEPARTURE", "DXB", "Dubai", "FRA", "Frankfurt", 8100, "A330-300",
         "D-AIKO", "B12", "B-12", nullptr, 255, 0, "SCHEDULED"},
        {5, "EK 384", "EK", "Emirates", "ARRIVAL", "BKK", "Bangkok Suvarnabhumi", "DXB", "Dubai", -900,
         "A380-800", "A6-EOZ", "A1", nullptr, "Belt 1", 472, 472, "ARRIVED"},
        {6, "SQ 494", "SQ", "Singapore Airlines", "ARRIVAL", "SIN", "Singapore Changi", "DXB", "Dubai", 720,
         "A350-900", "9V-SMA", "B14", nullptr, "Belt 2", 290, 290, "APPROACHING"},
        {7, "FZ 742", "FZ", "flydubai", "ARRIVAL", "DOH", "Hamad Int Doha", "DXB", "Dubai", 2400, "B737-MAX8",
         "A6-FMA", "R21", nullptr, "Belt 4", 162, 0, "SCHEDULED"},
    };
    QList<RecordRow> rows;
    for (const F& f : table) {
        const QDateTime scheduled = t0.addSecs(f.offset);
        // The QByteArray makes this compare the text; two plain char pointers would be compared by
        // address.
        const bool departure = QByteArray(f.type) == "DEPARTURE";
        // One bag is counted for each boarded passenger, 452 for the first flight, so a flight
        // with nobody boarded has none. The runway follows from the direction alone.
        RecordRow row{{"id", f.id},
                      {"flight_number", f.number},
                      {"airline_code", f.airlineCode},
                      {"airline_name", f.airline},
                      {"flight_type", f.type},
                      {"origin_iata", f.originIata},
                      {"origin_name", f.originName},
                      {"destination_iata", f.destIata},
                      {"destination_name", f.destName},
                      {"scheduled_time", scheduled},
                      {"aircraft_type", f.aircraft},
                      {"registration", f.registration},
                      {"mtow_tonnes", mtowOf(QString::fromLatin1(f.aircraft))},
                      {"stand_code", f.stand},
                      {"runway", departure ? "30R" : "30L"},
                      {"pax_booked", f.booked},
                      {"pax_boarded", f.boarded},
                      {"baggage_pieces", f.boarded},
                      {"status", f.status}};
        // Departures carry a gate and no belt, arrivals the reverse. The absent one is null, and
        // its column is left out of the row.
        if (f.gate)
            row.insert("gate_code", f.gate);
        if (f.belt)
            row.insert("carousel_code", f.belt);
        // An arrived flight is taken to be exactly on time: EK 384 gets an actual time of t0 - 900
        // seconds, equal to its scheduled one. An approaching flight gets only an estimate, and
        // the other states get neither.
        if (QByteArray(f.status) == "ARRIVED")
            row.insert("actual_time", scheduled);
        if (QByteArray(f.status) == "APPROACHING")
            row.insert("estimated_time", scheduled);
        rows.append(row);
    }
    return rows;
}

// The flight numbers and aircraft types of occupied stands repeat those in flights(). Nothing
// links the two tables, so a flight changed there must be changed here as well.
QList<RecordRow> stands() {
    struct S {
        const char *code, *terminal, *type, *category, *status, *flight, *aircraft;
    };
    const S table[] = {
        {"A1", "T3", "CONTACT", "CAT_F", "OCCUPIED", "EK 001", "A380-800"},
        {"A2", "T3", "CONTACT", "CAT_F", "OCCUPIED", "EK 201", "B777-300ER"},
        {"A3", "T3", "CONTACT", "CAT_E", "AVAILABLE", nullptr, nullptr},
        {"B12", "T3", "CONTACT", "CAT_E", "OCCUPIED", "LH 631", "A330-300"},
        {"B14", "T3", "CONTACT", "CAT_E", "AVAILABLE", nullptr, nullptr},
        {"C05", "T1", "CONTACT", "CAT_D", "OCCUPIED", "BA 108", "B787-9"},
        {"R21", "T2", "REMOTE", "CAT_C", "AVAILABLE", nullptr, nullptr},
        {"R22", "T2", "REMOTE", "CAT_C", "MAINTENANCE", nullptr, nullptr},
    };
    QList<RecordRow> rows;
    int id = 0;
    for (const S& s : table) {
        RecordRow row{{"id", ++id},
                      {"stand_code", s.code},
                      {"terminal", s.terminal},
                      {"stand_type", s.type},
                      {"aircraft_category", s.category},
                      {"has_fuel_hydrant", true},
                      {"has_400hz_power", true},
                      {"status", s.status}};
        // One test guards both columns, so an entry with a flight must name its aircraft too.
        if (s.flight) {
            row.insert("flight_number", s.flight);
            row.insert("aircraft_type", s.aircraft);
        }
        rows.append(row);
    }
    return rows;
}

QList<RecordRow> gates() {
    struct G {
        const char *code, *terminal;
        bool jetbridge;
        int seats;
        const char *status, *flight, *destination;
    };
    const G table[] = {
        {"A-01", "T3", true, 450, "BOARDING", "EK 001", "LHR"},
        {"A-02", "T3", true, 450, "BOARDING", "EK 201", "JFK"},
        {"A-03", "T3", true, 300, "AVAILABLE", nullptr, nullptr},
        {"B-12", "T3", true, 350, "AVAILABLE", nullptr, nullptr},
        {"B-14", "T3", true, 350, "CLOSED", nullptr, nullptr},
        {"C-05", "T1", true, 280, "BOARDING", "BA 108", "LHR"},
        {"F-08", "T2", false, 180, "AVAILABLE", nullptr, nullptr},
    };
    QList<RecordRow> rows;
    int id = 0;
    for (const G& g : table) {
        RecordRow row{{"id", ++id},
                      {"gate_code", g.code},
                      {"terminal", g.terminal},
                      {"has_jetbridge", g.jetbridge},
                      {"seating_capacity", g.seats},
                      {"status", g.status}};
        // In this table the boarding gates are the ones with a flight. Status and flight are
        // separate fields, though, so an edit to one usually needs an edit to the other.
        if (g.flight) {
            row.insert("flight_number", g.flight);
            row.insert("destination_iata", g.destination);
        }
        rows.append(row);
    }
    return rows;
}

QList<RecordRow> counters() {
    struct C {
        const char *code, *terminal, *airline, *classType, *status;
    };
    const C table[] = {
        {"D-01", "T3", "Emirates", "FIRST", "OPEN"},
        {"D-02", "T3", "Emirates", "BUSINESS", "OPEN"},
        {"D-03", "T3", "Emirates", "ECONOMY", "OPEN"},
        {"D-04", "T3", "Emirates", "BAGGAGE_DROP", "OPEN"},
        {"D-05", "T3", "Emirates", "ECONOMY", "OPEN"},
        {"C-10", "T1", "British Airways", "BUSINESS", "OPEN"},
        {"C-11", "T1", "British Airways", "ECONOMY", "OPEN"},
        {"F-01", "T2", "flydubai", "ECONOMY", "CLOSED"},
    };
    QList<RecordRow> rows;
    int id = 0;
    for (const C& c : table)
        rows.append(RecordRow{{"id", ++id},
                              {"counter_code", c.code},
                              {"terminal", c.terminal},
                              {"assigned_airline", c.airline},
                              {"class_type", c.classType},
                              {"status", c.status}});
    return rows;
}

// The belt, flight and origin of each pairing match the arrivals in flights(), for example EK 384
// from BKK on Belt 1.
QList<RecordRow> carousels() {
    struct B {
        const char *code, *status, *flight, *origin;
    };
    const B table[] = {
        {"Belt 1", "ACTIVE", "EK 384", "BKK"},  {"Belt 2", "ACTIVE", "SQ 494", "SIN"},
        {"Belt 3", "IDLE", nullptr, nullptr},   {"Belt 4", "ACTIVE", "FZ 742", "DOH"},
        {"Belt 5", "ACTIVE", nullptr, nullptr}, {"Belt 6", "IDLE", nullptr, nullptr},
    };
    QList<RecordRow> rows;
    int id = 0;
    for (const B& b : table) {
        RecordRow row{{"id", ++id}, {"carousel_code", b.code}, {"terminal", "T3"}, {"status", b.status}};
        // The flight is tested and not the status, because a belt can be active without one, as
        // Belt 5 is.
        if (b.flight) {
            row.insert("flight_number", b.flight);
            row.insert("origin_iata", b.origin);
        }
        rows.append(row);
    }
    return rows;
}

QList<RecordRow> invoices() {
    struct I {
        const char *number, *code, *airline, *aircraft;
        // Landing is 8.5 per tonne of mtow (575.0 x 8.5 = 4887.5), and the passenger service
        // charge is 15 per booked passenger of the departure in flights() with the same airline
        // and aircraft (489 x 15 = 7335). The products are typed in, not computed, so a changed
        // weight or passenger count needs new figures here.
        double mtow, landing, parking, paxService, handling, total;
        const char* status;
    };
    // The totals are the listed ones; the two charges are chosen so that the parts add up.
    const I table[] = {
        {"INV-DXB-2026-1049", "EK", "Emirates", "A380-800", 575.0, 4887.5, 875.0, 7335.0, 1250.0, 14597.5,
         "ISSUED"},
        {"INV-DXB-2026-1048", "BA", "British Airways", "B787-9", 254.0, 2159.0, 500.0, 3210.0, 950.0, 7069.0,
         "PAID"},
        {"INV-DXB-2026-1047", "LH", "Lufthansa", "A330-300", 242.0, 2057.0, 500.0, 3825.0, 950.0, 7582.0,
         "ISSUED"},
    };
    QList<RecordRow> rows;
    int id = 0;
    // The fixed aerobridge fee of 250 is part of each total: 4887.5 + 875 + 250 + 7335 + 1250 =
    // 14597.5. Changing it means changing all totals in the table. The two dates are plain text,
    // 30 days apart, and do not move with t0.
    for (const I& i : table)
        rows.append(RecordRow{{"id", ++id},
                              {"invoice_number", i.number},
                              {"airline_code", i.code},
                              {"airline_name", i.airline},
                              {"aircraft_type", i.aircraft},
                              {"mtow_tonnes", i.mtow},
                              {"landing_fee", i.landing},
                              {"parking_fee", i.parking},
                              {"aerobridge_fee", 250.0},
                              {"pax_service_charge", i.paxService},
                              {"ground_handling_charge", i.handling},
                              {"total_amount", i.total},
                              {"currency", "USD"},
                              {"status", i.status},
                              {"issued_date", "2026-10-18"},
                              {"due_date", "2026-11-17"}});
    return rows;
}

QList<RecordRow> bags(const QDateTime& t0) {
    struct B {
        // The tag is text because a number would lose its leading zero.
        const char *tag, *flight, *passenger, *pnr, *seat, *destination;
        double weight;
        const char *uld, *status;
        bool authorized;
        const char* scannedBy;
        int scannedOffset;
    };
    const B table[] = {
        {"0125883912", "EK 201", "Adrian Kellerby", "PNR74A", "02A", "LHR", 23.5, "AKE-10492", "LOADED_RAMP",
         true, "Baggage Crew Alpha", -600},
        {"0125883913", "EK 201", "Irina Valkova", "PNR74B", "02B", "LHR", 21.0, "AKE-10492", "LOADED_RAMP",
         true, "Baggage Crew Alpha", -540},
        {"0125994012", "EK 405", "Sheikh Rashed Al-Kindari", "DXB901", "01A", "JFK", 28.0, "AKE-20811",
         "SORTED", true, "Sorter T3-North", -1200},
        {"0125994013", "EK 405", "Dr. Noreen Tsai", "DXB902", "14F", "JFK", 19.5, "AKE-20811", "SCREENED",
         false, "HBS Level 1", -1500},
        {"0125330192", "SQ 495", "Julian Ashcombe", "SIN332", "05K", "SIN", 24.0, nullptr, "CHECKED_IN",
         false, nullptr, -1800},
    };
    QList<RecordRow> rows;
    int id = 0;
    for (const B& b : table) {
        // Clearance is derived: every status but CHECKED_IN counts as past the security check.
        // Permission to load is a separate field of the table, so the SCREENED bag is cleared but
        // not yet authorized.
        RecordRow row{{"id", ++id},
                      {"bag_tag", b.tag},
                      {"flight_number", b.flight},
                      {"passenger_name", b.passenger},
                      {"pnr", b.pnr},
                      {"seat_number", b.seat},
                      {"destination_iata", b.destination},
                      {"weight_kg", b.weight},
                      {"status", b.status},
                      {"security_cleared", QByteArray(b.status) != "CHECKED_IN"},
                      {"authorized_to_load", b.authorized},
                      {"last_scanned_at", t0.addSecs(b.scannedOffset)}};
        // Only the bag still at check-in lacks a container and a scanner name. It does get a last
        // scan time, since the offset is set for all entries.
        if (b.uld)
            row.insert("uld_container", b.uld);
        if (b.scannedBy)
            row.insert("scanned_by", b.scannedBy);
        rows.append(row);
    }
    return rows;
}

QList<RecordRow> fboMovements(const QDateTime& t0) {
    struct M {
        const char *tail, *model, *operatorName, *origin, *destination;
        int offset, vip, crew;
        const char *stand, *lounge;
        int fuel;
        const char* fuelStatus;
        double fee;
        const char* status;
    };
    // A null code stands for the airport's own IATA code.
    const M table[] = {
        {"N770GX", "Bombardier Global 7500", "VistaJet Executive", "EGGW", nullptr, 2700, 6, 3, "FBO-STAND-1",
         "Al-Majlis Royal Suite", 4500, "REQUESTED", 3200.0, "ON_STAND"},
        {"A6-RJZ", "Gulfstream G650ER", "Empire Aviation", nullptr, "LSGG", 7200, 4, 2, "FBO-STAND-2",
         "Executive Falcon Lounge", 8200, "FUELED", 4150.0, "SERVICING"},
        {"LX-GVC", "Dassault Falcon 8X", "Luxaviation", "LFMN", nullptr, 14400, 8, 3, "FBO-STAND-3",
         "Skyline VIP Lounge", 0, "NONE", 2800.0, "SCHEDULED"},
    };
    QList<RecordRow> rows;
    int id = 0;
    // A given origin means the aircraft is arriving here. The second entry has none, so it becomes
    // a DEPARTURE from the airport's own code to LSGG. Each entry must leave exactly one end null:
    // with both null the row would be a departure from the airport to itself.
    for (const M& m : table)
        rows.append(RecordRow{{"id", ++id},
                              {"tail_number", m.tail},
                              {"aircraft_model", m.model},
                              {"operator_name", m.operatorName},
                              {"flight_nature", "VIP_CHARTER"},
                              {"origin_iata", m.origin ? m.origin : kIata},
                              {"destination_iata", m.destination ? m.destination : kIata},
                              {"eta_etd", t0.addSecs(m.offset)},
                              {"movement_type", m.origin ? "ARRIVAL" : "DEPARTURE"},
                              {"vip_pax_count", m.vip},
                              {"crew_count", m.crew},
                              {"assigned_apron_stand", m.stand},
                              {"assigned_lounge", m.lounge},
                              {"fuel_requested_liters", m.fuel},
                              {"fuel_status", m.fuelStatus},
                              {"handling_fee_usd", m.fee},
                              {"status", m.status}});
    return rows;
}

QList<RecordRow> rampTasks(const QDateTime& t0) {
    struct T {
        const char *service, *asset, *operatorName;
        // The start is in seconds from t0, but the target duration is in minutes.
        int offset, sla;
        const char* status;
    };
    const T table[] = {
        {"CHOCKS_ON", "RAMP-SAFETY-01", "Saeed Al-Mansoori", -1500, 2, "COMPLETED"},
        {"GPU_POWER", "GPU-400HZ-04", "GroundPower Ops", -1380, 5, "COMPLETED"},
        {"BAGGAGE_OFFLOAD", "BELT-LOADER-02", "Baggage Crew Alpha", -1200, 15, "IN_PROGRESS"},
        {"REFUELING", "HYDRANT-DISP-11", "Aviation Fueling Services", -600, 25, "IN_PROGRESS"},
        {"PUSHBACK_TUG", "LEKTRO-TUG-09", "Heavy Pushback Team", 1800, 10, "PENDING"},
    };
    QList<RecordRow> rows;
    int id = 0;
    for (const T& t : table) {
        const QDateTime start = t0.addSecs(t.offset);
        RecordRow row{{"id", ++id},
                      {"flight_number", "EK 201"},
                      {"stand", "A1"},
                      {"service_type", t.service},
                      {"gse_asset_code", t.asset},
                      {"operator_name", t.operatorName},
                      {"scheduled_start", start},
                      {"sla_target_minutes", t.sla},
                      {"status", t.status}};
        // Tasks that have begun are taken to have started on schedule, and completed ones to have
        // used exactly their target time. CHOCKS_ON starts at t0 - 1500 and has 2 minutes, so it
        // finishes at t0 - 1380, when GPU_POWER begins. A completed entry whose offset plus target
        // lies after t0 would show a finish in the future.
        if (QByteArray(t.status) != "PENDING")
            row.insert("actual_start", start);
        if (QByteArray(t.status) == "COMPLETED")
            row.insert("actual_finish", start.addSecs(qint64(t.sla) * 60));
        rows.append(row);
    }
    return rows;
}

QList<SeedUser> users() {
    struct U {
        // The mailbox is chosen separately from the username, so ops_duty has the mailbox ops. No
        // password is kept here; the seeder hashes the requested one for each user.
        const char *username, *mailbox, *fullName, *role;
    };
    const U table[] = {
        {"admin", "director", "Captain Khalid Al-Rumaithi (Director General)", "SUPERADMIN"},
        {"aocc_director", "aocc", "Omar Al-Fardan (AOCC Chief)", "AOCC_DIRECTOR"},
        {"ops_duty", "ops", "Laura Whitcombe (Flight Operations Desk)", "OPERATOR"},
        {"ramp_supv", "ramp", "Arjun Mehrotra (Airside Turnaround Supervisor)", "RAMP_OFFICER"},
        {"brs_agent", "baggage", "Karim Haddad (BRS Baggage Control)", "BRS_AGENT"},
        {"finance_officer", "billing", "Irina Valkova (Aero Billing & Tariffs)", "BILLING_OFFICER"},
        {"fbo_concierge", "vip", "Pierre-Alain Moreau (Executive Jet Concierge)", "FBO_MANAGER"},
        {"concourse_tv", "kiosk", "Terminal 3 Public Display Kiosk", "FIDS_KIOSK"},
    };
    QList<SeedUser> list;
    for (const U& u : table)
        list.append(
            SeedUser{QString::fromUtf8(u.username),
                     QStringLiteral("%1@%2").arg(QLatin1String(u.mailbox), QLatin1String(kEmailDomain)),
                     QString::fromUtf8(u.fullName), QString::fromUtf8(u.role)});
    return list;
}

} // namespace

DemoDataSet demoDataSet(const QDateTime& t0) {
    DemoDataSet set;
    // The id 0 is a placeholder; the seeder replaces it with the one the insert returns.
    set.airport = Airport{0,
                          QString::fromLatin1(kDataId),
                          QString::fromLatin1(kIata),
                          "OMDB",
                          "Dubai International Airport",
                          "Dubai",
                          "United Arab Emirates",
                          2,
                          3};
    set.users = users();
    // In each pair the first part names the record table and the second calls the builder above.
    // The seeder compares these pointers by address to decide which lists get generated rows. The
    // order here is also the order of insertion and of the seeder's summary.
    set.lists = {{&tables::flights(), flights(t0)},    {&tables::stands(), stands()},
                 {&tables::gates(), gates()},          {&tables::counters(), counters()},
                 {&tables::carousels(), carousels()},  {&tables::invoices(), invoices()},
                 {&tables::bags(), bags(t0)},          {&tables::fboMovements(), fboMovements(t0)},
                 {&tables::rampTasks(), rampTasks(t0)}};
    return set;
}

} // namespace qel::backend
