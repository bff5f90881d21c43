// The data answer reader (simdjson, on a worker thread in the engine) held to QJsonDocument and
// fromJson: for any body, both give the same envelope, the same records (date-times with the
// same time spec) and the same failure texts, or both fail. Bodies in the JSON grammar must be
// read by the fast reader itself, so that the comparison is not won by its fallback.

#include "models/iso_date_time.h"
#include "services/data_answer.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <ctime>
#include <functional>

using namespace qel;
using namespace qel::backend;

namespace {

const QDateTime kNow(QDate(2026, 3, 14), QTime(9, 26, 53, 589), Qt::LocalTime);

const QList<ListRequest>& kAllLists = allListRequests();

// Every key each list's records read, kept or discarded.
const QList<std::pair<const char*, QStringList>> kKeysByList = {
    {"flights",
     {"id",
      "dataid",
      "flight_number",
      "airline_code",
      "airline_name",
      "flight_type",
      "origin_iata",
      "origin_name",
      "destination_iata",
      "destination_name",
      "scheduled_time",
      "estimated_time",
      "actual_time",
      "aircraft_type",
      "registration",
      "mtow_tonnes",
      "stand_code",
      "gate_code",
      "carousel_code",
      "runway",
      "pax_booked",
      "pax_boarded",
      "baggage_pieces",
      "status",
      "delay_reason"}},
    {"stands",
     {"id", "stand_code", "terminal", "stand_type", "aircraft_category", "has_fuel_hydrant",
      "has_400hz_power", "status", "flight_number", "aircraft_type"}},
    {"gates",
     {"id", "gate_code", "terminal", "has_jetbridge", "seating_capacity", "status", "flight_number",
      "destination_iata"}},
    {"counters", {"id", "counter_code", "terminal", "assigned_airline", "class_type", "status"}},
    {"carousels", {"id", "carousel_code", "terminal", "status", "flight_number", "origin_iata"}},
    {"invoices",
     {"id", "invoice_number", "airline_code", "airline_name", "aircraft_type", "mtow_tonnes", "landing_fee",
      "parking_fee", "aerobridge_fee", "pax_service_charge", "ground_handling_charge", "total_amount",
      "currency", "status", "issued_date", "due_date"}},
    {"bags",
     {"id", "bag_tag", "flight_number", "passenger_name", "pnr", "seat_number", "destination_iata",
      "weight_kg", "uld_container", "status", "security_cleared", "authorized_to_load", "scanned_by",
      "last_scanned_at"}},
    {"movements",
     {"id", "tail_number", "aircraft_model", "operator_name", "flight_nature", "origin_iata",
      "destination_iata", "eta_etd", "movement_type", "vip_pax_count", "crew_count", "assigned_apron_stand",
      "assigned_lounge", "fuel_requested_liters", "fuel_status", "handling_fee_usd", "status", "notes"}},
    {"tasks",
     {"id", "flight_number", "stand", "service_type", "gse_asset_code", "operator_name", "scheduled_start",
      "actual_start", "actual_finish", "sla_target_minutes", "status"}},
};

QByteArray envelope(const QByteArray& data) {
    return "{\"success\":true,\"data\":" + data + "}";
}

// Date-times compare by instant; the readers must also agree on local time versus UTC.
bool sameTimeSpecs(const RecordList& a, const RecordList& b) {
    const auto specs = [](const RecordList& list) {
        QList<int> out;
        std::visit(
            [&out](const auto& records) {
                for (const auto& record : records) {
                    using R = std::decay_t<decltype(record)>;
                    if constexpr (std::is_same_v<R, FlightRecord>)
                        out.append(record.scheduledTime.timeSpec());
                    else if constexpr (std::is_same_v<R, FboMovement>)
                        out.append(record.etaEtd.timeSpec());
                    else if constexpr (std::is_same_v<R, RampServiceTask>)
                        out.append(record.scheduledStart.timeSpec());
                }
            },
            list);
        return out;
    };
    return specs(a) == specs(b);
}

QString describe(const DataAnswer& answer) {
    QString text = QStringLiteral("failure=[%1] success=%2 hasData=%3 fast=%4")
                       .arg(answer.failure)
                       .arg(answer.success)
                       .arg(answer.hasData)
                       .arg(answer.readFast);
    for (const ListOutcome& list : answer.lists) {
        const qsizetype count = std::visit([](const auto& records) { return records.size(); }, list.records);
        text += QStringLiteral(" | present=%1 records=%2 failure=[%3]")
                    .arg(list.present)
                    .arg(count)
                    .arg(list.failure);
    }
    return text;
}

// Both readers on `body`; the fast one must match the reference in every respect.
void compareReaders(const QByteArray& body, const QByteArray& contentType = "application/json",
                    bool mustReadFast = true) {
    const DataAnswer reference = readDataAnswerWithQt(body, contentType, kAllLists, kNow);
    const DataAnswer fast = readDataAnswer(body, contentType, kAllLists, kNow);
    const QString context = QStringLiteral("\nbody: %1\nQt:   %2\nfast: %3")
                                .arg(QString::fromUtf8(body.left(400)), describe(reference), describe(fast));
    QVERIFY2(fast.failure == reference.failure, qPrintable(context));
    QVERIFY2(fast.success == reference.success && fast.hasData == reference.hasData, qPrintable(context));
    QVERIFY2(fast.lists.size() == reference.lists.size(), qPrintable(context));
    for (qsizetype i = 0; i < fast.lists.size(); ++i) {
        const ListOutcome& a = fast.lists.at(i);
        const ListOutcome& b = reference.lists.at(i);
        QVERIFY2(a.present == b.present && a.failure == b.failure, qPrintable(context));
        QVERIFY2(a.records == b.records, qPrintable(context + QStringLiteral("\n(records differ)")));
        QVERIFY2(sameTimeSpecs(a.records, b.records), qPrintable(context + QStringLiteral("\n(time specs)")));
    }
    if (mustReadFast)
        QVERIFY2(fast.readFast, qPrintable(context + QStringLiteral("\n(left to Qt)")));
}

// Sets the process's time zone for one test and restores it after.
class ZoneScope {
public:
    explicit ZoneScope(const QByteArray& zone)
        : _previous(qgetenv("TZ")), _hadZone(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneScope() {
        if (_hadZone)
            qputenv("TZ", _previous);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray _previous;
    bool _hadZone;
};

} // namespace

class TestDataAnswer : public QObject {
    Q_OBJECT

private slots:
    void everyKeyTakesEveryValueAlike_data();
    void everyKeyTakesEveryValueAlike();
    void answers_data();
    void answers();
    void valueFollowedByAColonIsNotJson_data();
    void valueFollowedByAColonIsNotJson();
    void localTimesAcrossDaylightSaving_data();
    void localTimesAcrossDaylightSaving();
    void systemZoneIsReadOnce_data();
    void systemZoneIsReadOnce();
    void manyRecordsShareTheirTexts();
    void largeListsReadOnManyThreads_data();
    void largeListsReadOnManyThreads();
    void boundsRefuseAlike_data();
    void boundsRefuseAlike();
    void bodyWithoutSpareCapacity();
};

// One value under each key of each record, alone in its object: defaults, numbers as text,
// nulls, wrong types and escapes all go through both readers.
void TestDataAnswer::everyKeyTakesEveryValueAlike_data() {
    QTest::addColumn<QByteArray>("literal");
    QTest::addColumn<bool>("standardJson"); // false: outside the JSON grammar, or refused by Qt

    const auto row = [](const char* literal, bool standard = true) {
        QTest::newRow(literal) << QByteArray(literal) << standard;
    };
    for (const char* literal : {"null",
                                "true",
                                "false",
                                "0",
                                "1",
                                "2",
                                "-1",
                                "17",
                                "17.5",
                                "17.0",
                                "1.0",
                                "-0",
                                "-0.0",
                                "1e3",
                                "1E+2",
                                "2.5e-3",
                                "1e-5",
                                "0.1",
                                "9223372036854775807",
                                "9223372036854775808",
                                "-9223372036854775808",
                                "-9223372036854775809",
                                "18446744073709551616",
                                "123456789012345678901234567890",
                                "9007199254740993",
                                "9007199254740993.0",
                                "1.7976931348623157e308",
                                "[]",
                                "[1]",
                                "[\"x\"]",
                                "{}",
                                "{\"a\":1}",
                                "{\"a\":{\"b\":[1,{\"c\":null}]}}",
                                R"("")",
                                R"("17")",
                                R"("17.0")",
                                R"("+42")",
                                R"("-42")",
                                R"(" 17")",
                                R"("17 ")",
                                R"("0x11")",
                                R"("0017")",
                                R"("-0")",
                                R"("x")",
                                R"("1")",
                                R"("0")",
                                R"("true")",
                                R"("23.5")",
                                R"(".5")",
                                R"("5.")",
                                R"("1e2")",
                                R"("1e400")",
                                R"("1e-400")",
                                R"("4.9e-324")",
                                R"("NaN")",
                                R"("Infinity")",
                                R"("23,5")",
                                R"("9223372036854775808")",
                                R"("-9223372036854775808")",
                                R"("2026-12-15T10:00:00Z")",
                                R"("2026-12-15 10:00:00")",
                                R"("2026-12-15t10:00:00.123456+04:30")",
                                R"("2026-12-15T10:00:00-0530")",
                                R"("2026-02-30 10:00:00")",
                                R"("2026-12-15T25:00:00")",
                                R"("2026-12-15")",
                                R"("tomorrow")",
                                R"("\u0031\u0037")",
                                R"("\u0032\u0030\u0032\u0036-12-15 10:00")",
                                R"("A\u0000B")",
                                R"("\ud800")",
                                R"("\udc00\ud800x")",
                                R"("\ud83d\ude00")",
                                R"("\"\\\/\b\f\n\r\t")",
                                R"("é中")",
                                R"("\u00e9")",
                                R"("a\u0022b")"}) {
        row(literal);
    }
    // Numbers Qt's reader refuses (the whole answer fails), numbers and escapes outside the
    // grammar that Qt accepts in its own way: the fast reader hands them to Qt.
    for (const char* literal : {"1e400", "-1e400", "1e-400", "4.9e-324", ".5", "1.", "-", "01", "+1", "1e",
                                "tru", "nul", R"("\x")", R"("\u12")", R"("\U0031")"}) {
        row(literal, false);
    }
}

void TestDataAnswer::everyKeyTakesEveryValueAlike() {
    QFETCH(QByteArray, literal);
    QFETCH(bool, standardJson);

    for (const auto& [list, keys] : kKeysByList) {
        for (const QString& key : keys) {
            const QByteArray body =
                envelope("{\"" + QByteArray(list) + "\":[{\"" + key.toLatin1() + "\":" + literal + "}]}");
            compareReaders(body, "application/json", standardJson);
            if (QTest::currentTestFailed())
                return;
        }
    }
}

void TestDataAnswer::answers_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<bool>("fast"); // read by the fast reader itself

    const QByteArray json = "application/json";
    const QByteArray flight =
        R"({"id":101,"flight_number":"EK 001","airline_name":"Emirates","flight_type":"ARRIVAL",)"
        R"("origin_iata":"LHR","scheduled_time":"2026-12-15T10:00:00Z","stand_code":"A1","pax_booked":489,)"
        R"("pax_boarded":"450","status":"LANDED"})";
    const auto row = [](const char* name, const QByteArray& body, const QByteArray& type, bool fast) {
        QTest::newRow(name) << body << type << fast;
    };

    row("typical", envelope("{\"flights\":[" + flight + "," + flight + "]}"), json, true);
    row("all lists",
        envelope(R"({"flights":[{}],"stands":[{}],"gates":[{}],"counters":[{}],"carousels":[{}],)"
                 R"("invoices":[{}],"bags":[{}],"movements":[{}],"tasks":[{}]})"),
        json, true);
    row("empty arrays", envelope(R"({"flights":[],"bags":[]})"), json, true);
    row("null list", envelope(R"({"flights":null})"), json, true);
    row("list not an array", envelope(R"({"flights":{"id":1}})"), json, true);
    row("list is a string", envelope(R"({"gates":"none"})"), json, true);
    row("element not an object", envelope(R"({"flights":[{"id":1},7,{"id":3}]})"), json, true);
    row("element null", envelope(R"({"flights":[null]})"), json, true);
    row("wrongly typed element", envelope(R"({"flights":[{"id":1},{"status":5},{"flight_number":[]}]})"),
        json, true);
    row("later list fails", envelope(R"({"stands":[{"id":1}],"gates":[{"gate_code":12}],"counters":[{}]})"),
        json, true);
    row("keys in another order",
        envelope(R"({"flights":[{"status":"DELAYED","id":"7","flight_number":"QX 7","pax_booked":3}]})"),
        json, true);
    row("unknown keys", envelope(R"({"flights":[{"id":1,"extra":{"a":[1,2,{"b":"c"}]},"more":[true]}]})"),
        json, true);
    row("duplicate key, last wins", envelope(R"({"flights":[{"status":"A","id":1,"status":"B"}]})"), json,
        true);
    row("duplicate key, wrong type first", envelope(R"({"flights":[{"status":5,"status":"B"}]})"), json,
        true);
    row("duplicate key, wrong type last", envelope(R"({"flights":[{"status":"B","status":5}]})"), json, true);
    row("duplicate key, null last", envelope(R"({"flights":[{"status":"B","status":null}]})"), json, true);
    row("duplicate list key", envelope(R"({"flights":[{"id":1}],"flights":[{"id":2},{"id":3}]})"), json,
        false);
    row("escaped key", envelope(R"({"fl\u0069ghts":[{"flight\u005fnumber":"QX 1","st\"atus":"X"}]})"), json,
        true);
    // Keys are scanned eight bytes at a time: empty keys, lengths around the word boundaries,
    // bytes above 127, and keys repeated after them, with and without an escape.
    row("keys of every length around eight and sixteen bytes",
        envelope(R"({"flights":[{"":0,"abcdefg":1,"abcdefgh":2,"":8,"abcdefghi":3,"origin_name":"A",)"
                 R"("abcdefghijklmnop":4,"abcdefghijklmnopq":5,"clé":6,")" "cl\xc3\xa9" R"(":7,)"
                 R"("destination_name":"B","origin_name":"C","destination\u005fname":"D"}]})"),
        json, true);
    row("data before success", R"({"data":{"flights":[{"id":1}]},"success":true})", json, true);
    row("success false", R"({"success":false,"data":{"flights":[{"status":5}]}})", json, true);
    row("success as text", R"({"success":"true","data":{"flights":[{"id":1}]}})", json, true);
    row("success 1", R"({"success":1,"data":{"flights":[{"id":1}]}})", json, true);
    row("success twice", R"({"success":true,"success":false,"data":{"flights":[{"id":1}]}})", json, true);
    row("no data", R"({"success":true,"message":"ok"})", json, true);
    row("data null", R"({"success":true,"data":null})", json, true);
    row("data an array", R"({"success":true,"data":[1]})", json, true);
    row("data a number", R"({"success":true,"data":5})", json, true);
    row("data twice", R"({"success":true,"data":{"flights":[{"id":1}]},"data":{"bags":[{}]}})", json, false);
    row("data then null", R"({"success":true,"data":{"flights":[{"id":1}]},"data":null})", json, false);
    row("whitespace everywhere",
        " \n{ \"success\" :\ttrue ,\r\n \"data\" : { \"flights\" : [ { \"id\" : 1 } ] } }\n ", json, true);
    row("message of any type", R"({"success":true,"message":{"code":[1,2]},"data":{}})", json, true);
    row("non-ASCII texts",
        envelope(R"({"flights":[{"airline_name":"طيران الإمارات","origin_name":"北京"}]})"), json, true);
    row("charset utf-8 named", envelope(R"({"flights":[{"id":1}]})"), "application/json; charset=UTF-8",
        true);

    // Left to Qt's reader, which words the failure or reads what the grammar does not allow.
    row("not JSON", "Service unavailable", json, false);
    row("truncated", R"({"success":true,"data":{"flights":[{"id":1})", json, false);
    row("garbage after the answer", envelope(R"({"flights":[]})") + " x", json, false);
    row("second document", envelope(R"({"flights":[]})") + "{}", json, false);
    row("array at the root", R"([{"success":true}])", json, false);
    row("number at the root", "42", json, false);
    row("empty body", "", json, false);
    row("missing comma", R"({"success":true "data":{}})", json, false);
    row("trailing comma", envelope(R"({"flights":[{"id":1},]})"), json, false);
    // Text run on after a closing quote, then another string: one token between two commas.
    row("text after a string a record reads", envelope(R"({"flights":[{"status":"A"x""}]})"), json, false);
    row("text after a string a record ignores", envelope(R"({"flights":[{"remark":"A"x"","id":1}]})"), json,
        false);
    row("text after a key", envelope(R"({"flights":[{"status"x"":"A"}]})"), json, false);
    row("text after an envelope string", R"({"success":true,"message":"m"x"","data":{}})", json, false);
    row("bad literal in an unused key", R"({"success":true,"other":tru,"data":{}})", json, false);
    row("bad number in an unused key", R"({"success":true,"other":1.2.3,"data":{}})", json, false);
    row("bad escape in an unused string", R"({"success":true,"other":"\q","data":{}})", json, false);
    row("unused deep array broken", R"({"success":true,"other":[[1,2],[3,]],"data":{}})", json, false);
    row("byte order mark", "\xef\xbb\xbf" + envelope(R"({"flights":[{"id":1}]})"), json, false);
    row("invalid UTF-8", envelope("{\"flights\":[{\"airline_name\":\"\xc3\x28\"}]}"), json, false);
    row("overlong UTF-8", envelope("{\"flights\":[{\"airline_name\":\"\xc0\xaf\"}]}"), json, false);
    row("encoded surrogate", envelope("{\"flights\":[{\"airline_name\":\"\xed\xa0\x80\"}]}"), json, false);
    row("raw control character", envelope("{\"flights\":[{\"airline_name\":\"a\x01z\"}]}"), json, false);
    row("Latin-1 body", envelope("{\"flights\":[{\"airline_name\":\"Caf\xe9\"}]}"),
        "application/json; charset=ISO-8859-1", false);
    row("unknown charset", envelope(R"({"flights":[]})"), "application/json; charset=x-none", false);
    row("text/plain", envelope(R"({"flights":[{"id":1}]})"), "text/plain", false);
    QByteArray deep = QByteArray(1100, '[') + QByteArray(1100, ']');
    row("deeper than Qt allows", R"({"success":true,"other":)" + deep + R"(,"data":{}})", json, false);
    QByteArray nested = QByteArray(900, '[') + QByteArray(900, ']');
    row("deep but allowed", R"({"success":true,"other":)" + nested + R"(,"data":{}})", json, true);
    // An element of more members than the fast reader holds goes to Qt's, the last of repeated
    // keys still winning; one member fewer is read fast.
    const auto manyMembers = [](int members) {
        QByteArray element = R"({"status":"A")";
        for (int i = 1; i < members - 1; ++i)
            element += R"(,"k)" + QByteArray::number(i) + R"(":)" + QByteArray::number(i);
        return envelope(R"({"flights":[{"id":1},)" + element + R"(,"status":"B"},{"id":3}]})");
    };
    row("element of 1,024 members", manyMembers(1024), json, true);
    row("element of 1,025 members", manyMembers(1025), json, false);
}

void TestDataAnswer::answers() {
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(bool, fast);

    compareReaders(body, contentType, fast);
}

// A value followed by a colon where it should end (a string there reads like a key) is not JSON,
// wherever it stands: the whole answer is unreadable, for both readers alike. (simdjson, skipping
// a value it was not asked to read, takes such a string for a key and goes on.)
void TestDataAnswer::valueFollowedByAColonIsNotJson_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("string element of a list") << envelope(R"({"flights":["a":1]})");
    QTest::newRow("string element after an object") << envelope(R"({"flights":[{"id":1},"a":{"id":2}]})");
    QTest::newRow("member a record reads") << envelope(R"({"flights":[{"flight_number":"QX 1":"x"}]})");
    QTest::newRow("member a record ignores") << envelope(R"({"flights":[{"remark":"x":"y","id":1}]})");
    QTest::newRow("inside an ignored member") << envelope(R"({"flights":[{"extra":{"k":"v":1}}]})");
    QTest::newRow("inside an array in a record") << envelope(R"({"flights":[{"extra":["v":1]}]})");
    QTest::newRow("list that is a string") << envelope(R"({"flights":"x":1})");
    QTest::newRow("envelope member") << QByteArray(R"({"success":true,"message":"m":"n","data":{}})");
    QTest::newRow("ignored list of the answer") << envelope(R"({"other":["a":1],"flights":[{"id":1}]})");
    QTest::newRow("number element") << envelope(R"({"flights":[1:2]})");
    QTest::newRow("string with blanks before the colon") << envelope(R"({"flights":["a" : 1]})");
}

void TestDataAnswer::valueFollowedByAColonIsNotJson() {
    QFETCH(QByteArray, body);
    compareReaders(body, "application/json", false);
    const DataAnswer answer = readDataAnswer(body, "application/json", kAllLists, kNow);
    QVERIFY2(answer.failure.startsWith(QStringLiteral("the answer is not valid JSON")),
             qPrintable(answer.failure));
    QVERIFY(answer.lists.isEmpty());
}

// Local date-times on both sides of a change of clocks: a time that occurs once is the instant
// QDateTime gives; one that occurs twice is the first occurrence (read with the offset before
// the change), whatever was converted before it; one that does not occur (skipped when the clocks
// went forward) is read with the offset before the change, so it moves on by the gap, as Qt moves
// it. Zones without daylight saving are plain. Both readers agree on every one.
void TestDataAnswer::localTimesAcrossDaylightSaving_data() {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("utc");   // the instant in UTC
    QTest::addColumn<QString>("shown"); // what a local clock shows then; empty: the text itself

    const auto row = [](const char* zone, const char* text, const char* utc, const char* shown = "") {
        QTest::addRow("%s %s", zone, text) << QByteArray(zone) << QString::fromLatin1(text)
                                           << QString::fromLatin1(utc) << QString::fromLatin1(shown);
    };
    row("Europe/Berlin", "2026-03-29 01:59:59", "2026-03-29T00:59:59Z");
    row("Europe/Berlin", "2026-03-29 02:00:00", "2026-03-29T01:00:00Z", "2026-03-29 03:00:00");
    row("Europe/Berlin", "2026-03-29 02:30:00", "2026-03-29T01:30:00Z", "2026-03-29 03:30:00");
    row("Europe/Berlin", "2026-03-29 02:59:59", "2026-03-29T01:59:59Z", "2026-03-29 03:59:59");
    row("Europe/Berlin", "2026-03-29 03:00:00", "2026-03-29T01:00:00Z");
    row("Europe/Berlin", "2026-10-25 01:59:59", "2026-10-24T23:59:59Z");
    row("Europe/Berlin", "2026-10-25 02:00:00", "2026-10-25T00:00:00Z");
    row("Europe/Berlin", "2026-10-25 02:30:00", "2026-10-25T00:30:00Z");
    row("Europe/Berlin", "2026-10-25 03:00:00", "2026-10-25T02:00:00Z");
    row("Europe/Berlin", "2026-07-01 12:00:00", "2026-07-01T10:00:00Z");
    row("Europe/Berlin", "1965-07-01 12:00:00", "1965-07-01T11:00:00Z");
    row("America/New_York", "2026-03-08 02:30:00", "2026-03-08T07:30:00Z", "2026-03-08 03:30:00");
    row("America/New_York", "2026-11-01 01:30:00", "2026-11-01T05:30:00Z");
    row("America/New_York", "2026-10-25 02:30:00", "2026-10-25T06:30:00Z");
    row("Asia/Dubai", "2026-03-29 02:30:00", "2026-03-28T22:30:00Z");
    row("Asia/Dubai", "2026-10-25 02:30:00", "2026-10-24T22:30:00Z");
    row("Asia/Dubai", "2026-07-01 12:00:00", "2026-07-01T08:00:00Z");
    row("Australia/Lord_Howe", "2026-04-05 01:45:00", "2026-04-04T14:45:00Z");
    // A gap of half an hour.
    row("Australia/Lord_Howe", "2026-10-04 02:15:00", "2026-10-03T15:45:00Z", "2026-10-04 02:45:00");
    row("Australia/Lord_Howe", "2026-07-01 12:00:00", "2026-07-01T01:30:00Z");
}

void TestDataAnswer::localTimesAcrossDaylightSaving() {
#if defined(_WIN32)
    QSKIP("Windows has one time zone for the whole machine: a process cannot choose its own with TZ");
#endif
    QFETCH(QByteArray, zone);
    QFETCH(QString, text);
    QFETCH(QString, utc);
    QFETCH(QString, shown);
    const ZoneScope scope(zone);

    const QByteArray quoted = '"' + text.toLatin1() + '"';
    // Records with this and with other times, on both sides of the change and in any order, so
    // that converted times are reused and no conversion depends on the ones before it.
    QByteArray elements;
    for (int i = 0; i < 30; ++i) {
        const char* other = i % 2 ? R"("2026-06-01 08:00:00")" : R"("2026-01-10 08:00:00")";
        elements += (i ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(i) +
                    R"(,"scheduled_time":)" + (i % 3 == 0 ? QByteArray(other) : quoted) + "}";
    }
    const QByteArray body =
        envelope("{\"flights\":[" + elements + "],\"tasks\":[{\"scheduled_start\":" + quoted +
                 "}],\"movements\":[{\"eta_etd\":" + quoted + "}]}");
    compareReaders(body);

    const QDateTime expected = QDateTime::fromString(utc, Qt::ISODate).toLocalTime();
    const DataAnswer answer = readDataAnswer(body, "application/json", kAllLists, kNow);
    QVERIFY(answer.readFast);
    for (const FlightRecord& flight : std::get<QList<FlightRecord>>(answer.lists.at(0).records)) {
        if (flight.id % 3 == 0)
            continue;
        QCOMPARE(flight.scheduledTime, expected);
        QCOMPARE(flight.scheduledTime.timeSpec(), Qt::LocalTime);
        QCOMPARE(flight.scheduledTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                 shown.isEmpty() ? text : shown);
    }
    const QDateTime read = parseIsoDateTime(text);
    QCOMPARE(read, expected);
    // Outside any change the instant QDateTime's own local time gives, and inside a gap the same
    // wherever QDateTime gives one (Qt 6.4 has none there: its gap times are invalid).
    const QDateTime plain = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (plain.isValid() && (!shown.isEmpty() || plain.addSecs(-3 * 3600).offsetFromUtc() ==
                                                    plain.addSecs(3 * 3600).offsetFromUtc()))
        QCOMPARE(read, plain);
}

// TZ is set to the system's zone file only when nothing set it: an empty TZ means UTC to the C
// library and a named zone is the user's choice, and both are kept. The zone stays the same.
void TestDataAnswer::systemZoneIsReadOnce_data() {
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QByteArray>("expected");
    const bool systemFile = QFileInfo::exists(QStringLiteral("/etc/localtime"));
    QTest::newRow("unset") << false << QByteArray()
                           << (systemFile ? QByteArrayLiteral(":/etc/localtime") : QByteArray());
    QTest::newRow("a named zone") << true << QByteArrayLiteral("Europe/Paris") << QByteArrayLiteral("Europe/Paris");
    QTest::newRow("empty: UTC") << true << QByteArray() << QByteArray();
}

void TestDataAnswer::systemZoneIsReadOnce() {
#if defined(_WIN32)
    QSKIP("Windows reads its zone its own way");
#else
    QFETCH(bool, set);
    QFETCH(QByteArray, zone);
    QFETCH(QByteArray, expected);
    const ZoneScope scope(zone);
    if (!set) {
        qunsetenv("TZ");
        tzset();
    }
    const QDateTime summer(QDate(2026, 7, 1), QTime(12, 0), Qt::LocalTime);
    const QDateTime winter(QDate(2026, 1, 1), QTime(12, 0), Qt::LocalTime);
    const qint64 summerInstant = summer.toMSecsSinceEpoch();
    const qint64 winterInstant = winter.toMSecsSinceEpoch();

    readSystemTimeZoneOnce();

    QCOMPARE(qEnvironmentVariableIsSet("TZ"), set || !expected.isEmpty());
    QCOMPARE(qgetenv("TZ"), expected);
    tzset();
    QCOMPARE(QDateTime(QDate(2026, 7, 1), QTime(12, 0), Qt::LocalTime).toMSecsSinceEpoch(), summerInstant);
    QCOMPARE(QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::LocalTime).toMSecsSinceEpoch(), winterInstant);
#endif
}

// Repeated texts are one shared string in every record that has them.
void TestDataAnswer::manyRecordsShareTheirTexts() {
    QByteArray elements;
    for (int i = 0; i < 200; ++i) {
        elements += (i ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(i) +
                    R"(,"flight_number":"QX )" + QByteArray::number(i) +
                    R"(","airline_name":"Corvane Air","status":"BOARDING"})";
    }
    const DataAnswer answer =
        readDataAnswer(envelope("{\"flights\":[" + elements + "]}"), "application/json", kAllLists, kNow);
    QVERIFY(answer.readFast);
    const auto& flights = std::get<QList<FlightRecord>>(answer.lists.at(0).records);
    QCOMPARE(flights.size(), 200);
    QCOMPARE(flights.at(150).flightNumber, QStringLiteral("QX 150"));
    QCOMPARE(flights.at(150).airlineName, QStringLiteral("Corvane Air"));
    QVERIFY(flights.at(0).airlineName.isSharedWith(flights.at(199).airlineName));
    QVERIFY(flights.at(3).status.isSharedWith(flights.at(4).status));
}

// Lists of many chunks read on as many threads as the pool allows: the same records as Qt's
// reader, and of several unreadable elements the first in the list is the one reported,
// whichever thread came to it first. A long value after the lists keeps the first pass going
// after it has cut them, so that the pool's threads read chunks while it goes on: those records
// are moved into place at the end.
void TestDataAnswer::largeListsReadOnManyThreads_data() {
    QTest::addColumn<int>("threads");
    QTest::addColumn<QList<int>>("unreadable"); // flights that cannot be read
    QTest::addColumn<bool>("longTail");         // a long value after the lists
    QTest::newRow("one thread") << 1 << QList<int>{} << true;
    QTest::newRow("six threads") << 6 << QList<int>{} << false;
    QTest::newRow("six threads, failures in three chunks") << 6 << QList<int>{8500, 3000, 6000} << false;
    QTest::newRow("six threads, read during the first pass") << 6 << QList<int>{} << true;
    QTest::newRow("six threads, failures read during the first pass")
        << 6 << QList<int>{8500, 3000, 6000} << true;
}

void TestDataAnswer::largeListsReadOnManyThreads() {
    QFETCH(int, threads);
    QFETCH(QList<int>, unreadable);
    QFETCH(bool, longTail);
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int previousThreads = pool.maxThreadCount();
    pool.setMaxThreadCount(threads);
    const auto restore = qScopeGuard([&] { pool.setMaxThreadCount(previousThreads); });

    constexpr int kFlights = 9000; // four chunks
    QByteArray flights;
    for (int i = 0; i < kFlights; ++i) {
        flights += (i ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(i) +
                   R"(,"flight_number":"QX )" + QByteArray::number(i) + R"(","scheduled_time":"2026-03-)" +
                   QByteArray::number(1 + i % 28).rightJustified(2, '0') + " " +
                   QByteArray::number(i % 24).rightJustified(2, '0') + R"(:15:00","status":)" +
                   (unreadable.contains(i) ? QByteArray("7") : QByteArray(R"("BOARDING")")) + "}";
    }
    QByteArray bags;
    for (int i = 0; i < 1000; ++i)
        bags += (i ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(i) + R"(,"bag_tag":"T)" +
                QByteArray::number(i) + R"("})";
    QByteArray tail;
    if (longTail) {
        tail = ",\"archive\":[0";
        for (int i = 0; i < 300'000; ++i)
            tail += ",0";
        tail += "]";
    }
    const QByteArray body = envelope("{\"flights\":[" + flights + "],\"bags\":[" + bags + "]" + tail + "}");
    QVERIFY(body.size() > 3 * 256 * 1024);

    compareReaders(body);
    // Whether any chunk is read during the first pass depends on when the pool's threads start:
    // a few tries, each held to Qt's reader.
    const DataAnswer reference = readDataAnswerWithQt(body, "application/json", kAllLists, kNow);
    DataAnswer answer;
    for (int attempt = 0; attempt < 10; ++attempt) {
        answer = readDataAnswer(body, "application/json", kAllLists, kNow);
        QVERIFY(answer.readFast);
        QCOMPARE(answer.lists.size(), reference.lists.size());
        for (qsizetype i = 0; i < answer.lists.size(); ++i) {
            QCOMPARE(answer.lists.at(i).failure, reference.lists.at(i).failure);
            QVERIFY(answer.lists.at(i).records == reference.lists.at(i).records);
        }
        if (threads == 1 || !longTail || answer.chunksReadEarly > 0)
            break;
    }
    if (threads == 1)
        QCOMPARE(answer.chunksReadEarly, 0);
    else if (longTail)
        QVERIFY(answer.chunksReadEarly > 0);
    if (unreadable.isEmpty()) {
        QVERIFY(answer.lists.at(0).failure.isEmpty());
        QCOMPARE(std::get<QList<FlightRecord>>(answer.lists.at(0).records).size(), kFlights);
        QCOMPARE(std::get<QList<FlightRecord>>(answer.lists.at(0).records).at(kFlights - 1).flightNumber,
                 QStringLiteral("QX %1").arg(kFlights - 1));
    } else {
        const int first = *std::min_element(unreadable.begin(), unreadable.end());
        QVERIFY2(answer.lists.at(0).failure.contains(QStringLiteral("element %1").arg(first)),
                 qPrintable(answer.lists.at(0).failure));
    }
}

// A list longer than its bound, or an answer whose reading would take more memory than it may, is
// refused by both readers with the same text, the fast one refusing it itself (not through Qt's
// reader); within the bounds both read the same records.
void TestDataAnswer::boundsRefuseAlike_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<qsizetype>("records");
    QTest::addColumn<qint64>("memory");
    QTest::addColumn<QString>("failure"); // empty: read

    const QByteArray json = "application/json";
    const QByteArray latin1 = "application/json; charset=ISO-8859-1";
    const auto flights = [](int count) {
        QByteArray list;
        for (int i = 0; i < count; ++i)
            list += (i ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(i) + R"(,"flight_number":"QX )" +
                    QByteArray::number(i) + R"(","status":"S)" + QByteArray::number(i) + R"("})";
        return list;
    };
    const qint64 ample = 64 * 1024 * 1024;
    const QString twoFlights = QStringLiteral("\"flights\" holds more than 2 records");
    QTest::newRow("as many records as the bound")
        << envelope("{\"flights\":[" + flights(2) + "]}") << json << qsizetype(2) << ample << QString();
    QTest::newRow("one record more")
        << envelope("{\"flights\":[" + flights(3) + "]}") << json << qsizetype(2) << ample << twoFlights;
    QTest::newRow("one record more, another charset")
        << envelope("{\"flights\":[" + flights(3) + "]}") << latin1 << qsizetype(2) << ample << twoFlights;
    QTest::newRow("empty records past the bound")
        << envelope(R"({"flights":[{},{},{},{},{}]})") << json << qsizetype(2) << ample << twoFlights;
    // The whole answer is refused: the stands before the gates are not read either.
    QTest::newRow("a later list past the bound")
        << envelope(R"({"stands":[{"id":1}],"gates":[{},{},{}]})") << json << qsizetype(2) << ample
        << QStringLiteral("\"gates\" holds more than 2 records");
    QTest::newRow("no record bound") << envelope("{\"flights\":[" + flights(300) + "]}") << json
                                     << qsizetype(0) << ample << QString();
    // 2,000 flights hold 2,000 cells of a few hundred bytes and 4,000 texts of their own.
    QTest::newRow("within the memory") << envelope("{\"flights\":[" + flights(2000) + "]}") << json
                                       << qsizetype(0) << qint64(4 * 1024 * 1024) << QString();
    QTest::newRow("past the memory") << envelope("{\"flights\":[" + flights(2000) + "]}") << json
                                     << qsizetype(0) << qint64(1024 * 1024)
                                     << QStringLiteral("reading the answer would take more than 1 MiB");
    QTest::newRow("past the memory, another charset")
        << envelope("{\"flights\":[" + flights(2000) + "]}") << latin1 << qsizetype(0) << qint64(1024 * 1024)
        << QStringLiteral("reading the answer would take more than 1 MiB");
    // Tiny values outside the lists make no records, but each takes Qt's reader a few dozen bytes
    // and the fast reader's index four.
    QByteArray ones = "0";
    for (int i = 0; i < 100'000; ++i)
        ones += ",1";
    QTest::newRow("values outside the lists past the memory")
        << envelope(R"({"flights":[],"other":[)" + ones + "]}") << json << qsizetype(0) << qint64(200'000)
        << QStringLiteral("reading the answer would take more than 200000 bytes");
}

void TestDataAnswer::boundsRefuseAlike() {
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(qsizetype, records);
    QFETCH(qint64, memory);
    QFETCH(QString, failure);
    RequestLimits limits;
    limits.maxListRecords = records;
    limits.maxAnswerMemory = memory;

    const DataAnswer fast = readDataAnswer(body, contentType, kAllLists, kNow, limits);
    const DataAnswer qt = readDataAnswerWithQt(body, contentType, kAllLists, kNow, limits);

    QCOMPARE(fast.failure, failure);
    QCOMPARE(qt.failure, failure);
    QCOMPARE(fast.readFast, declaresUtf8(contentType));
    if (!failure.isEmpty()) {
        QVERIFY(fast.lists.isEmpty());
        QVERIFY(qt.lists.isEmpty());
        return;
    }
    QCOMPARE(fast.lists.size(), qt.lists.size());
    for (qsizetype i = 0; i < fast.lists.size(); ++i) {
        QCOMPARE(fast.lists.at(i).failure, qt.lists.at(i).failure);
        QVERIFY(fast.lists.at(i).records == qt.lists.at(i).records);
    }
    QVERIFY(!std::get<QList<FlightRecord>>(fast.lists.at(0).records).isEmpty());
}

// A body without room after its bytes is copied once and still read by the fast reader.
void TestDataAnswer::bodyWithoutSpareCapacity() {
    QByteArray body = envelope(R"({"flights":[{"id":1,"flight_number":"QX 1"}]})");
    body.squeeze();
    QVERIFY(body.capacity() - body.size() < kAnswerPadding);
    compareReaders(body);
}

QTEST_GUILESS_MAIN(TestDataAnswer)
#include "tst_data_answer.moc"
