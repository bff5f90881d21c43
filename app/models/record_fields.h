/*
 * Fills one record struct per function, asking a JsonRules<Object> for each key through the rule
 * that suits the field's type. The Object parameter is the source of values, so the same field
 * list serves different JSON representations. Defaults passed in the calls stand in for absent or
 * null keys. Functions whose record has a date-time also take a ReadingMoment to derive its
 * fallback. Records are returned by value, and a JsonTypeError leaves midway, so the caller never
 * receives a half-filled one.
 */
#pragma once

// Which keys each record reads, under which rule, in which order. Written once over the
// reading rules (json_rules.h), so that fromJson on a QJsonObject and the answer reader that
// builds whole lists from the raw bytes read every record alike. Discarded keys are read in
// their place: a wrongly typed text makes the object unreadable even though it is not kept,
// and the first wrongly typed key in this order is the one the error names.

#include "models/json_rules.h"

namespace qel::json {

template <typename Object> FlightRecord readFlight(const JsonRules<Object>& in, const ReadingMoment& moment) {
    FlightRecord r;
    r.id = in.integer("id", 0);
    // Not stored, but its place counts: if dataid and flight_number both hold numbers, the error
    // names dataid.
    in.checkText("dataid");
    r.flightNumber = in.text("flight_number");
    in.checkText("airline_code");
    r.airlineName = in.text("airline_name");
    r.flightType = in.text("flight_type", QStringLiteral("DEPARTURE"));
    r.originIata = in.text("origin_iata");
    r.originName = in.text("origin_name");
    r.destinationIata = in.text("destination_iata");
    r.destinationName = in.text("destination_name");
    // The fallback is the reading moment itself, so a flight with an unparsable time appears as
    // scheduled now.
    r.scheduledTime = in.dateTime("scheduled_time", moment.now());
    // Kept by nobody; a present value must still be a text.
    in.checkText("estimated_time");
    in.checkText("actual_time");
    r.aircraftType = in.text("aircraft_type");
    r.registration = in.text("registration");
    // Discarded like the keys above, but checkText would not do here: it would reject a plain
    // number.
    in.skipNumberOrFlag("mtow_tonnes");
    // These three take no default, because their OptionalText fields can stay unset.
    r.standCode = in.optionalText("stand_code");
    r.gateCode = in.optionalText("gate_code");
    r.carouselCode = in.optionalText("carousel_code");
    in.checkText("runway");
    // Counts are read leniently: the string "180" gives 180, and text that does not parse gives 0
    // instead of an error.
    r.paxBooked = in.integer("pax_booked", 0);
    r.paxBoarded = in.integer("pax_boarded", 0);
    in.skipNumberOrFlag("baggage_pieces");
    r.status = in.text("status", QStringLiteral("SCHEDULED"));
    in.checkText("delay_reason");
    return r;
}

template <typename Object> ResourceStand readStand(const JsonRules<Object>& in) {
    ResourceStand r;
    r.id = in.integer("id", 0);
    r.standCode = in.text("stand_code");
    r.terminal = in.text("terminal", QStringLiteral("T1"));
    r.standType = in.text("stand_type", QStringLiteral("CONTACT"));
    r.aircraftCategory = in.text("aircraft_category", QStringLiteral("CAT_E"));
    // Only 1 or true sets these flags. The string "1" leaves them false, unlike in readBag.
    r.hasFuelHydrant = in.flag("has_fuel_hydrant");
    r.has400HzPower = in.flag("has_400hz_power");
    r.status = in.text("status", QStringLiteral("AVAILABLE"));
    r.flightNumber = in.optionalText("flight_number");
    r.aircraftType = in.optionalText("aircraft_type");
    return r;
}

template <typename Object> ResourceGate readGate(const JsonRules<Object>& in) {
    ResourceGate r;
    r.id = in.integer("id", 0);
    r.gateCode = in.text("gate_code");
    r.terminal = in.text("terminal", QStringLiteral("T1"));
    r.hasJetbridge = in.flag("has_jetbridge");
    // The fallback differs from the struct's own 0: a gate read from an empty object seats 300, a
    // default-constructed one seats 0.
    r.seatingCapacity = in.integer("seating_capacity", 300);
    r.status = in.text("status", QStringLiteral("AVAILABLE"));
    r.flightNumber = in.optionalText("flight_number");
    r.destinationIata = in.optionalText("destination_iata");
    return r;
}

template <typename Object> ResourceCounter readCounter(const JsonRules<Object>& in) {
    ResourceCounter r;
    r.id = in.integer("id", 0);
    r.counterCode = in.text("counter_code");
    // ResourceCounter has no terminal field, yet a terminal sent as the number 3 makes the whole
    // counter unreadable.
    in.checkText("terminal");
    r.assignedAirline = in.optionalText("assigned_airline");
    r.classType = in.text("class_type", QStringLiteral("ECONOMY"));
    r.status = in.text("status", QStringLiteral("CLOSED"));
    return r;
}

template <typename Object> ResourceCarousel readCarousel(const JsonRules<Object>& in) {
    ResourceCarousel r;
    r.id = in.integer("id", 0);
    r.carouselCode = in.text("carousel_code");
    // Checked and dropped, as in readCounter; a carousel does not carry its terminal.
    in.checkText("terminal");
    r.status = in.text("status", QStringLiteral("IDLE"));
    r.flightNumber = in.optionalText("flight_number");
    r.originIata = in.optionalText("origin_iata");
    return r;
}

template <typename Object> BillingInvoice readInvoice(const JsonRules<Object>& in) {
    BillingInvoice r;
    // The record has no numeric id; the invoice number is what it keeps.
    in.skipNumberOrFlag("id");
    r.invoiceNumber = in.text("invoice_number");
    r.airlineCode = in.text("airline_code");
    r.airlineName = in.text("airline_name");
    r.aircraftType = in.text("aircraft_type");
    r.mtowTonnes = in.real("mtow_tonnes", 0);
    r.landingFee = in.real("landing_fee", 0);
    r.parkingFee = in.real("parking_fee", 0);
    r.aerobridgeFee = in.real("aerobridge_fee", 0);
    // Neither charge is kept, and the total below is taken as sent, not summed. With kept fees of
    // 100, 50 and 30 and charges of 20, the total reads 200 although the visible fees add up to
    // 180.
    in.skipNumberOrFlag("pax_service_charge");
    in.skipNumberOrFlag("ground_handling_charge");
    r.totalAmount = in.real("total_amount", 0);
    in.checkText("currency"); // amounts are always dollars
    r.status = in.text("status", QStringLiteral("ISSUED"));
    in.checkText("issued_date");
    // Stays a text, so its format is not verified and no ReadingMoment is needed.
    r.dueDate = in.text("due_date");
    return r;
}

template <typename Object> BrsBag readBag(const JsonRules<Object>& in) {
    BrsBag r;
    in.skipNumberOrFlag("id");
    r.bagTag = in.text("bag_tag");
    r.flightNumber = in.text("flight_number");
    r.passengerName = in.text("passenger_name");
    r.pnr = in.text("pnr");
    r.seatNumber = in.optionalText("seat_number");
    r.destinationIata = in.text("destination_iata", QStringLiteral("DXB"));
    // A missing or unparsable weight counts as 20 kg, so this value alone does not prove that the
    // bag was weighed.
    r.weightKg = in.real("weight_kg", 20.0);
    r.uldContainer = in.optionalText("uld_container");
    r.status = in.text("status", QStringLiteral("CHECKED_IN"));
    in.skipNumberOrFlag("security_cleared");
    // Bags accept the string "1" besides 1 and true, which has to be asked for explicitly; other
    // flags are read without it.
    r.authorizedToLoad = in.flag("authorized_to_load", JsonRules<Object>::StringOne::Accepted);
    in.checkText("scanned_by");
    // Must be a string when present, but is not parsed as a date-time.
    in.checkText("last_scanned_at");
    return r;
}

template <typename Object>
FboMovement readFboMovement(const JsonRules<Object>& in, const ReadingMoment& moment) {
    FboMovement r;
    r.id = in.integer("id", 0);
    r.tailNumber = in.text("tail_number");
    r.aircraftModel = in.text("aircraft_model", QStringLiteral("Gulfstream G650"));
    r.operatorName = in.text("operator_name", QStringLiteral("Executive VIP"));
    in.checkText("flight_nature");
    r.originIata = in.text("origin_iata", QStringLiteral("OMDB"));
    r.destinationIata = in.text("destination_iata", QStringLiteral("EGGW"));
    // 2 * 60 * 60 is 7200 seconds: read at 10:00, a movement without a usable time gets 12:00.
    r.etaEtd = in.dateTime("eta_etd", moment.nowPlus(2 * 60 * 60));
    in.checkText("movement_type");
    // The 4 here and the 2 below apply only when no number can be read; a 0 that was sent stays 0.
    r.vipPaxCount = in.integer("vip_pax_count", 4);
    r.crewCount = in.integer("crew_count", 2);
    r.assignedApronStand = in.text("assigned_apron_stand", QStringLiteral("FBO-STAND-1"));
    r.assignedLounge = in.text("assigned_lounge", QStringLiteral("Royal Majlis VIP Lounge"));
    r.fuelRequestedLiters = in.integer("fuel_requested_liters", 0);
    r.fuelStatus = in.text("fuel_status", QStringLiteral("NONE"));
    // Text that does not parse, such as "n/a", also ends up as 1850, not as 0.
    r.handlingFeeUsd = in.real("handling_fee_usd", 1850.0);
    r.status = in.text("status", QStringLiteral("SCHEDULED"));
    in.checkText("notes");
    return r;
}

template <typename Object>
RampServiceTask readRampTask(const JsonRules<Object>& in, const ReadingMoment& moment) {
    RampServiceTask r;
    r.id = in.integer("id", 0);
    r.flightNumber = in.text("flight_number");
    r.stand = in.text("stand", QStringLiteral("A1"));
    r.serviceType = in.text("service_type", QStringLiteral("PUSHBACK_TUG"));
    r.gseAssetCode = in.text("gse_asset_code", QStringLiteral("TUG-01"));
    r.operatorName = in.text("operator_name", QStringLiteral("Ramp Officer"));
    r.scheduledStart = in.dateTime("scheduled_start", moment.now());
    // Both actual times are only type-checked; the record keeps the planned start and the target
    // duration.
    in.checkText("actual_start");
    in.checkText("actual_finish");
    // A task without a readable target gets 15 minutes, not the struct's 0.
    r.slaTargetMinutes = in.integer("sla_target_minutes", 15);
    r.status = in.text("status", QStringLiteral("PENDING"));
    return r;
}

// Every key has a default, so an empty object yields a complete profile. A wrongly typed text
// still throws, while an unreadable count falls back to its default.
template <typename Object> AirportProfile readAirport(const JsonRules<Object>& in) {
    AirportProfile r;
    r.dataId = in.text("dataid", QStringLiteral("APT-DXB-9021"));
    r.iataCode = in.text("iata_code", QStringLiteral("DXB"));
    r.icaoCode = in.text("icao_code", QStringLiteral("OMDB"));
    r.name = in.text("name", QStringLiteral("Dubai International Airport"));
    r.city = in.text("city", QStringLiteral("Dubai"));
    r.country = in.text("country", QStringLiteral("United Arab Emirates"));
    r.runwaysCount = in.integer("runways_count", 2);
    r.terminalsCount = in.integer("terminals_count", 3);
    return r;
}

} // namespace qel::json
