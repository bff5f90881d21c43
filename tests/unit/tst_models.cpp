// Reading the backend's JSON into records, and writing the two locally saved records.

#include "models/models.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <functional>

using namespace qel;

// The round-trip tests pass whole records through addColumn and QFETCH, which need the types
// registered as metatypes. The macro has to stand at global scope, ahead of that use.
Q_DECLARE_METATYPE(qel::UserProfile)
Q_DECLARE_METATYPE(qel::AirportProfile)

// Readable failure messages for the two written records.
namespace qel {
// QCOMPARE finds this overload by argument-dependent lookup, so it must live in the record's own
// namespace. Qt Test frees the returned text with delete[], which is why it is allocated with
// qstrdup.
char* toString(const UserProfile& user) {
    return qstrdup(QJsonDocument(user.toJson()).toJson(QJsonDocument::Compact).constData());
}
char* toString(const AirportProfile& airport) {
    return qstrdup(QJsonDocument(airport.toJson()).toJson(QJsonDocument::Compact).constData());
}
} // namespace qel

namespace {

// A fixed reading moment, so that date-time fallbacks can be compared exactly.
const QDateTime kNow(QDate(2026, 3, 14), QTime(9, 26, 53, 589), Qt::LocalTime);

// Broken test data stops the whole run instead of failing one test, because a function that
// returns a value cannot use QVERIFY or QFAIL. Valid JSON that is not an object, such as [1], is
// refused as well.
QJsonObject parseObject(const QByteArray& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        qFatal("bad JSON in test data: %s (%s)", text.constData(), qPrintable(error.errorString()));
    return document.object();
}

// An object holding `literal` (JSON text) under each of `keys`; an empty literal leaves the
// keys out.
QJsonObject objectWith(const QStringList& keys, const QByteArray& literal) {
    QJsonObject json;
    // This keeps two cases apart: an empty literal leaves the key out, while the literal null puts
    // the key in with a null value.
    if (literal.isEmpty())
        return json;
    // QJsonDocument reads only objects and arrays at the top level, so a bare literal is wrapped
    // first: 17 becomes {"v": 17}, and the value is then taken out again.
    const QJsonValue value = parseObject("{\"v\": " + literal + "}").value(QStringLiteral("v"));
    for (const QString& key : keys)
        json.insert(key, value);
    return json;
}

// The choice is made at compile time: records whose fromJson takes a reading moment get kNow, the
// others are read from the JSON alone. Tests can thus treat every record alike and still compare
// time fallbacks exactly.
template <typename Record> Record read(const QJsonObject& json) {
    if constexpr (requires { Record::fromJson(json, kNow); })
        return Record::fromJson(json, kNow);
    else
        return Record::fromJson(json);
}

using Reader = std::function<void(const QJsonObject&)>;

// Maps the kind named in a test row to a reader for that record type. The record itself is
// dropped, since the caller only wants to know whether reading throws. The table is built once, at
// the first call.
const QHash<QString, Reader>& readers() {
    static const QHash<QString, Reader> table = {
        {QStringLiteral("flight"), [](const QJsonObject& j) { read<FlightRecord>(j); }},
        {QStringLiteral("stand"), [](const QJsonObject& j) { read<ResourceStand>(j); }},
        {QStringLiteral("gate"), [](const QJsonObject& j) { read<ResourceGate>(j); }},
        {QStringLiteral("counter"), [](const QJsonObject& j) { read<ResourceCounter>(j); }},
        {QStringLiteral("carousel"), [](const QJsonObject& j) { read<ResourceCarousel>(j); }},
        {QStringLiteral("invoice"), [](const QJsonObject& j) { read<BillingInvoice>(j); }},
        {QStringLiteral("bag"), [](const QJsonObject& j) { read<BrsBag>(j); }},
        {QStringLiteral("fbo"), [](const QJsonObject& j) { read<FboMovement>(j); }},
        {QStringLiteral("ramp"), [](const QJsonObject& j) { read<RampServiceTask>(j); }},
        {QStringLiteral("airport"), [](const QJsonObject& j) { read<AirportProfile>(j); }},
        {QStringLiteral("user"), [](const QJsonObject& j) { read<UserProfile>(j); }},
    };
    return table;
}

// Complete objects as the backend sends them, discarded keys included.
const char* const kFlightJson = R"({
    "id": 101, "dataid": "APT-DXB-9021", "flight_number": "EK 001", "airline_code": "EK",
    "airline_name": "Emirates", "flight_type": "ARRIVAL", "origin_iata": "LHR",
    "origin_name": "London Heathrow", "destination_iata": "DXB", "destination_name": "Dubai International",
    "scheduled_time": "2026-12-15T10:00:00Z", "estimated_time": "2026-12-15T10:05:00Z", "actual_time": null,
    "aircraft_type": "A380-800", "registration": "A6-EUA", "mtow_tonnes": 575, "stand_code": "A1",
    "gate_code": "B12", "carousel_code": null, "runway": "12L", "pax_booked": 489, "pax_boarded": "450",
    "baggage_pieces": 612, "status": "LANDED", "delay_reason": "ATC"})";
// The two power flags come in different forms, true and 1, and both must read as true.
const char* const kStandJson = R"({
    "id": 5, "stand_code": "A5", "terminal": "T3", "stand_type": "REMOTE", "aircraft_category": "CAT_F",
    "has_fuel_hydrant": true, "has_400hz_power": 1, "status": "OCCUPIED", "flight_number": "EK 203",
    "aircraft_type": "B777-300ER"})";
// The id is a string here and must still arrive as the integer 12.
const char* const kGateJson = R"({
    "id": "12", "gate_code": "B12", "terminal": "T3", "has_jetbridge": 1, "seating_capacity": 450,
    "status": "BOARDING", "flight_number": "EK 001", "destination_iata": "LHR"})";
// The terminal is sent but has no place in the counter record; the same goes for the carousel
// below.
const char* const kCounterJson = R"({
    "id": 3, "counter_code": "C03", "terminal": "T2", "assigned_airline": "EK", "class_type": "BUSINESS",
    "status": "OPEN"})";
const char* const kCarouselJson = R"({
    "id": 2, "carousel_code": "BELT-2", "terminal": "T3", "status": "ACTIVE", "flight_number": "EK 002",
    "origin_iata": "JFK"})";
// The landing fee is a string that must be read as 4312.5. The "n/a" under ground_handling_charge
// does no harm, because that key has no field in the record.
const char* const kInvoiceJson = R"({
    "id": 9, "invoice_number": "INV-DXB-2026-1001", "airline_code": "EK", "airline_name": "Emirates",
    "aircraft_type": "A380-800", "mtow_tonnes": 575, "landing_fee": "4312.5", "parking_fee": 820.75,
    "aerobridge_fee": 350, "pax_service_charge": 100, "ground_handling_charge": "n/a",
    "total_amount": 5483.25, "currency": "EUR", "status": "PAID", "issued_date": "2026-12-01",
    "due_date": "2026-12-31"})";
const char* const kBagJson = R"({
    "id": 1, "bag_tag": "0176123456", "flight_number": "EK 001", "passenger_name": "SMITH/JOHN",
    "pnr": "X7K9LM", "seat_number": "14A", "destination_iata": "LHR", "weight_kg": 23.5,
    "uld_container": "AKE12345EK", "status": "SORTED", "security_cleared": "1", "authorized_to_load": true,
    "scanned_by": "agent7", "last_scanned_at": "2026-12-15 09:12:00"})";
// Numbers and numeric strings are mixed, as in crew_count and handling_fee_usd. The time carries
// an offset, so 14:30+04:00 has to come out as 10:30 UTC.
const char* const kFboJson = R"({
    "id": 4, "tail_number": "N650GA", "aircraft_model": "Gulfstream G700", "operator_name": "Private Owner",
    "flight_nature": "PRIVATE", "origin_iata": "KTEB", "destination_iata": "OMDW",
    "eta_etd": "2026-12-15T14:30:00+04:00", "movement_type": "DEPARTURE", "vip_pax_count": 6,
    "crew_count": "3", "assigned_apron_stand": "FBO-STAND-3", "assigned_lounge": "Falcon Lounge",
    "fuel_requested_liters": 12000, "fuel_status": "REQUESTED", "handling_fee_usd": "2450.00",
    "status": "ON_STAND", "notes": "Catering on arrival"})";
// These times have no zone and are therefore read as local time, unlike those of the flight and
// the private movement above.
const char* const kRampJson = R"({
    "id": 8, "flight_number": "EK 001", "stand": "A1", "service_type": "REFUELING",
    "gse_asset_code": "FUEL-04", "operator_name": "M. Haddad", "scheduled_start": "2026-12-15 09:40:00",
    "actual_start": "2026-12-15 09:41:30", "actual_finish": null, "sla_target_minutes": 25,
    "status": "IN_PROGRESS"})";
const char* const kAirportJson = R"({
    "dataid": "APT-MCT-1234", "iata_code": "MCT", "icao_code": "OOMS", "name": "Muscat International Airport",
    "city": "Muscat", "country": "Oman", "runways_count": 2, "terminals_count": 1})";
const char* const kUserJson = R"({
    "id": 7, "username": "ops.lead", "email": "ops@example.com", "full_name": "Layla Haddad",
    "role": "OPS_MANAGER"})";

// Every key of `fullJson` set to null must read exactly like the empty object.
template <typename Record> void checkNullsReadAsMissing(const char* fullJson) {
    QJsonObject nulled = parseObject(fullJson);
    // keys() returns a separate list, so the object can be changed inside the loop.
    for (const QString& key : nulled.keys())
        nulled.insert(key, QJsonValue::Null);
    // The fixed reading moment makes the time fallbacks of both sides equal; with the current time
    // they could differ by milliseconds. A failing QVERIFY leaves only this helper, but it still
    // marks the calling test as failed.
    QVERIFY(read<Record>(nulled) == read<Record>(QJsonObject()));
}

} // namespace

// The tests start with single values (integers, reals, flags, texts, date-times), then read whole
// objects, and finally write records and read them back. A value that cannot be used as a number
// or a time falls back to the field's default, whereas a wrong type under a text key makes the
// whole object unreadable. Two keys with different defaults, or two records with different rules,
// are often read from one literal to show both outcomes.
class TestModels : public QObject {
    Q_OBJECT

private slots:
    void integers_data();
    void integers();
    void reals_data();
    void reals();
    void flags_data();
    void flags();
    void textsMustBeStrings_data();
    void textsMustBeStrings();
    void isoDateTimes_data();
    void isoDateTimes();
    void dateTimeFallbacks_data();
    void dateTimeFallbacks();
    void fboFallbackFollowsTheReadingMoment();
    void users_data();
    void users();
    void fullObjects();
    void emptyObjectsGiveDefaults();
    void nullsReadAsMissing();
    void writers();
    void userRoundTrip_data();
    void userRoundTrip();
    void airportRoundTrip_data();
    void airportRoundTrip();
};

// Integers are read through their text form: a gate's id defaults to 0, its seating capacity
// to 300; the same value is put under both keys.
void TestModels::integers_data() {
    QTest::addColumn<QByteArray>("literal");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<qint64>("capacity");

    QTest::newRow("missing") << QByteArray() << 0LL << 300LL;
    QTest::newRow("null") << QByteArray("null") << 0LL << 300LL;
    QTest::newRow("number 17") << QByteArray("17") << 17LL << 17LL;
    QTest::newRow("string 17") << QByteArray("\"17\"") << 17LL << 17LL;
    // A fraction is not cut down to 17; the value counts as unreadable and the default applies.
    QTest::newRow("number 17.5") << QByteArray("17.5") << 0LL << 300LL;
    // The string "17.0" is refused while the number 17.0 below is accepted: a parsed number no
    // longer knows how it was spelled, but a string keeps its point.
    QTest::newRow("string 17.0") << QByteArray("\"17.0\"") << 0LL << 300LL;
    QTest::newRow("string x") << QByteArray("\"x\"") << 0LL << 300LL;
    QTest::newRow("integral number 17.0") << QByteArray("17.0") << 17LL << 17LL;
    QTest::newRow("integral number 1e3") << QByteArray("1e3") << 1000LL << 1000LL;
    QTest::newRow("negative number") << QByteArray("-42") << -42LL << -42LL;
    QTest::newRow("string with minus") << QByteArray("\"-42\"") << -42LL << -42LL;
    QTest::newRow("string with plus") << QByteArray("\"+42\"") << 42LL << 42LL;
    // Zero is a value of its own: the capacity becomes 0 and not the default of 300.
    QTest::newRow("zero") << QByteArray("0") << 0LL << 0LL;
    QTest::newRow("empty string") << QByteArray("\"\"") << 0LL << 300LL;
    // Strings are not trimmed before reading, so a leading blank is enough to make the number
    // unreadable.
    QTest::newRow("blank before digits") << QByteArray("\" 17\"") << 0LL << 300LL;
    QTest::newRow("hexadecimal string") << QByteArray("\"0x11\"") << 0LL << 300LL;
    // This is 2^63 - 1. A double has 53 bits of precision and cannot hold it, so the reader must
    // not take a detour through one.
    QTest::newRow("largest 64-bit number")
        << QByteArray("9223372036854775807") << 9223372036854775807LL << 9223372036854775807LL;
    // One more than the largest value gives the default; it is neither clamped to the limit nor
    // wrapped to a negative number.
    QTest::newRow("number past 64 bits") << QByteArray("9223372036854775808") << 0LL << 300LL;
    QTest::newRow("string past 64 bits") << QByteArray("\"9223372036854775808\"") << 0LL << 300LL;
    // A boolean is not taken as 1, in contrast to the flags below, where 1 is taken as true.
    QTest::newRow("true") << QByteArray("true") << 0LL << 300LL;
    QTest::newRow("array") << QByteArray("[17]") << 0LL << 300LL;
}

void TestModels::integers() {
    QFETCH(QByteArray, literal);
    QFETCH(qint64, id);
    QFETCH(qint64, capacity);

    // The id's default of 0 could hide whether "0" was read or refused; the second key, with its
    // default of 300, makes the difference visible.
    const ResourceGate gate = ResourceGate::fromJson(
        objectWith({QStringLiteral("id"), QStringLiteral("seating_capacity")}, literal));
    QCOMPARE(gate.id, id);
    QCOMPARE(gate.seatingCapacity, capacity);
}

// A bag's weight defaults to 20.0.
void TestModels::reals_data() {
    QTest::addColumn<QByteArray>("literal");
    QTest::addColumn<double>("weight");

    QTest::newRow("missing") << QByteArray() << 20.0;
    QTest::newRow("null") << QByteArray("null") << 20.0;
    QTest::newRow("number 23.5") << QByteArray("23.5") << 23.5;
    QTest::newRow("string 23.5") << QByteArray("\"23.5\"") << 23.5;
    QTest::newRow("integer number 575") << QByteArray("575") << 575.0;
    QTest::newRow("string 575.5") << QByteArray("\"575.5\"") << 575.5;
    QTest::newRow("string 575") << QByteArray("\"575\"") << 575.0;
    QTest::newRow("negative string") << QByteArray("\"-0.5\"") << -0.5;
    QTest::newRow("string with exponent") << QByteArray("\"1e2\"") << 100.0;
    QTest::newRow("leading point") << QByteArray("\".5\"") << 0.5;
    // A weight of zero is kept and does not turn into 20.0.
    QTest::newRow("zero") << QByteArray("0") << 0.0;
    QTest::newRow("string abc") << QByteArray("\"abc\"") << 20.0;
    QTest::newRow("empty string") << QByteArray("\"\"") << 20.0;
    // The decimal point is expected whatever the locale, and the whole string must be a number: a
    // comma, a leading blank or a trailing unit each give the default.
    QTest::newRow("decimal comma") << QByteArray("\"23,5\"") << 20.0;
    QTest::newRow("blank before digits") << QByteArray("\" 23.5\"") << 20.0;
    QTest::newRow("unit suffix") << QByteArray("\"23.5kg\"") << 20.0;
    // Text that names a non-finite value falls back too, so a weight read from such text stays an
    // ordinary number.
    QTest::newRow("NaN") << QByteArray("\"NaN\"") << 20.0;
    QTest::newRow("Infinity") << QByteArray("\"Infinity\"") << 20.0;
    // Doubles end near 1.8e308. A larger value gives the default instead of infinity.
    QTest::newRow("beyond double range") << QByteArray("\"1e400\"") << 20.0;
    QTest::newRow("true") << QByteArray("true") << 20.0;
}

void TestModels::reals() {
    QFETCH(QByteArray, literal);
    QFETCH(double, weight);

    // QCOMPARE compares doubles with a small relative tolerance, so rounding in the last digits
    // does not fail a row.
    QCOMPARE(read<BrsBag>(objectWith({QStringLiteral("weight_kg")}, literal)).weightKg, weight);
}

// Stands take only 1 or true; bags also take the string "1".
void TestModels::flags_data() {
    QTest::addColumn<QByteArray>("literal");
    QTest::addColumn<bool>("stand");
    QTest::addColumn<bool>("bag");

    QTest::newRow("number 1") << QByteArray("1") << true << true;
    QTest::newRow("true") << QByteArray("true") << true << true;
    // The one row in which the two rules differ.
    QTest::newRow("string 1") << QByteArray("\"1\"") << false << true;
    // As a parsed number 1.0 equals 1, so both records accept it; the string "1.0" further down is
    // refused by both.
    QTest::newRow("number 1.0") << QByteArray("1.0") << true << true;
    QTest::newRow("missing") << QByteArray() << false << false;
    QTest::newRow("null") << QByteArray("null") << false << false;
    QTest::newRow("number 0") << QByteArray("0") << false << false;
    QTest::newRow("false") << QByteArray("false") << false << false;
    // The rule is "equal to 1", not "other than zero".
    QTest::newRow("number 2") << QByteArray("2") << false << false;
    QTest::newRow("string true") << QByteArray("\"true\"") << false << false;
    QTest::newRow("string 1.0") << QByteArray("\"1.0\"") << false << false;
    QTest::newRow("array [1]") << QByteArray("[1]") << false << false;
}

void TestModels::flags() {
    QFETCH(QByteArray, literal);
    QFETCH(bool, stand);
    QFETCH(bool, bag);

    // Both power flags of the stand get the same literal, so they must agree in every row.
    const ResourceStand readStand = ResourceStand::fromJson(
        objectWith({QStringLiteral("has_fuel_hydrant"), QStringLiteral("has_400hz_power")}, literal));
    QCOMPARE(readStand.hasFuelHydrant, stand);
    QCOMPARE(readStand.has400HzPower, stand);
    // The gate's flag follows the stand's stricter rule, hence the same expected column.
    QCOMPARE(ResourceGate::fromJson(objectWith({QStringLiteral("has_jetbridge")}, literal)).hasJetbridge,
             stand);
    QCOMPARE(read<BrsBag>(objectWith({QStringLiteral("authorized_to_load")}, literal)).authorizedToLoad, bag);
}

// Kept and discarded text keys, optional texts and date-time texts: a present value that is
// not a string makes the object unreadable, and the error names the key.
void TestModels::textsMustBeStrings_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("key");

    // The row name is made of the kind and the JSON text, so a failure shows the object that
    // caused it.
    const auto row = [](const char* kind, const char* json, const char* key) {
        QTest::addRow("%s %s", kind, json)
            << QString::fromLatin1(kind) << QByteArray(json) << QString::fromLatin1(key);
    };
    row("flight", R"({"flight_number": 123})", "flight_number");
    // Both keys hold a wrong type, but a single error is thrown and it names the key that is read
    // first.
    row("flight", R"({"status": 1, "flight_number": 2})", "flight_number"); // first in reading order
    // The flight record has no field for dataid, yet its type is still checked. airline_code,
    // estimated_time, actual_time and delay_reason are further keys of this kind.
    row("flight", R"({"dataid": 42})", "dataid");
    row("flight", R"({"airline_code": true})", "airline_code");
    row("flight", R"({"flight_type": ["ARRIVAL"]})", "flight_type");
    row("flight", R"({"scheduled_time": 1700000000})", "scheduled_time");
    row("flight", R"({"estimated_time": 5})", "estimated_time");
    row("flight", R"({"actual_time": false})", "actual_time");
    row("flight", R"({"stand_code": 7})", "stand_code");
    row("flight", R"({"runway": [12]})", "runway");
    row("flight", R"({"status": 0})", "status");
    row("flight", R"({"delay_reason": {}})", "delay_reason");
    row("stand", R"({"terminal": 3})", "terminal");
    row("stand", R"({"aircraft_type": 777})", "aircraft_type");
    row("gate", R"({"gate_code": 12})", "gate_code");
    row("counter", R"({"terminal": 1})", "terminal");
    // An optional text may be missing or null, but false does not count as missing.
    row("counter", R"({"assigned_airline": false})", "assigned_airline");
    row("carousel", R"({"terminal": 1})", "terminal");
    row("invoice", R"({"currency": 840})", "currency");
    // A date written as a number is refused like any other non-string; there is no conversion to
    // text.
    row("invoice", R"({"issued_date": 20261201})", "issued_date");
    row("invoice", R"({"due_date": 20261231})", "due_date");
    row("bag", R"({"bag_tag": 176123456})", "bag_tag");
    row("bag", R"({"scanned_by": 7})", "scanned_by");
    row("bag", R"({"last_scanned_at": 0})", "last_scanned_at");
    row("fbo", R"({"flight_nature": 1})", "flight_nature");
    row("fbo", R"({"eta_etd": 1})", "eta_etd");
    row("fbo", R"({"movement_type": 0})", "movement_type");
    row("fbo", R"({"notes": []})", "notes");
    row("ramp", R"({"scheduled_start": 0})", "scheduled_start");
    row("ramp", R"({"actual_start": 1})", "actual_start");
    row("ramp", R"({"actual_finish": true})", "actual_finish");
    row("airport", R"({"dataid": 9021})", "dataid");
    row("user", R"({"username": 5})", "username");
    row("user", R"({"email": {}})", "email");
    // The username stands in for a missing or null full name, but not for one of the wrong type.
    row("user", R"({"username": "jdoe", "full_name": 5})", "full_name");
}

void TestModels::textsMustBeStrings() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, json);
    QFETCH(QString, key);

    const Reader reader = readers().value(kind);
    // An unknown kind gives an empty function, so a misspelt row fails here instead of throwing
    // when it is called.
    QVERIFY(reader);
    // Reading must throw. If it returns, QFAIL ends the test; an exception of another type is not
    // caught here and so does not pass for the expected one.
    try {
        reader(parseObject(json));
        QFAIL("the object was read although a text key holds a non-string");
    } catch (const JsonTypeError& error) {
        // The text must begin with the key and a colon, so an error about a different key does not
        // satisfy the row.
        QVERIFY2(error.text().startsWith(key + QStringLiteral(": expected a string, got ")),
                 qPrintable(error.text()));
    }
}

// An invalid expected value means the text is not a date-time.
void TestModels::isoDateTimes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");

    const QDate day(2026, 12, 15);
    // Times without a zone are expected in local time, so these rows hold in whatever zone the
    // test machine uses.
    const auto local = [&day](int h, int m, int s = 0, int ms = 0) {
        return QDateTime(day, QTime(h, m, s, ms), Qt::LocalTime);
    };
    // The date is a parameter because an offset can move the UTC time to a neighbouring day.
    const auto utc = [](QDate date, int h, int m) { return QDateTime(date, QTime(h, m), Qt::UTC); };

    QTest::newRow("blank separator") << "2026-12-15 10:00:00" << local(10, 0);
    QTest::newRow("T separator") << "2026-12-15T10:00:00" << local(10, 0);
    QTest::newRow("without seconds") << "2026-12-15T10:07" << local(10, 7);
    QTest::newRow("date only") << "2026-12-15" << local(0, 0);
    // The digits are a decimal fraction: .5 is 500 ms, not 5 ms.
    QTest::newRow("tenth of a second") << "2026-12-15T10:00:00.5" << local(10, 0, 0, 500);
    QTest::newRow("milliseconds") << "2026-12-15 23:59:59.999" << local(23, 59, 59, 999);
    // Digits past the milliseconds are cut off, so .123456 gives 123.
    QTest::newRow("microseconds") << "2026-12-15T10:00:00.123456" << local(10, 0, 0, 123);
    // Cut, not rounded: .987654321 gives 987, where rounding would give 988.
    QTest::newRow("nanoseconds") << "2026-12-15T10:00:00.987654321" << local(10, 0, 0, 987);
    QTest::newRow("Z") << "2026-12-15T10:00:00Z" << utc(day, 10, 0);
    QTest::newRow("Z with fraction") << "2026-12-15T10:00:00.250Z"
                                     << QDateTime(day, QTime(10, 0, 0, 250), Qt::UTC);
    // The offset is subtracted to reach UTC: 10:00 at +04:00 is 06:00. The next two rows write the
    // same offset in shorter forms.
    QTest::newRow("+hh:mm") << "2026-12-15T10:00:00+04:00" << utc(day, 6, 0);
    QTest::newRow("+hhmm") << "2026-12-15 10:00:00+0400" << utc(day, 6, 0);
    QTest::newRow("+hh") << "2026-12-15T10:00:00+04" << utc(day, 6, 0);
    // A negative offset is added: 10:00 plus 5:30 is 15:30 UTC.
    QTest::newRow("-hh:mm") << "2026-12-15T10:00:00-05:30" << utc(day, 15, 30);
    // 01:00 minus four hours is 21:00 on the day before.
    QTest::newRow("zone moves the date back")
        << "2026-12-15T01:00:00+04:00" << utc(QDate(2026, 12, 14), 21, 0);
    // 22:00 plus three hours is 01:00 on the next day, here also in the next year.
    QTest::newRow("zone moves the date on") << "2026-12-31T22:00:00-03:00" << utc(QDate(2027, 1, 1), 1, 0);
    QTest::newRow("leap day") << "2028-02-29T12:00:00Z" << utc(QDate(2028, 2, 29), 12, 0);

    QTest::newRow("empty") << "" << QDateTime();
    QTest::newRow("word") << "tomorrow" << QDateTime();
    QTest::newRow("other separator") << "2026-12-15X10:00:00" << QDateTime();
    QTest::newRow("day first") << "15.12.2026 10:00" << QDateTime();
    QTest::newRow("month 13") << "2026-13-01T00:00:00" << QDateTime();
    // An impossible day makes the text unreadable; it does not roll over to 2 March.
    QTest::newRow("30 February") << "2026-02-30 10:00:00" << QDateTime();
    QTest::newRow("29 February of a common year") << "2026-02-29T12:00:00" << QDateTime();
    QTest::newRow("hour 25") << "2026-12-15T25:00:00" << QDateTime();
    // Seconds end at 59, so a leap second is not accepted.
    QTest::newRow("second 60") << "2026-12-15T10:00:60" << QDateTime();
    QTest::newRow("bare sign as zone") << "2026-12-15T10:00:00+" << QDateTime();
    QTest::newRow("zone minutes 60") << "2026-12-15T10:00:00+04:60" << QDateTime();
    // A time needs at least hours and minutes; hours alone are not completed with zero minutes,
    // although a date alone is read as midnight.
    QTest::newRow("hour without minutes") << "2026-12-15T10" << QDateTime();
    QTest::newRow("trailing blank") << "2026-12-15T10:00:00 " << QDateTime();
    // A zone is accepted only after a time.
    QTest::newRow("zone on a date alone") << "2026-12-15Z" << QDateTime();
}

void TestModels::isoDateTimes() {
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);

    const QDateTime parsed = parseIsoDateTime(text);
    // Validity is compared first, since a row that expects an unreadable text has nothing further
    // to compare.
    QCOMPARE(parsed.isValid(), expected.isValid());
    if (!expected.isValid())
        return;
    QCOMPARE(parsed, expected);
    // QDateTime's == compares moments in time. On a machine running in UTC, a local result would
    // equal a UTC one, so the kind of time has to be checked separately.
    QCOMPARE(parsed.timeSpec(), expected.timeSpec());
}

// Each record's fallback for a missing, empty or unreadable date-time, from the reading moment.
void TestModels::dateTimeFallbacks_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("literal");
    QTest::addColumn<QDateTime>("expected");

    // With the reading moment at 09:26:53.589, a private movement falls back to 11:26:53.589 on
    // the same day.
    const QDateTime inTwoHours = kNow.addSecs(2 * 3600);
    QTest::newRow("flight missing") << "flight" << QByteArray() << kNow;
    QTest::newRow("flight empty") << "flight" << QByteArray("\"\"") << kNow;
    QTest::newRow("flight unreadable") << "flight" << QByteArray("\"soon\"") << kNow;
    // The text has the right shape but names a day that does not exist, and it is handled like any
    // unreadable text.
    QTest::newRow("flight impossible date") << "flight" << QByteArray("\"2026-02-30 10:00:00\"") << kNow;
    QTest::newRow("fbo missing") << "fbo" << QByteArray() << inTwoHours;
    QTest::newRow("fbo null") << "fbo" << QByteArray("null") << inTwoHours;
    QTest::newRow("fbo unreadable") << "fbo" << QByteArray("\"TBA\"") << inTwoHours;
    QTest::newRow("ramp missing") << "ramp" << QByteArray() << kNow;
    QTest::newRow("ramp unreadable") << "ramp" << QByteArray("\"asap\"") << kNow;
    // The counterpart to the rows above: a readable time is used as it is, without the two hours
    // added.
    QTest::newRow("fbo readable") << "fbo" << QByteArray("\"2026-12-15T10:00:00Z\"")
                                  << QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC);
}

void TestModels::dateTimeFallbacks() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, literal);
    QFETCH(QDateTime, expected);

    QDateTime actual;
    // The kind also decides which key receives the literal. The last branch takes everything that
    // is not a flight or a private movement, so a further kind needs a branch of its own.
    if (kind == u"flight")
        actual = read<FlightRecord>(objectWith({QStringLiteral("scheduled_time")}, literal)).scheduledTime;
    else if (kind == u"fbo")
        actual = read<FboMovement>(objectWith({QStringLiteral("eta_etd")}, literal)).etaEtd;
    else
        actual =
            read<RampServiceTask>(objectWith({QStringLiteral("scheduled_start")}, literal)).scheduledStart;
    QCOMPARE(actual, expected);
}

// Without an injected moment the reader uses the current time.
void TestModels::fboFallbackFollowsTheReadingMoment() {
    // The reader's own clock cannot be known exactly, so it is enclosed: it was read between these
    // two moments, and the result must lie two hours after that span.
    const QDateTime before = QDateTime::currentDateTime();
    const FboMovement movement = FboMovement::fromJson(QJsonObject());
    const QDateTime after = QDateTime::currentDateTime();

    QVERIFY(movement.etaEtd >= before.addSecs(2 * 3600));
    QVERIFY(movement.etaEtd <= after.addSecs(2 * 3600));
}

void TestModels::users_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("fullName");
    QTest::addColumn<QString>("role");

    // The username also fills the full name when none is given.
    QTest::newRow("only a username") << QByteArray(R"({"username": "jdoe"})") << 0LL << "jdoe"
                                     << "jdoe"
                                     << "SUPERADMIN";
    QTest::newRow("full name wins") << QByteArray(R"({"username": "jdoe", "full_name": "Jane Doe"})") << 0LL
                                    << "jdoe"
                                    << "Jane Doe"
                                    << "SUPERADMIN";
    QTest::newRow("null full name falls back")
        << QByteArray(R"({"username": "jdoe", "full_name": null})") << 0LL << "jdoe"
        << "jdoe"
        << "SUPERADMIN";
    // An empty string counts as given, so it is kept and the username does not replace it; null in
    // the row above does fall back.
    QTest::newRow("empty full name is kept")
        << QByteArray(R"({"username": "jdoe", "full_name": ""})") << 0LL << "jdoe"
        << ""
        << "SUPERADMIN";
    // The fallback works in one direction only: a full name does not fill a missing username.
    QTest::newRow("full name without username") << QByteArray(R"({"full_name": "Jane Doe"})") << 0LL << ""
                                                << "Jane Doe"
                                                << "SUPERADMIN";
    QTest::newRow("nothing") << QByteArray("{}") << 0LL << ""
                             << ""
                             << "SUPERADMIN";
    // The role is turned into upper case, and the id is read from a string.
    QTest::newRow("role in lower case") << QByteArray(R"({"id": "42", "role": "operator"})") << 42LL << ""
                                        << ""
                                        << "OPERATOR";
    QTest::newRow("role in mixed case") << QByteArray(R"({"role": "Gate_Agent"})") << 0LL << ""
                                        << ""
                                        << "GATE_AGENT";
    // The role is exempt from the strict text rule: numbers and booleans are turned into text
    // first, and the result is put in upper case, so true becomes "TRUE".
    QTest::newRow("role number 3") << QByteArray(R"({"role": 3})") << 0LL << ""
                                   << ""
                                   << "3";
    QTest::newRow("role number 2.5") << QByteArray(R"({"role": 2.5})") << 0LL << ""
                                     << ""
                                     << "2.5";
    QTest::newRow("role true") << QByteArray(R"({"role": true})") << 0LL << ""
                               << ""
                               << "TRUE";
    QTest::newRow("role null") << QByteArray(R"({"role": null})") << 0LL << ""
                               << ""
                               << "SUPERADMIN";
    // An empty role stays empty. The default applies to a missing or null role only.
    QTest::newRow("role empty") << QByteArray(R"({"role": ""})") << 0LL << ""
                                << ""
                                << "";
}

void TestModels::users() {
    QFETCH(QByteArray, json);
    QFETCH(qint64, id);
    QFETCH(QString, username);
    QFETCH(QString, fullName);
    QFETCH(QString, role);

    const UserProfile user = UserProfile::fromJson(parseObject(json));
    QCOMPARE(user.id, id);
    QCOMPARE(user.username, username);
    QCOMPARE(user.fullName, fullName);
    QCOMPARE(user.role, role);
    // No row carries an email, so it must stay empty and must not pick up another value.
    QCOMPARE(user.email, QString());
}

// The expected records are filled by position, so their values must follow the order in which the
// fields are declared. The extra parentheses are needed because the commas inside the braces would
// otherwise split the macro's argument.
void TestModels::fullObjects() {
    const QDate day(2026, 12, 15);

    // The null carousel becomes an empty optional and the string "450" the number 450. Keys
    // without a field, such as runway and delay_reason, leave no trace.
    QVERIFY(read<FlightRecord>(parseObject(kFlightJson)) ==
            (FlightRecord{101, "EK 001", "Emirates", "ARRIVAL", "LHR", "London Heathrow", "DXB",
                          "Dubai International", QDateTime(day, QTime(10, 0), Qt::UTC), "A380-800", "A6-EUA",
                          "A1", "B12", std::nullopt, 489, 450, "LANDED"}));
    QVERIFY(
        read<ResourceStand>(parseObject(kStandJson)) ==
        (ResourceStand{5, "A5", "T3", "REMOTE", "CAT_F", true, true, "OCCUPIED", "EK 203", "B777-300ER"}));
    QVERIFY(read<ResourceGate>(parseObject(kGateJson)) ==
            (ResourceGate{12, "B12", "T3", true, 450, "BOARDING", "EK 001", "LHR"}));
    QVERIFY(read<ResourceCounter>(parseObject(kCounterJson)) ==
            (ResourceCounter{3, "C03", "EK", "BUSINESS", "OPEN"}));
    QVERIFY(read<ResourceCarousel>(parseObject(kCarouselJson)) ==
            (ResourceCarousel{2, "BELT-2", "ACTIVE", "EK 002", "JFK"}));
    // The invoice says EUR, but amounts are taken as dollars unchanged.
    QVERIFY(read<BillingInvoice>(parseObject(kInvoiceJson)) ==
            (BillingInvoice{"INV-DXB-2026-1001", "EK", "Emirates", "A380-800", 575, 4312.5, 820.75, 350,
                            5483.25, "PAID", "2026-12-31"}));
    // The expected true comes from authorized_to_load; security_cleared, sent as "1", has no field
    // in the record.
    QVERIFY(read<BrsBag>(parseObject(kBagJson)) ==
            (BrsBag{"0176123456", "EK 001", "SMITH/JOHN", "X7K9LM", "14A", "LHR", 23.5, "AKE12345EK",
                    "SORTED", true}));
    // 14:30 at +04:00 is 10:30 UTC, and "3" and "2450.00" are read as numbers.
    QVERIFY(read<FboMovement>(parseObject(kFboJson)) ==
            (FboMovement{4, "N650GA", "Gulfstream G700", "Private Owner", "KTEB", "OMDW",
                         QDateTime(day, QTime(10, 30), Qt::UTC), 6, 3, "FBO-STAND-3", "Falcon Lounge", 12000,
                         "REQUESTED", 2450.0, "ON_STAND"}));
    QVERIFY(read<RampServiceTask>(parseObject(kRampJson)) ==
            (RampServiceTask{8, "EK 001", "A1", "REFUELING", "FUEL-04", "M. Haddad",
                             QDateTime(day, QTime(9, 40), Qt::LocalTime), 25, "IN_PROGRESS"}));
    QVERIFY(read<AirportProfile>(parseObject(kAirportJson)) ==
            (AirportProfile{"APT-MCT-1234", "MCT", "OOMS", "Muscat International Airport", "Muscat", "Oman",
                            2, 1}));
    QVERIFY(read<UserProfile>(parseObject(kUserJson)) ==
            (UserProfile{7, "ops.lead", "ops@example.com", "Layla Haddad", "OPS_MANAGER"}));

    // Date-times without a zone stay local, those with one are held in UTC.
    QCOMPARE(read<RampServiceTask>(parseObject(kRampJson)).scheduledStart.timeSpec(), Qt::LocalTime);
    // The comparison of whole records above looks at moments, so the kind of time is checked on
    // its own here too.
    QCOMPARE(read<FboMovement>(parseObject(kFboJson)).etaEtd.timeSpec(), Qt::UTC);
}

void TestModels::emptyObjectsGiveDefaults() {
    const QJsonObject empty;
    const FlightRecord flight = read<FlightRecord>(empty);
    QVERIFY(flight == (FlightRecord{0, "", "", "DEPARTURE", "", "", "", "", kNow, "", "", std::nullopt,
                                    std::nullopt, std::nullopt, 0, 0, "SCHEDULED"}));
    // Codes that were not sent are empty optionals, not empty strings, so callers can tell "none
    // assigned" from an assigned code.
    QVERIFY(!flight.standCode && !flight.gateCode && !flight.carouselCode);
    QVERIFY(read<ResourceStand>(empty) == (ResourceStand{0, "", "T1", "CONTACT", "CAT_E", false, false,
                                                         "AVAILABLE", std::nullopt, std::nullopt}));
    QVERIFY(read<ResourceGate>(empty) ==
            (ResourceGate{0, "", "T1", false, 300, "AVAILABLE", std::nullopt, std::nullopt}));
    QVERIFY(read<ResourceCounter>(empty) == (ResourceCounter{0, "", std::nullopt, "ECONOMY", "CLOSED"}));
    QVERIFY(read<ResourceCarousel>(empty) == (ResourceCarousel{0, "", "IDLE", std::nullopt, std::nullopt}));
    QVERIFY(read<BillingInvoice>(empty) == (BillingInvoice{"", "", "", "", 0, 0, 0, 0, 0, "ISSUED", ""}));
    // The seat and the container have no default and stay empty, while the destination and the
    // weight do have one.
    QVERIFY(read<BrsBag>(empty) ==
            (BrsBag{"", "", "", "", std::nullopt, "DXB", 20.0, std::nullopt, "CHECKED_IN", false}));
    // kNow replaces the current time here, which is why the two-hour fallback can be compared
    // exactly.
    QVERIFY(read<FboMovement>(empty) ==
            (FboMovement{0, "", "Gulfstream G650", "Executive VIP", "OMDB", "EGGW", kNow.addSecs(2 * 3600), 4,
                         2, "FBO-STAND-1", "Royal Majlis VIP Lounge", 0, "NONE", 1850.0, "SCHEDULED"}));
    QVERIFY(read<RampServiceTask>(empty) ==
            (RampServiceTask{0, "", "A1", "PUSHBACK_TUG", "TUG-01", "Ramp Officer", kNow, 15, "PENDING"}));
    // The same airport that a new engine starts with, including its two runways and three
    // terminals.
    QVERIFY(read<AirportProfile>(empty) ==
            (AirportProfile{"APT-DXB-9021", "DXB", "OMDB", "Dubai International Airport", "Dubai",
                            "United Arab Emirates", 2, 3}));
    QVERIFY(read<UserProfile>(empty) == (UserProfile{0, "", "", "", "SUPERADMIN"}));
}

// The complete objects are used so that keys without a field are set to null as well: null must be
// accepted for them although a number there would be refused.
void TestModels::nullsReadAsMissing() {
    checkNullsReadAsMissing<FlightRecord>(kFlightJson);
    checkNullsReadAsMissing<ResourceStand>(kStandJson);
    checkNullsReadAsMissing<ResourceGate>(kGateJson);
    checkNullsReadAsMissing<ResourceCounter>(kCounterJson);
    checkNullsReadAsMissing<ResourceCarousel>(kCarouselJson);
    checkNullsReadAsMissing<BillingInvoice>(kInvoiceJson);
    checkNullsReadAsMissing<BrsBag>(kBagJson);
    checkNullsReadAsMissing<FboMovement>(kFboJson);
    checkNullsReadAsMissing<RampServiceTask>(kRampJson);
    checkNullsReadAsMissing<AirportProfile>(kAirportJson);
    checkNullsReadAsMissing<UserProfile>(kUserJson);
}

// The written objects hold exactly the stated keys, texts as strings and counts as integers.
void TestModels::writers() {
    const AirportProfile airport{"APT-MCT-1234", "MCT",  "OOMS", "Muscat International Airport",
                                 "Muscat",       "Oman", 2,      1};
    // QJsonObject keeps its keys sorted, so this text is in alphabetical order whatever order
    // toJson inserts them in.
    QCOMPARE(QJsonDocument(airport.toJson()).toJson(QJsonDocument::Compact),
             QByteArray(R"({"city":"Muscat","country":"Oman","dataid":"APT-MCT-1234","iata_code":"MCT",)"
                        R"("icao_code":"OOMS","name":"Muscat International Airport","runways_count":2,)"
                        R"("terminals_count":1})"));

    // The id is 2^53 + 1, the first whole number a double cannot hold. Written by way of a double
    // it would end in 992 instead of 993.
    const UserProfile user{9007199254740993LL, "ops.lead", "ops@example.com", "Layla Haddad", "OPS_MANAGER"};
    QCOMPARE(QJsonDocument(user.toJson()).toJson(QJsonDocument::Compact),
             QByteArray(R"({"email":"ops@example.com","full_name":"Layla Haddad","id":9007199254740993,)"
                        R"("role":"OPS_MANAGER","username":"ops.lead"})"));

    // The saved texts list the members in the records' order.
    QCOMPARE(airport.toJsonText(),
             QStringLiteral(R"({"dataid":"APT-MCT-1234","iata_code":"MCT","icao_code":"OOMS",)"
                            R"("name":"Muscat International Airport","city":"Muscat","country":"Oman",)"
                            R"("runways_count":2,"terminals_count":1})"));
    // toJsonText puts the id first, whereas the sorted object above begins with the email. Both
    // must keep the large id exact.
    QCOMPARE(user.toJsonText(),
             QStringLiteral(R"({"id":9007199254740993,"username":"ops.lead","email":"ops@example.com",)"
                            R"("full_name":"Layla Haddad","role":"OPS_MANAGER"})"));
}

void TestModels::userRoundTrip_data() {
    QTest::addColumn<UserProfile>("user");

    QTest::newRow("typical") << UserProfile{7, "ops.lead", "ops@example.com", "Layla Haddad", "OPS_MANAGER"};
    // Empty texts must survive: the role may not turn into the default SUPERADMIN on the way back.
    QTest::newRow("empty texts") << UserProfile{0, "", "", "", ""};
    // The same 2^53 + 1 as in the writer test, here to show that reading keeps it exact as well.
    QTest::newRow("id beyond double precision")
        << UserProfile{9007199254740993LL, "big", "big@example.com", "Big Id", "SUPERADMIN"};
    QTest::newRow("negative id") << UserProfile{-3, "neg", "neg@example.com", "Negative", "VIEWER"};
    // Letters outside Latin-1 must pass through UTF-8 in both directions.
    QTest::newRow("non-Latin names") << UserProfile{12, "layla", "layla@example.com",
                                                    QStringLiteral("ليلى حداد"), "FBO_AGENT"};
    // Quotes and backslashes need escaping in JSON; a writer that joins the texts unescaped would
    // produce an unreadable object here.
    QTest::newRow("quotes and backslashes")
        << UserProfile{5, "a\"b", "c\\d@example.com", "O'Brien \"Ops\"", "RAMP_LEAD"};
}

// The record goes three ways: through the object in memory, through Qt's own text of that object,
// and through the record's toJsonText. Each must give back an equal record.
void TestModels::userRoundTrip() {
    QFETCH(UserProfile, user);

    QCOMPARE(UserProfile::fromJson(user.toJson()), user);
    // The saved session is stored as JSON text.
    const QByteArray text = QJsonDocument(user.toJson()).toJson();
    QCOMPARE(UserProfile::fromJson(parseObject(text)), user);
    // toJsonText returns a QString while the parser takes bytes, hence the conversion to UTF-8.
    QCOMPARE(UserProfile::fromJson(parseObject(user.toJsonText().toUtf8())), user);
}

void TestModels::airportRoundTrip_data() {
    QTest::addColumn<AirportProfile>("airport");

    QTest::newRow("typical") << AirportProfile{"APT-MCT-1234", "MCT",  "OOMS", "Muscat International Airport",
                                               "Muscat",       "Oman", 2,      1};
    // Zero counts must come back as 0 and not as the defaults 2 and 3; the same holds for the
    // empty texts.
    QTest::newRow("empty texts and zero counts") << AirportProfile{"", "", "", "", "", "", 0, 0};
    // Counts are not limited to a sensible range: a value past double precision and a negative one
    // both come back unchanged.
    QTest::newRow("large counts") << AirportProfile{"APT-XXX-1",        "XXX", "XXXX", "N", "C", "K",
                                                    9007199254740993LL, -1};
    QTest::newRow("non-Latin names") << AirportProfile{
        "APT-PEK-0042",         "PEK", "ZBAA", QStringLiteral("北京首都国际机场"), QStringLiteral("北京"),
        QStringLiteral("中国"), 3,     3};
}

// The same three ways as for the user, so both saved records are held to one rule: what is written
// can be read back without loss.
void TestModels::airportRoundTrip() {
    QFETCH(AirportProfile, airport);

    QCOMPARE(AirportProfile::fromJson(airport.toJson()), airport);
    const QByteArray text = QJsonDocument(airport.toJson()).toJson();
    QCOMPARE(AirportProfile::fromJson(parseObject(text)), airport);
    QCOMPARE(AirportProfile::fromJson(parseObject(airport.toJsonText().toUtf8())), airport);
}

// Reading and writing records needs no windows, so a QCoreApplication is enough to run these
// tests.
QTEST_GUILESS_MAIN(TestModels)
#include "tst_models.moc"
