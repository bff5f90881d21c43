#include "models/models.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include <cmath>

namespace qel {

namespace {

QString jsonTypeName(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("an undefined value");
}

// The text a JSON number stands for. Qt keeps a number either as a 64-bit integer or as a
// double; a double with an integral value is written as an integer so that 17 and 17.0
// read alike, any other double in its shortest round-trip form (so it never parses as an
// integer).
QString numberText(const QJsonValue& value) {
    if (value.toVariant().typeId() == QMetaType::LongLong)
        return QString::number(value.toInteger());
    const double number = value.toDouble();
    // 2^63 is exactly representable; every integral double below it fits a qint64.
    constexpr double int64Limit = 9223372036854775808.0;
    if (std::isfinite(number) && std::trunc(number) == number && number >= -int64Limit && number < int64Limit)
        return QString::number(static_cast<qint64>(number));
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

// Decimal integer with an optional sign and nothing else (no blanks, no fraction).
std::optional<qint64> parseInteger(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("\\A[+-]?[0-9]+\\z"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 number = QLocale::c().toLongLong(text, &ok); // fails on overflow
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

// Decimal real number: optional sign, digits with an optional fraction, optional exponent.
// Words such as "NaN" or "Infinity" and values beyond the double range are not numbers here:
// an amount or a weight must stay a finite figure.
std::optional<double> parseReal(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("\\A[+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?\\z"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double number = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// Applies the backend's reading rules to one JSON object. Every read names its key, so a
// type error says which key was wrong.
class JsonReader {
public:
    explicit JsonReader(const QJsonObject& json) : _json(json) {}

    // Text(default): a present value must be a string.
    QString text(const QString& key, const QString& defaultValue = QString()) const {
        const QJsonValue value = _json.value(key);
        if (isMissing(value))
            return defaultValue;
        return requireString(key, value);
    }

    OptionalText optionalText(const QString& key) const {
        const QJsonValue value = _json.value(key);
        if (isMissing(value))
            return std::nullopt;
        return requireString(key, value);
    }

    qint64 integer(const QString& key, qint64 defaultValue) const {
        return parseInteger(numericText(_json.value(key))).value_or(defaultValue);
    }

    double real(const QString& key, double defaultValue) const {
        const QJsonValue value = _json.value(key);
        if (value.isDouble()) {
            const double number = value.toDouble();
            return std::isfinite(number) ? number : defaultValue;
        }
        return parseReal(numericText(value)).value_or(defaultValue);
    }

    enum class StringOne { Rejected, Accepted };

    bool flag(const QString& key, StringOne stringOne = StringOne::Rejected) const {
        const QJsonValue value = _json.value(key);
        if (value.isBool())
            return value.toBool();
        if (value.isDouble())
            return value.toDouble() == 1.0;
        return stringOne == StringOne::Accepted && value.isString() && value.toString() == u"1";
    }

    // Date-time: Text(empty) read as ISO 8601; empty or unparsable text gives the fallback.
    QDateTime dateTime(const QString& key, const QDateTime& fallback) const {
        const QDateTime parsed = parseIsoDateTime(text(key));
        return parsed.isValid() ? parsed : fallback;
    }

    // A date-time key that is not kept: when present it must be a string, parsed and dropped.
    void checkDateTime(const QString& key) const { parseIsoDateTime(text(key)); }

private:
    static bool isMissing(const QJsonValue& value) { return value.isNull() || value.isUndefined(); }

    static QString requireString(const QString& key, const QJsonValue& value) {
        if (!value.isString())
            throw JsonTypeError(
                QStringLiteral("%1: expected a string, got %2").arg(key, jsonTypeName(value)));
        return value.toString();
    }

    // The text form used by the lenient number rules: a number's decimal text, a string as
    // it is; anything else has no numeric text.
    static QString numericText(const QJsonValue& value) {
        if (value.isDouble())
            return numberText(value);
        if (value.isString())
            return value.toString();
        return QString();
    }

    const QJsonObject& _json;
};

// A role value of any JSON type in its text form.
QString anyValueText(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return numberText(value);
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return QString();
}

} // namespace

QDateTime parseIsoDateTime(const QString& text) {
    // Date, then optionally a blank or T and a time (hh:mm, optional :ss, optional fraction
    // after the seconds), then optionally a zone designator Z, +hh:mm, +hhmm or +hh.
    static const QRegularExpression pattern(
        QStringLiteral("\\A([0-9]{4})-([0-9]{2})-([0-9]{2})"
                       "(?:[Tt ]([0-9]{2}):([0-9]{2})(?::([0-9]{2})(?:[.,]([0-9]+))?)?"
                       "([Zz]|([+-])([0-9]{2})(?::?([0-9]{2}))?)?)?\\z"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return QDateTime();

    const auto number = [&match](int group) { return match.captured(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    if (!date.isValid())
        return QDateTime();

    int milliseconds = 0;
    if (match.hasCaptured(7)) {
        // QDateTime resolves milliseconds; further digits of the fraction are dropped.
        const QString fraction = (match.captured(7) + QStringLiteral("00")).left(3);
        milliseconds = fraction.toInt();
    }
    const QTime time =
        match.hasCaptured(4) ? QTime(number(4), number(5), number(6), milliseconds) : QTime(0, 0);
    if (!time.isValid())
        return QDateTime();

    if (!match.hasCaptured(8))
        return QDateTime(date, time, Qt::LocalTime); // invalid when it falls into a DST gap

    int offsetSeconds = 0;
    if (match.hasCaptured(9)) {
        const int hours = number(10);
        const int minutes = match.hasCaptured(11) ? number(11) : 0;
        if (hours > 23 || minutes > 59)
            return QDateTime();
        offsetSeconds = (hours * 60 + minutes) * 60;
        if (match.captured(9) == u"-")
            offsetSeconds = -offsetSeconds;
    }
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
}

FlightRecord FlightRecord::fromJson(const QJsonObject& json, const QDateTime& now) {
    const JsonReader in(json);
    FlightRecord r;
    r.id = in.integer(QStringLiteral("id"), 0);
    in.text(QStringLiteral("dataid"));
    r.flightNumber = in.text(QStringLiteral("flight_number"));
    in.text(QStringLiteral("airline_code"));
    r.airlineName = in.text(QStringLiteral("airline_name"));
    r.flightType = in.text(QStringLiteral("flight_type"), QStringLiteral("DEPARTURE"));
    r.originIata = in.text(QStringLiteral("origin_iata"));
    r.originName = in.text(QStringLiteral("origin_name"));
    r.destinationIata = in.text(QStringLiteral("destination_iata"));
    r.destinationName = in.text(QStringLiteral("destination_name"));
    r.scheduledTime = in.dateTime(QStringLiteral("scheduled_time"), now);
    in.checkDateTime(QStringLiteral("estimated_time"));
    in.checkDateTime(QStringLiteral("actual_time"));
    r.aircraftType = in.text(QStringLiteral("aircraft_type"));
    r.registration = in.text(QStringLiteral("registration"));
    in.real(QStringLiteral("mtow_tonnes"), 180);
    r.standCode = in.optionalText(QStringLiteral("stand_code"));
    r.gateCode = in.optionalText(QStringLiteral("gate_code"));
    r.carouselCode = in.optionalText(QStringLiteral("carousel_code"));
    in.optionalText(QStringLiteral("runway"));
    r.paxBooked = in.integer(QStringLiteral("pax_booked"), 0);
    r.paxBoarded = in.integer(QStringLiteral("pax_boarded"), 0);
    in.integer(QStringLiteral("baggage_pieces"), 0);
    r.status = in.text(QStringLiteral("status"), QStringLiteral("SCHEDULED"));
    in.optionalText(QStringLiteral("delay_reason"));
    return r;
}

ResourceStand ResourceStand::fromJson(const QJsonObject& json) {
    const JsonReader in(json);
    ResourceStand r;
    r.id = in.integer(QStringLiteral("id"), 0);
    r.standCode = in.text(QStringLiteral("stand_code"));
    r.terminal = in.text(QStringLiteral("terminal"), QStringLiteral("T1"));
    r.standType = in.text(QStringLiteral("stand_type"), QStringLiteral("CONTACT"));
    r.aircraftCategory = in.text(QStringLiteral("aircraft_category"), QStringLiteral("CAT_E"));
    r.hasFuelHydrant = in.flag(QStringLiteral("has_fuel_hydrant"));
    r.has400HzPower = in.flag(QStringLiteral("has_400hz_power"));
    r.status = in.text(QStringLiteral("status"), QStringLiteral("AVAILABLE"));
    r.flightNumber = in.optionalText(QStringLiteral("flight_number"));
    r.aircraftType = in.optionalText(QStringLiteral("aircraft_type"));
    return r;
}

ResourceGate ResourceGate::fromJson(const QJsonObject& json) {
    const JsonReader in(json);
    ResourceGate r;
    r.id = in.integer(QStringLiteral("id"), 0);
    r.gateCode = in.text(QStringLiteral("gate_code"));
    r.terminal = in.text(QStringLiteral("terminal"), QStringLiteral("T1"));
    r.hasJetbridge = in.flag(QStringLiteral("has_jetbridge"));
    r.seatingCapacity = in.integer(QStringLiteral("seating_capacity"), 300);
    r.status = in.text(QStringLiteral("status"), QStringLiteral("AVAILABLE"));
    r.flightNumber = in.optionalText(QStringLiteral("flight_number"));
    r.destinationIata = in.optionalText(QStringLiteral("destination_iata"));
    return r;
}

ResourceCounter ResourceCounter::fromJson(const QJsonObject& json) {
    const JsonReader in(json);
    ResourceCounter r;
    r.id = in.integer(QStringLiteral("id"), 0);
    r.counterCode = in.text(QStringLiteral("counter_code"));
    in.text(QStringLiteral("terminal"), QStringLiteral("T1"));
    r.assignedAirline = in.optionalText(QStringLiteral("assigned_airline"));
    r.classType = in.text(QStringLiteral("class_type"), QStringLiteral("ECONOMY"));
    r.status = in.text(QStringLiteral("status"), QStringLiteral("CLOSED"));
    return r;
}

ResourceCarousel ResourceCarousel::fromJson(const QJsonObject& json) {
    const JsonReader in(json);
    ResourceCarousel r;
    r.id = in.integer(QStringLiteral("id"), 0);
    r.carouselCode = in.text(QStringLiteral("carousel_code"));
    in.text(QStringLiteral("terminal"), QStringLiteral("T1"));
    r.status = in.text(QStringLiteral("status"), QStringLiteral("IDLE"));
    r.flightNumber = in.optionalText(QStringLiteral("flight_number"));
    r.originIata = in.optionalText(QStringLiteral("origin_iata"));
    return r;
}

BillingInvoice BillingInvoice::fromJson(const QJsonObject& json) {
    const JsonReader in(json);
    BillingInvoice r;
    in.integer(QStringLiteral("id"), 0);
    r.invoiceNumber = in.text(QStringLiteral("invoice_number"));
    r.airlineCode = in.text(QStringLiteral("airline_code"));
    r.airlineName = in.text(QStringLiteral("airline_name"));
    r.aircraftType = in.text(QStringLiteral("aircraft_type"));
    r.mtowTonnes = in.real(QStringLiteral("mtow_tonnes"), 0);
    r.landingFee = in.real(QStringLiteral("landing_fee"), 0);
    r.parkingFee = in.real(QStringLiteral("parking_fee"), 0);
    r.aerobridgeFee = in.real(QStringLiteral("aerobridge_fee"), 0);
    in.real(QStringLiteral("pax_service_charge"), 0);
    in.real(QStringLiteral("ground_handling_charge"), 0);
    r.totalAmount = in.real(QStringLiteral("total_amount"), 0);
    in.text(QStringLiteral("currency"), QStringLiteral("USD")); // amounts are always dollars
    r.status = in.text(QStringLiteral("status"), QStringLiteral("ISSUED"));
    in.text(QStringLiteral("issued_date"));
    r.dueDate = in.text(QStringLiteral("due_date"));
    return r;
}

BrsBag BrsBag::fromJson(const QJsonObject& json, const QDateTime& now) {
    const JsonReader in(json);
    BrsBag r;
    in.integer(QStringLiteral("id"), 0);
    r.bagTag = in.text(QStringLiteral("bag_tag"));
    r.flightNumber = in.text(QStringLiteral("flight_number"));
    r.passengerName = in.text(QStringLiteral("passenger_name"));
    r.pnr = in.text(QStringLiteral("pnr"));
    r.seatNumber = in.optionalText(QStringLiteral("seat_number"));
    r.destinationIata = in.text(QStringLiteral("destination_iata"), QStringLiteral("DXB"));
    r.weightKg = in.real(QStringLiteral("weight_kg"), 20.0);
    r.uldContainer = in.optionalText(QStringLiteral("uld_container"));
    r.status = in.text(QStringLiteral("status"), QStringLiteral("CHECKED_IN"));
    in.flag(QStringLiteral("security_cleared"), JsonReader::StringOne::Accepted);
    r.authorizedToLoad = in.flag(QStringLiteral("authorized_to_load"), JsonReader::StringOne::Accepted);
    in.optionalText(QStringLiteral("scanned_by"));
    in.dateTime(QStringLiteral("last_scanned_at"), now);
    return r;
}

FboMovement FboMovement::fromJson(const QJsonObject& json, const QDateTime& now) {
    const JsonReader in(json);
    FboMovement r;
    r.id = in.integer(QStringLiteral("id"), 0);
    r.tailNumber = in.text(QStringLiteral("tail_number"));
    r.aircraftModel = in.text(QStringLiteral("aircraft_model"), QStringLiteral("Gulfstream G650"));
    r.operatorName = in.text(QStringLiteral("operator_name"), QStringLiteral("Executive VIP"));
    in.text(QStringLiteral("flight_nature"), QStringLiteral("VIP_CHARTER"));
    r.originIata = in.text(QStringLiteral("origin_iata"), QStringLiteral("OMDB"));
    r.destinationIata = in.text(QStringLiteral("destination_iata"), QStringLiteral("EGGW"));
    r.etaEtd = in.dateTime(QStringLiteral("eta_etd"), now.addSecs(2 * 60 * 60));
    in.text(QStringLiteral("movement_type"), QStringLiteral("ARRIVAL"));
    r.vipPaxCount = in.integer(QStringLiteral("vip_pax_count"), 4);
    r.crewCount = in.integer(QStringLiteral("crew_count"), 2);
    r.assignedApronStand = in.text(QStringLiteral("assigned_apron_stand"), QStringLiteral("FBO-STAND-1"));
    r.assignedLounge = in.text(QStringLiteral("assigned_lounge"), QStringLiteral("Royal Majlis VIP Lounge"));
    r.fuelRequestedLiters = in.integer(QStringLiteral("fuel_requested_liters"), 0);
    r.fuelStatus = in.text(QStringLiteral("fuel_status"), QStringLiteral("NONE"));
    r.handlingFeeUsd = in.real(QStringLiteral("handling_fee_usd"), 1850.0);
    r.status = in.text(QStringLiteral("status"), QStringLiteral("SCHEDULED"));
    in.optionalText(QStringLiteral("notes"));
    return r;
}

RampServiceTask RampServiceTask::fromJson(const QJsonObject& json, const QDateTime& now) {
    const JsonReader in(json);
    RampServiceTask r;
    r.id = in.integer(QStringLiteral("id"), 0);
    r.flightNumber = in.text(QStringLiteral("flight_number"));
    r.stand = in.text(QStringLiteral("stand"), QStringLiteral("A1"));
    r.serviceType = in.text(QStringLiteral("service_type"), QStringLiteral("PUSHBACK_TUG"));
    r.gseAssetCode = in.text(QStringLiteral("gse_asset_code"), QStringLiteral("TUG-01"));
    r.operatorName = in.text(QStringLiteral("operator_name"), QStringLiteral("Ramp Officer"));
    r.scheduledStart = in.dateTime(QStringLiteral("scheduled_start"), now);
    in.checkDateTime(QStringLiteral("actual_start"));
    in.checkDateTime(QStringLiteral("actual_finish"));
    r.slaTargetMinutes = in.integer(QStringLiteral("sla_target_minutes"), 15);
    r.status = in.text(QStringLiteral("status"), QStringLiteral("PENDING"));
    return r;
}

AirportProfile AirportProfile::fromJson(const QJsonObject& json) {
    const JsonReader in(json);
    AirportProfile r;
    r.dataId = in.text(QStringLiteral("dataid"), QStringLiteral("APT-DXB-9021"));
    r.iataCode = in.text(QStringLiteral("iata_code"), QStringLiteral("DXB"));
    r.icaoCode = in.text(QStringLiteral("icao_code"), QStringLiteral("OMDB"));
    r.name = in.text(QStringLiteral("name"), QStringLiteral("Dubai International Airport"));
    r.city = in.text(QStringLiteral("city"), QStringLiteral("Dubai"));
    r.country = in.text(QStringLiteral("country"), QStringLiteral("United Arab Emirates"));
    r.runwaysCount = in.integer(QStringLiteral("runways_count"), 2);
    r.terminalsCount = in.integer(QStringLiteral("terminals_count"), 3);
    return r;
}

// QJsonObject keeps its keys sorted, so the insertion order below documents the record's
// order but the written text lists the keys alphabetically; no reader depends on the order.
QJsonObject AirportProfile::toJson() const {
    QJsonObject json;
    json.insert(QStringLiteral("dataid"), dataId);
    json.insert(QStringLiteral("iata_code"), iataCode);
    json.insert(QStringLiteral("icao_code"), icaoCode);
    json.insert(QStringLiteral("name"), name);
    json.insert(QStringLiteral("city"), city);
    json.insert(QStringLiteral("country"), country);
    json.insert(QStringLiteral("runways_count"), QJsonValue(runwaysCount));
    json.insert(QStringLiteral("terminals_count"), QJsonValue(terminalsCount));
    return json;
}

UserProfile UserProfile::fromJson(const QJsonObject& json) {
    const JsonReader in(json);
    UserProfile r;
    r.id = in.integer(QStringLiteral("id"), 0);
    r.username = in.text(QStringLiteral("username"));
    r.email = in.text(QStringLiteral("email"));
    const QJsonValue fullName = json.value(QStringLiteral("full_name"));
    r.fullName = fullName.isNull() || fullName.isUndefined() ? in.text(QStringLiteral("username"))
                                                             : in.text(QStringLiteral("full_name"));
    const QJsonValue role = json.value(QStringLiteral("role"));
    r.role =
        role.isNull() || role.isUndefined() ? QStringLiteral("SUPERADMIN") : anyValueText(role).toUpper();
    return r;
}

QJsonObject UserProfile::toJson() const {
    QJsonObject json;
    json.insert(QStringLiteral("id"), QJsonValue(id));
    json.insert(QStringLiteral("username"), username);
    json.insert(QStringLiteral("email"), email);
    json.insert(QStringLiteral("full_name"), fullName);
    json.insert(QStringLiteral("role"), role);
    return json;
}

} // namespace qel
