#pragma once

// The operational records of the airport and how they are read from the backend's JSON.
//
// Records are plain value types: every field is public and the aggregate order is the
// constructor order, so `FlightRecord{1, "EK 001", ...}` takes every field in turn.
//
// Reading rules shared by all `fromJson` functions (a key counts as missing when it is
// absent or null):
//  - texts must be JSON strings; any other type makes the whole object unreadable and
//    `fromJson` throws JsonTypeError;
//  - integers and reals are read leniently through their text form and fall back to a
//    default when that text does not parse;
//  - flags are true only for the number 1 or true (bags also accept the string "1");
//  - date-times are ISO 8601 texts; an empty or unparsable text gives a fallback derived
//    from `now`;
//  - keys that belong to the backend's format but are not kept are still type-checked.

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <stdexcept>

namespace qel {

// Thrown by every `fromJson` when a text field holds a value that is not a JSON string.
class JsonTypeError : public std::runtime_error {
public:
    explicit JsonTypeError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

using OptionalText = std::optional<QString>;

struct FlightRecord {
    qint64 id = 0;
    QString flightNumber;
    QString airlineName;
    QString flightType;
    QString originIata;
    QString originName;
    QString destinationIata;
    QString destinationName;
    QDateTime scheduledTime;
    QString aircraftType;
    QString registration;
    OptionalText standCode;
    OptionalText gateCode;
    OptionalText carouselCode;
    qint64 paxBooked = 0;
    qint64 paxBoarded = 0;
    QString status;

    static FlightRecord fromJson(const QJsonObject& json,
                                 const QDateTime& now = QDateTime::currentDateTime());
    bool operator==(const FlightRecord&) const = default;
};

struct ResourceStand {
    qint64 id = 0;
    QString standCode;
    QString terminal;
    QString standType;
    QString aircraftCategory;
    bool hasFuelHydrant = false;
    bool has400HzPower = false;
    QString status;
    OptionalText flightNumber;
    OptionalText aircraftType;

    static ResourceStand fromJson(const QJsonObject& json);
    bool operator==(const ResourceStand&) const = default;
};

struct ResourceGate {
    qint64 id = 0;
    QString gateCode;
    QString terminal;
    bool hasJetbridge = false;
    qint64 seatingCapacity = 0;
    QString status;
    OptionalText flightNumber;
    OptionalText destinationIata;

    static ResourceGate fromJson(const QJsonObject& json);
    bool operator==(const ResourceGate&) const = default;
};

struct ResourceCounter {
    qint64 id = 0;
    QString counterCode;
    OptionalText assignedAirline;
    QString classType;
    QString status;

    static ResourceCounter fromJson(const QJsonObject& json);
    bool operator==(const ResourceCounter&) const = default;
};

struct ResourceCarousel {
    qint64 id = 0;
    QString carouselCode;
    QString status;
    OptionalText flightNumber;
    OptionalText originIata;

    static ResourceCarousel fromJson(const QJsonObject& json);
    bool operator==(const ResourceCarousel&) const = default;
};

// The turnaround of one aircraft on a stand. It has no JSON form.
struct TurnaroundMilestone {
    qint64 id = 0;
    QString flightNumber;
    QString inboundFlightNumber;
    QString registration;
    QString stand;
    QDateTime sobt;
    QDateTime tobt;
    QDateTime tsat;
    QDateTime ttot;
    qint64 deboarding = 0;
    qint64 cleaning = 0;
    qint64 catering = 0;
    qint64 fueling = 0;
    qint64 boarding = 0;
    QString status;
    bool chocksOn = false;
    bool gpuConnected = false;
    bool pbbConnected = false;
    bool cargoDoorsOpen = false;
    bool pcaConnected = false;
    QString nextFlightOnStand;

    bool operator==(const TurnaroundMilestone&) const = default;
};

// An operations incident. It has no JSON form.
struct AoccIncident {
    QString id;
    QString title;
    QString severity;
    QString location;
    QString description;

    bool operator==(const AoccIncident&) const = default;
};

struct BillingInvoice {
    QString invoiceNumber;
    QString airlineCode;
    QString airlineName;
    QString aircraftType;
    double mtowTonnes = 0;
    double landingFee = 0;
    double parkingFee = 0;
    double aerobridgeFee = 0;
    double totalAmount = 0;
    QString status;
    QString dueDate; // "yyyy-MM-dd", kept as text

    static BillingInvoice fromJson(const QJsonObject& json);
    bool operator==(const BillingInvoice&) const = default;
};

struct BrsBag {
    QString bagTag;
    QString flightNumber;
    QString passengerName;
    QString pnr;
    OptionalText seatNumber;
    QString destinationIata;
    double weightKg = 0;
    OptionalText uldContainer;
    QString status;
    bool authorizedToLoad = false;

    static BrsBag fromJson(const QJsonObject& json, const QDateTime& now = QDateTime::currentDateTime());
    bool operator==(const BrsBag&) const = default;
};

struct FboMovement {
    qint64 id = 0;
    QString tailNumber;
    QString aircraftModel;
    QString operatorName;
    QString originIata; // ICAO or IATA code alike
    QString destinationIata;
    QDateTime etaEtd;
    qint64 vipPaxCount = 0;
    qint64 crewCount = 0;
    QString assignedApronStand;
    QString assignedLounge;
    qint64 fuelRequestedLiters = 0;
    QString fuelStatus;
    double handlingFeeUsd = 0;
    QString status;

    static FboMovement fromJson(const QJsonObject& json, const QDateTime& now = QDateTime::currentDateTime());
    bool operator==(const FboMovement&) const = default;
};

struct RampServiceTask {
    qint64 id = 0;
    QString flightNumber;
    QString stand;
    QString serviceType;
    QString gseAssetCode;
    QString operatorName;
    QDateTime scheduledStart;
    qint64 slaTargetMinutes = 0;
    QString status;

    static RampServiceTask fromJson(const QJsonObject& json,
                                    const QDateTime& now = QDateTime::currentDateTime());
    bool operator==(const RampServiceTask&) const = default;
};

struct AirportProfile {
    QString dataId;
    QString iataCode;
    QString icaoCode;
    QString name;
    QString city;
    QString country;
    qint64 runwaysCount = 0;
    qint64 terminalsCount = 0;

    static AirportProfile fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    // toJson() as compact JSON text, its members in the order above (a QJsonObject's text lists
    // them alphabetically). The form saved for the next start.
    QString toJsonText() const;
    bool operator==(const AirportProfile&) const = default;
};

struct UserProfile {
    qint64 id = 0;
    QString username;
    QString email;
    QString fullName;
    QString role; // always upper case when read or set through the engine

    static UserProfile fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    // toJson() as compact JSON text, its members in the order above.
    QString toJsonText() const;
    bool operator==(const UserProfile&) const = default;
};

// Parses an ISO 8601 date-time ("2026-12-15 10:00:00", "2026-12-15T10:00:00.123456Z",
// "...+04:00"). Returns an invalid QDateTime when the text is not such a date-time.
QDateTime parseIsoDateTime(const QString& text);

} // namespace qel

// Records hold only implicitly shared Qt values, which move by copying their bytes: lists of
// them grow in place and insert at the front without constructing anything.
Q_DECLARE_TYPEINFO(qel::FlightRecord, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(qel::ResourceStand, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(qel::ResourceGate, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(qel::ResourceCounter, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(qel::ResourceCarousel, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(qel::TurnaroundMilestone, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(qel::AoccIncident, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(qel::BillingInvoice, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(qel::BrsBag, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(qel::FboMovement, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(qel::RampServiceTask, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(qel::AirportProfile, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(qel::UserProfile, Q_RELOCATABLE_TYPE);
