// The engine's backend gateway (sign-in, registration, data load) against a scripted HTTP
// server on 127.0.0.1: what is sent, how every kind of answer is taken, what is stored,
// logged and notified.

#include "build_config.h"
#include "services/qel_engine.h"
#include "support/gateway_fixture.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

using namespace qel;
using namespace qel::test;

// Runs a real engine against a loopback HTTP server that holds one prepared answer per path, then
// compares the engine's public fields, the in-memory stores, the captured log lines and the
// recorded requests. The usual order is: build a fixture, check that it listens, register answers,
// copy the state that must not change, run one engine coroutine to its end, then assert. Answers
// must be registered before the operation starts, and a later answer for a path replaces the
// earlier one. A successful sign-in goes on into the data load, so it makes 1 + 6 = 7 requests,
// while a registration makes one. The metatype declarations let data rows carry profiles and whole
// answers.
Q_DECLARE_METATYPE(qel::AirportProfile)
Q_DECLARE_METATYPE(qel::UserProfile)
Q_DECLARE_METATYPE(qel::test::CannedResponse)

namespace {

// Endpoint paths are written without the API prefix. The recorded request paths do carry it, so
// comparisons with them use kApiPath + kLogin, while endpointsRequested() gives paths back in this
// short form.
const QByteArray kLogin = "/auth/login.php";
const QByteArray kRegister = "/auth/register.php";
// The order is the order in which the load sends its requests, and the index has meaning:
// kDataFailurePrefixes and the local DataArea lists use the same positions. Index 3, for example,
// is the bags request, the bags prefix and DataArea::Bags. A new endpoint needs an entry at the
// same position in all of them, and the literal sixes and sevens in the tests change with it.
const QByteArray kDataEndpoints[] = {"/aodb/flights.php", "/rms/resources.php", "/billing/invoices.php",
                                     "/brs/bags.php",     "/fbo/movements.php", "/ramp/dispatch.php"};
// Expected where the backend refused a sign-in without giving a usable message: the member is
// missing or null. A message of another JSON type is shown as its JSON text instead.
const QString kAuthenticationFailed = QStringLiteral("Authentication failed. Please verify credentials.");
// One text covers several causes: an unreadable answer, a refused connection and a request limit.
// Tests that must tell these apart look at result.failure->cause and the log line, not at this
// message.
const QString kGatewayUnreachable =
    QStringLiteral("Unable to connect to Corvane Cloud Gateway. Please check internet connection.");
// Beginnings of the log lines, in the order of kDataEndpoints. Since the requests run one after
// another, line i of a load that fails throughout must start with entry i.
const QString kDataFailurePrefixes[] = {
    QStringLiteral("Fetch flights error: "),       QStringLiteral("Fetch resources error: "),
    QStringLiteral("Fetch invoices error: "),      QStringLiteral("Fetch bags error: "),
    QStringLiteral("Fetch FBO movements error: "), QStringLiteral("Fetch ramp tasks error: ")};

// The role is lower case here while loginSucceeds expects "ADMIN", so a sign-in with this user
// also shows that the role is converted to upper case.
const QByteArray kUserJson =
    R"({"id":42,"username":"ops.lead","email":"lead@jfk.example","full_name":"Ops Lead","role":"admin"})";
// Member order and the absence of spaces matter: loginSucceeds compares the saved airport text
// with these bytes, so a reordered or reformatted literal fails that test although the airport it
// describes is the same.
const QByteArray kAirportJson =
    R"({"dataid":"APT-JFK-7781","iata_code":"JFK","icao_code":"KJFK","name":"Kennedy","city":"New York",)"
    R"("country":"United States","runways_count":4,"terminals_count":6})";
// The flight number and id differ from the engine's starting records, so finding "QX 501" first in
// the list shows that the list was replaced and not merely kept.
const QByteArray kFlightJson =
    R"({"id":501,"flight_number":"QX 501","airline_name":"Corvane Air","origin_iata":"JFK",)"
    R"("destination_iata":"LHR","scheduled_time":"2026-12-15T10:00:00","status":"BOARDING"})";

// The token is put into the JSON text without escaping, so it must not hold a quote, a backslash
// or a control character. Tests pass a token of their own where they later search the log and the
// stores for it.
QByteArray loginAnswer(const QByteArray& token = "tok-123") {
    return successEnvelope(R"({"token":")" + token + R"(","user":)" + kUserJson + R"(,"airport":)" +
                           kAirportJson + '}');
}

// One answer per data endpoint, each holding records unlike the demonstration data.
void answerAllData(GatewayFixture& fixture) {
    // One flight per answer lets tests check both the size of the list and its first element. A
    // test that needs a different flights answer calls this function first and then registers its
    // own for the same path.
    fixture.answerJson("/aodb/flights.php", successEnvelope(R"({"flights":[)" + kFlightJson + "]}"));
    // A single answer fills four lists. Each holds one record with a code starting with Z, which
    // lets a test recognise the backend's stand, gate, counter and carousel.
    fixture.answerJson(
        "/rms/resources.php",
        successEnvelope(
            R"({"stands":[{"id":61,"stand_code":"Z9"}],"gates":[{"id":71,"gate_code":"Z-09"}],)"
            R"("counters":[{"id":81,"counter_code":"Z81"}],"carousels":[{"id":91,"carousel_code":"Z91"}]})"));
    // The amount is a JSON text, not a number. fullLoadReplacesEveryList expects it as 1200.50, so
    // this record also covers the reading of amounts sent as text.
    fixture.answerJson(
        "/billing/invoices.php",
        successEnvelope(R"({"invoices":[{"invoice_number":"INV-Z-1","total_amount":"1200.50"}]})"));
    // The flag is the text "1", and the load is expected to read it as true.
    fixture.answerJson("/brs/bags.php",
                       successEnvelope(R"({"bags":[{"bag_tag":"9999999999","authorized_to_load":"1"}]})"));
    fixture.answerJson("/fbo/movements.php",
                       successEnvelope(R"({"movements":[{"id":55,"tail_number":"N-ZZZ"}]})"));
    fixture.answerJson("/ramp/dispatch.php",
                       successEnvelope(R"({"tasks":[{"id":66,"service_type":"CATERING"}]})"));
}

// Every list the data load may replace, to compare before and after.
struct ListSnapshot {
    // The lists are those that the six answers can fill. Turnarounds and incidents are left out
    // because no endpoint provides them; fullLoadReplacesEveryList compares those two separately.
    QList<FlightRecord> flights;
    QList<ResourceStand> stands;
    QList<ResourceGate> gates;
    QList<ResourceCounter> counters;
    QList<ResourceCarousel> carousels;
    QList<BillingInvoice> invoices;
    QList<BrsBag> bags;
    QList<FboMovement> fboMovements;
    QList<RampServiceTask> rampTasks;

    // Copies every list at the moment of the call. QList shares its data until one side is
    // changed, so the copies are cheap and yet keep the old content when the engine replaces or
    // edits its own lists. A list added to the members but forgotten here would be empty in both
    // snapshots and would compare equal whatever the load did.
    explicit ListSnapshot(const QelEngine& e)
        : flights(e.flights), stands(e.stands), gates(e.gates), counters(e.counters), carousels(e.carousels),
          invoices(e.invoices), bags(e.bags), fboMovements(e.fboMovements), rampTasks(e.rampTasks) {}
    // Compares member by member, so two snapshots are equal when all nine lists hold equal records
    // in the same order.
    bool operator==(const ListSnapshot&) const = default;
};

// True when the engine holds none of the demonstration's (or any) operational records.
bool holdsNoRecords(const QelEngine& e) {
    // Looks at eleven lists: the nine of ListSnapshot plus turnarounds and incidents. airportUsers
    // is not among them. Used negated before an operation, it checks that there was something to
    // clear; without that check an assertion of empty lists afterwards would prove nothing.
    return e.flights.isEmpty() && e.stands.isEmpty() && e.gates.isEmpty() && e.counters.isEmpty() &&
           e.carousels.isEmpty() && e.turnarounds.isEmpty() && e.incidents.isEmpty() && e.invoices.isEmpty() &&
           e.bags.isEmpty() && e.fboMovements.isEmpty() && e.rampTasks.isEmpty();
}

// A key that was never written gives an empty text, because an invalid QVariant converts to one.
// Where the difference between absent and empty matters, the tests ask values.contains() instead.
QString savedText(GatewayFixture& fixture, const char* key) {
    return fixture.preferences().values.value(QString::fromLatin1(key)).toString();
}

// Text that is absent or is not a JSON object becomes an empty object without any error. The
// comparison of the profile read from it is what then fails the test.
QJsonObject savedObject(GatewayFixture& fixture, const char* key) {
    return QJsonDocument::fromJson(savedText(fixture, key).toUtf8()).object();
}

// True when no log line and no plain preference holds `secret`.
bool leaksNowhere(GatewayFixture& fixture, const QString& secret) {
    // The search is for a substring, so a secret inside a longer text, such as a whole header
    // value, is found too. The secret store is not searched, since the token belongs there after a
    // remembered sign-in.
    for (const QString& line : fixture.log.lines) {
        if (line.contains(secret)) {
            return false;
        }
    }
    // Preference values are compared as text, which covers the saved user and airport because they
    // are stored as JSON text. as_const keeps the loop from detaching the shared container.
    for (const QVariant& value : std::as_const(fixture.preferences().values)) {
        if (value.toString().contains(secret)) {
            return false;
        }
    }
    return true;
}

// Small limits, so that a backend that hangs or drips is given up on within a second or two.
const backend::RequestLimits kTestLimits{std::chrono::milliseconds(400), std::chrono::milliseconds(1500),
                                         2048};
// This text and the two after it repeat the numbers of kTestLimits. Tests compare whole log lines
// with them, so a limit changed there has to be changed here as well.
const QString kSilent = QStringLiteral("no progress from the backend for 400 ms");
// Applies to an answer that keeps moving but does not end: a byte every 40 ms stays well below the
// 400 ms limit, so only the limit on the whole request can stop it.
const QString kTooSlow = QStringLiteral("the backend's answer took longer than 1500 ms");
const QString kTooLarge = QStringLiteral("the answer is larger than 2048 bytes");

// Waits (bounded) for an operation to finish: one that hangs fails the test instead of the run.
template <typename T> bool finishes(const QCoro::Task<T>& task) {
    // Runs the event loop until the task is ready or 20 seconds have passed, and returns false in
    // the latter case. Six requests that each used up their 1500 ms would take 9 seconds and still
    // pass here, so the tests of the load also count the requests. The task is only looked at; the
    // caller fetches the result afterwards by moving it into QCoro::waitFor.
    return QTest::qWaitFor([&task] { return task.isReady(); }, 20000);
}

// A backend that hangs, drips or floods, for one endpoint.
enum class Hostility { Silent, DrippingHead, Dripping, OversizeAnnounced, OversizeUnannounced };

// Starts from a body that the engine would accept if it came normally. A test can then conclude
// from unchanged state that the limit stopped the answer, and not that the content was bad.
CannedResponse hostileAnswer(Hostility hostility, const QByteArray& validBody) {
    CannedResponse response = CannedResponse::json(validBody);
    switch (hostility) {
    case Hostility::Silent:
        // The server takes the request and sends nothing, so the body set above plays no part. The
        // 400 ms limit is the one that ends it.
        response.neverAnswer = true;
        break;
    case Hostility::DrippingHead:
        // The head a byte at a time: nothing the client can read comes of it.
        response.dripIntervalMs = 40;
        // Bytes do arrive every 40 ms, about ten of them within 400 ms, and still hostilityFailure
        // expects the no-progress text. A head that is not yet complete therefore does not count
        // as progress.
        response.dripHead = true;
        break;
    // In 1500 ms about 37 bytes arrive, so validBody has to be clearly longer than that, or the
    // answer would be complete before the limit. The 100-character note used by
    // loadEndsAtItsFirstTimeLimit needs over 4 seconds.
    case Hostility::Dripping:
        // The body a byte every 40 ms: never still for long, but hundreds of bytes take seconds.
        response.dripIntervalMs = 40;
        break;
    case Hostility::OversizeAnnounced:
        // Spaces after a JSON value are allowed, so the padded body stays valid and its size is
        // the only reason to refuse it. 4096 bytes exceed the limit of 2048 whatever the length of
        // validBody.
        response.body += QByteArray(4096, ' ');
        break;
    case Hostility::OversizeUnannounced:
        response.body += QByteArray(4096, ' ');
        // Without a Content-Length the end of the body is marked by closing the connection. The
        // client can't know the size in advance and has to count the bytes as they come.
        response.closeDelimited = true;
        break;
    }
    return response;
}

// Gives the exact reason expected in the log line and in the failure's detail. The oversize cases
// leave the switch and share the return at the end. The switch has no default, so a compiler that
// warns about unhandled enumerators can point here when a Hostility is added.
QString hostilityFailure(Hostility hostility) {
    switch (hostility) {
    case Hostility::Silent:
    case Hostility::DrippingHead:
        return kSilent;
    case Hostility::Dripping:
        return kTooSlow;
    case Hostility::OversizeAnnounced:
    case Hostility::OversizeUnannounced:
        break;
    }
    return kTooLarge;
}

// Derived from the text, so the two can't disagree: whatever is not kTooLarge counts as timed out.
// A hostility with a third kind of cause would need its own branch here.
backend::FailureCause hostilityCause(Hostility hostility) {
    return hostilityFailure(hostility) == kTooLarge ? backend::FailureCause::TooLarge
                                                    : backend::FailureCause::TimedOut;
}

using HostilityRows = QList<std::pair<const char*, Hostility>>;
// Kept apart from the size cases because a load reacts differently to them: a time limit ends the
// whole load, while an oversize answer costs only its own request.
const HostilityRows kTimeLimitHostilities = {
    {"accepts and never answers", Hostility::Silent},
    {"drips its head a byte at a time", Hostility::DrippingHead},
    {"drips its body a byte at a time", Hostility::Dripping},
};
// Both end with the same text and cause. They differ in when the client can know the size: from
// the head in the first case, after counting received bytes in the second.
const HostilityRows kSizeLimitHostilities = {
    {"oversize, length announced", Hostility::OversizeAnnounced},
    {"oversize, ended by closing", Hostility::OversizeUnannounced},
};

// To be called from a _data slot. The column has to exist before the first row is added, and its
// name must match the QFETCH in the test. Without an argument it gives 3 + 2 = 5 rows.
void addHostilityRows(const HostilityRows& rows = kTimeLimitHostilities + kSizeLimitHostilities) {
    QTest::addColumn<Hostility>("hostility");
    for (const auto& [name, hostility] : rows)
        QTest::newRow(name) << hostility;
}

} // namespace

// The macro specialises a template of Qt's and therefore has to stand at global scope, outside the
// unnamed namespace. The enum's name is still visible here.
Q_DECLARE_METATYPE(Hostility)

class GatewayClientTest : public QObject {
    Q_OBJECT

private slots:
    // ---- Sign-in ----------------------------------------------------------------------
    void loginSucceeds_data();
    // Qt Test runs the private slots in the order of their declaration and first calls the slot
    // with the same name and the suffix _data, which fills the rows. Renaming one without the
    // other leaves the test without its rows, and its QFETCH calls fail.
    void loginSucceeds();
    void loginWithTokenButNoUserKeepsTheUser();
    void loginRefused_data();
    void loginRefused();
    void loginFailure_data();
    void loginFailure();
    void loginConnectionRefused();
    void loginCanBeCancelled();
    void loginOfAnEmptyAirportShowsNothingOfTheDemonstration();
    void sessionThatCannotBeSavedIsNotSavedAtAll_data();
    void sessionThatCannotBeSavedIsNotSavedAtAll();
    void loginRequestShape();
    void redirectToAnotherOriginIsNotFollowed();

    // ---- Registration -----------------------------------------------------------------
    void registrationAnswered_data();
    void registrationAnswered();
    void registrationRefused_data();
    void registrationRefused();
    void registrationFallsBackToLocalTenant_data();
    void registrationFallsBackToLocalTenant();
    void registrationWithUnreachableBackend();
    void registrationIgnoresStoreFailures();
    void registrationWithALockedCredentialStoreSavesNothing();

    // ---- Data load ----------------------------------------------------------------------
    void fullLoadReplacesEveryList();
    void flightsAnswer_data();
    void flightsAnswer();
    void resourcesAnswer_data();
    void resourcesAnswer();
    void largeAnswerArrivesWhole_data();
    void largeAnswerArrivesWhole();
    void loadWithUnreachableBackend();
    void loadFailuresAreKeptPerArea();
    void loadRequestsAreSequentialWithFixedHeaders();
    void headerValuesCannotAddHeaderLines();

    // ---- Backends that hang, drip or flood -------------------------------------------------
    void loginEndsAtARequestLimit_data();
    void loginEndsAtARequestLimit();
    void registrationEndsAtARequestLimit();
    void loadRefusesAnOversizeAnswer_data();
    void loadRefusesAnOversizeAnswer();
    void loadEndsAtItsFirstTimeLimit_data();
    void loadEndsAtItsFirstTimeLimit();
    void loadRefusesAnAnswerBeyondItsBounds_data();
    void loadRefusesAnAnswerBeyondItsBounds();
    void startUpEndsWithASilentBackend();

    // ---- Lifetime -----------------------------------------------------------------------
    void engineDestroyedDuringRequest();
    // Each row runs the test function anew, and the fixture is a local variable of that function,
    // so stores, log and recorded requests start fresh for every row.
    void engineDestroyedFinishesEveryOperation_data();
    void engineDestroyedFinishesEveryOperation();
};

// ---- Sign-in --------------------------------------------------------------------------------

void GatewayClientTest::loginSucceeds_data() {
    QTest::addColumn<bool>("remember");
    QTest::addColumn<int>("httpStatus");
    QTest::newRow("remembered") << true << 200;
    QTest::newRow("not remembered") << false << 200;
    // Whether a sign-in succeeded is decided by the envelope in the body. The HTTP status alone
    // does not turn a success into a failure.
    QTest::newRow("HTTP 500 with a success envelope") << true << 500;
}

// Follows one sign-in from the request to the saved session. The session fields are set first, the
// lists emptied and the first notification sent; then the six data requests run and the second
// notification follows. The remember flag changes only what is stored, so the checks before the
// final branch hold for all the rows.
void GatewayClientTest::loginSucceeds() {
    QFETCH(bool, remember);
    QFETCH(int, httpStatus);
    GatewayFixture fixture;
    QVERIFY(fixture.listening);
    // The status applies to the sign-in answer alone; the data answers registered next keep their
    // normal status.
    fixture.answerJson(kLogin, loginAnswer(), httpStatus);
    answerAllData(fixture);
    QelEngine& engine = fixture.engine();
    // A flag stored earlier: a sign-in that is not remembered must leave it alone.
    fixture.preferences().values.insert(QString::fromLatin1(kPrefAutoLogin), false);
    // The engine's field and the stored flag both start as false. A remembered sign-in has to turn
    // both to true, and one that is not remembered has to leave both alone.
    engine.autoLoginEnabled = false;

    // What each notification saw: whether the user was set and how many requests had run;
    // and whether the screens then had records to show and were told the data is loading.
    QList<std::pair<bool, qsizetype>> seen;
    QList<std::pair<bool, bool>> dataSeen;
    // The listener runs in the middle of the operation, so it must record what it sees at once;
    // afterwards the lists are full and the loading flag is cleared. The number of recorded
    // requests shows how far the operation had come.
    engine.addListener(&engine, [&] {
        seen.append({engine.currentUser.has_value(), fixture.server.requests.size()});
        dataSeen.append({holdsNoRecords(engine), engine.isFetchingData});
    });
    QSignalSpy loadChanges(&engine, &QelEngine::dataLoadChanged);

    // waitFor runs an event loop until the coroutine has finished, which is also what lets network
    // events be handled. When it returns, the data load has ended as well.
    const LoginResult result = QCoro::waitFor(engine.loginOnBackend("ops.lead", "s3cret-pw", remember));

    QVERIFY(result.success);
    QVERIFY(result.message.isEmpty());
    // Equal to kUserJson except for the role, which the answer gives as "admin".
    const UserProfile expectedUser{42, "ops.lead", "lead@jfk.example", "Ops Lead", "ADMIN"};
    QCOMPARE(result.user, std::optional(expectedUser));
    QCOMPARE(engine.currentUser, std::optional(expectedUser));
    QCOMPARE(engine.token, QStringLiteral("tok-123"));
    // The runway and terminal counts, 4 and 6, come from the sign-in answer. A registration
    // differs: registrationAnswered_data expects 2 and 3 there, whatever the backend says.
    const AirportProfile expectedAirport{"APT-JFK-7781", "JFK",           "KJFK", "Kennedy",
                                         "New York",     "United States", 4,      6};
    QCOMPARE(engine.airport, expectedAirport);
    QCOMPARE(result.airport, std::optional(expectedAirport));

    // Once after the session fields are set and before the load, once after the load.
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.at(0), std::make_pair(true, qsizetype(1)));
    // Seven is the sign-in plus the six data requests, so the second notification comes after the
    // last request and not after the first list to arrive.
    QCOMPARE(seen.at(1), std::make_pair(true, qsizetype(7)));
    // The shell opens on empty lists, marked as loading, never on the demonstration's records.
    QCOMPARE(dataSeen.at(0), std::make_pair(true, true));
    QCOMPARE(dataSeen.at(1), std::make_pair(false, false));
    // A lower bound: one change when the load begins and one when it ends.
    // loadFailuresAreKeptPerArea checks the exact sequence for a load run by itself.
    QVERIFY(loadChanges.count() >= 2);
    QVERIFY(!engine.isFetchingData);
    QVERIFY(engine.dataLoadFailures.isEmpty());
    // Lists the backend does not have stay empty: turnarounds and incidents are the demonstration's.
    QVERIFY(engine.turnarounds.isEmpty());
    QVERIFY(engine.incidents.isEmpty());
    QCOMPARE(engine.flights.size(), 1);
    QCOMPARE(engine.flights.first().flightNumber, QStringLiteral("QX 501"));

    // A remembered session is spread over two stores: the token goes to the secret store, the
    // flag, user and airport to the preferences.
    if (remember) {
        QCOMPARE(engine.autoLoginEnabled, true);
        QCOMPARE(fixture.preferences().values.value(QString::fromLatin1(kPrefAutoLogin)), QVariant(true));
        QCOMPARE(fixture.secrets().values.value(QString::fromLatin1(kPrefSavedToken)),
                 QStringLiteral("tok-123"));
        // Reading the saved text back through fromJson shows that a later start can restore the
        // same profile. The text comparison that follows is stricter and fixes the order of the
        // members too.
        QCOMPARE(UserProfile::fromJson(savedObject(fixture, kPrefSavedUser)), expectedUser);
        QCOMPARE(AirportProfile::fromJson(savedObject(fixture, kPrefSavedAirport)), expectedAirport);
        // Written with their members in the records' order.
        QCOMPARE(savedText(fixture, kPrefSavedUser),
                 QStringLiteral(R"({"id":42,"username":"ops.lead","email":"lead@jfk.example",)"
                                R"("full_name":"Ops Lead","role":"ADMIN"})"));
        QCOMPARE(savedText(fixture, kPrefSavedAirport), QString::fromUtf8(kAirportJson));
    } else {
        QCOMPARE(engine.autoLoginEnabled, false);
        // Comparing the complete list of keys shows that nothing was added beside the flag put in
        // at the beginning, under whatever name.
        QCOMPARE(fixture.preferences().values.keys(), QStringList{QString::fromLatin1(kPrefAutoLogin)});
        QCOMPARE(fixture.preferences().values.value(QString::fromLatin1(kPrefAutoLogin)), QVariant(false));
        QVERIFY(fixture.secrets().values.isEmpty());
    }
    // The token lives only in the secret store; the password nowhere.
    QVERIFY(!fixture.preferences().values.contains(QString::fromLatin1(kPrefSavedToken)));
    QVERIFY(leaksNowhere(fixture, "tok-123"));
    QVERIFY(leaksNowhere(fixture, "s3cret-pw"));
    QVERIFY(fixture.log.lines.isEmpty());
}

// A user is not required for a sign-in to count as successful. The engine takes the token, keeps
// its airport because the answer names none, and goes on with the data load. Only the sign-in path
// has an answer here, so the test makes no statement about the lists or the log.
void GatewayClientTest::loginWithTokenButNoUserKeepsTheUser() {
    GatewayFixture fixture;
    QVERIFY(fixture.listening);
    fixture.answerJson(kLogin, successEnvelope(R"({"token":"tok-only"})"));
    QelEngine& engine = fixture.engine();
    const AirportProfile airportBefore = engine.airport;

    const LoginResult result = QCoro::waitFor(engine.loginOnBackend("ops.lead", "pw", true));

    // Reported as a success; the user stays none, so the root keeps the sign-in screen.
    QVERIFY(result.success);
    QVERIFY(!result.user);
    QVERIFY(!engine.currentUser);
    QCOMPARE(engine.token, QStringLiteral("tok-only"));
    QCOMPARE(engine.airport, airportBefore);
    // The same two notifications as for a complete sign-in: one before the load and one after it.
    QCOMPARE(fixture.notificationCount(), 2);
    QCOMPARE(fixture.server.requests.size(), 7);
    // Remembered without a user: flag, token and airport, but no saved user.
    QCOMPARE(fixture.secrets().values.value(QString::fromLatin1(kPrefSavedToken)),
             QStringLiteral("tok-only"));
    QVERIFY(!fixture.preferences().values.contains(QString::fromLatin1(kPrefSavedUser)));
    QCOMPARE(AirportProfile::fromJson(savedObject(fixture, kPrefSavedAirport)), airportBefore);
}

// The rows cover answers that can be read but are not a success. They differ in how the success
// member, the data and the message are given, and the last column is the text the user should see.
void GatewayClientTest::loginRefused_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<QString>("message");
    QTest::newRow("success false with message")
        << QByteArray(R"({"success":false,"message":"Invalid username or password"})") << 401
        << QStringLiteral("Invalid username or password");
    QTest::newRow("success false without message")
        << QByteArray(R"({"success":false})") << 200 << kAuthenticationFailed;
    // Only the JSON boolean true counts as success. The text "true" here and the number 1 in the
    // next row are refusals, even though a token is present in the data.
    QTest::newRow("success is the string true")
        << QByteArray(R"({"success":"true","data":{"token":"t"},"message":"string success"})") << 200
        << QStringLiteral("string success");
    QTest::newRow("success is the number 1")
        << QByteArray(R"({"success":1,"data":{"token":"t"}})") << 200 << kAuthenticationFailed;
    // A success without data is treated as a refusal, because there is no session to take. The
    // envelope's message is still shown, although it came with success:true.
    QTest::newRow("success without data")
        << QByteArray(R"({"success":true,"message":"no data"})") << 200 << QStringLiteral("no data");
    // Null data is handled like missing data, not as data of the wrong type. The latter is an
    // unreadable answer and belongs to loginFailure.
    QTest::newRow("success with null data")
        << QByteArray(R"({"success":true,"data":null})") << 200 << kAuthenticationFailed;
    QTest::newRow("null message") << QByteArray(R"({"success":false,"message":null})") << 200
                                  << kAuthenticationFailed;
    // A message that is not a text is shown as its JSON form: 42 becomes "42", false becomes
    // "false" and an object becomes its compact text. Null is the exception and gives the general
    // message.
    QTest::newRow("numeric message") << QByteArray(R"({"success":false,"message":42})") << 200
                                     << QStringLiteral("42");
    QTest::newRow("boolean message") << QByteArray(R"({"success":false,"message":false})") << 200
                                     << QStringLiteral("false");
    QTest::newRow("object message") << QByteArray(R"({"success":false,"message":{"code":7}})") << 200
                                    << QStringLiteral(R"({"code":7})");
}

// A refusal is a regular answer, which sets it apart from loginFailure: no log line is written,
// nothing in the engine changes and nothing is stored, although the sign-in asked to be
// remembered.
void GatewayClientTest::loginRefused() {
    QFETCH(QByteArray, body);
    QFETCH(int, httpStatus);
    QFETCH(QString, message);
    GatewayFixture fixture;
    QVERIFY(fixture.listening);
    fixture.answerJson(kLogin, body, httpStatus);
    QelEngine& engine = fixture.engine();
    const QString tokenBefore = engine.token;
    const AirportProfile airportBefore = engine.airport;

    const LoginResult result = QCoro::waitFor(engine.loginOnBackend("ops.lead", "pw", true));

    QVERIFY(!result.success);
    QCOMPARE(result.message, message);
    // The engine may hold a token before the sign-in, so the test compares with the earlier value
    // instead of expecting an empty one.
    QCOMPARE(engine.token, tokenBefore);
    QVERIFY(!engine.currentUser);
    QCOMPARE(engine.airport, airportBefore);
    QCOMPARE(fixture.notificationCount(), 0);
    QCOMPARE(fixture.server.requests.size(), 1); // no data load
    QVERIFY(fixture.preferences().values.isEmpty());
    QVERIFY(fixture.secrets().values.isEmpty());
    QVERIFY(fixture.log.lines.isEmpty());
}

// The rows hold answers that arrive but can't be read, either as a whole or in one member. The
// failure text is a fragment that the log line must contain, enough to tell which check stopped
// the answer.
void GatewayClientTest::loginFailure_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("tokenAfter"); // empty: unchanged
    QTest::addColumn<QString>("failureText");
    QTest::addColumn<int>("httpStatus");
    const QByteArray json = "application/json";
    QTest::newRow("not JSON") << QByteArray("<html>Bad gateway</html>") << QByteArray("text/html")
                              << QString() << QStringLiteral("not valid JSON") << 200;
    QTest::newRow("an error page from a proxy")
        << QByteArray("<html><body><h1>502 Bad Gateway</h1></body></html>") << QByteArray("text/html")
        << QString() << QStringLiteral("not valid JSON") << 502;
    QTest::newRow("JSON array") << QByteArray("[true]") << json << QString()
                                << QStringLiteral("not a JSON object") << 200;
    QTest::newRow("data not an object")
        << QByteArray(R"({"success":true,"data":"x"})") << json << QString() << QStringLiteral("\"data\"") << 0;
    // The token itself is unreadable, so nothing has been assigned yet and the old token stays. In
    // the next two rows the token was good and the user after it was not.
    QTest::newRow("token not a text") << QByteArray(R"({"success":true,"data":{"token":5}})") << json
                                      << QString() << QStringLiteral("\"token\"") << 0;
    // The members are taken in order, token before user. The bad user stops the sign-in after the
    // token was assigned, hence "tok-kept" as the token expected afterwards.
    QTest::newRow("user not an object")
        << QByteArray(R"({"success":true,"data":{"token":"tok-kept","user":[1]}})") << json
        << QStringLiteral("tok-kept") << QStringLiteral("\"user\"") << 0;
    QTest::newRow("user with a numeric username")
        << QByteArray(R"({"success":true,"data":{"token":"tok-kept","user":{"username":7}}})") << json
        << QStringLiteral("tok-kept") << QStringLiteral("username") << 0;
    // The byte 0xC3 opens a two-byte sequence, and 0x28 is not a valid second byte. Without the
    // check this would be an ordinary refusal with a damaged message.
    QTest::newRow("invalid UTF-8") << QByteArray("{\"success\":false,\"message\":\"caf\xc3\x28\"}") << json
                                   << QString() << QStringLiteral("not valid UTF-8") << 200;
    // The JSON object is complete and the broken bytes come after it: 0xE2 announces three bytes,
    // but only two are there. The row shows that the encoding is checked to the very end of the
    // body, not just as far as the object reaches.
    QTest::newRow("truncated UTF-8 sequence") << QByteArray("{\"success\":false}\xe2\x82") << json
                                              << QString() << QStringLiteral("not valid UTF-8") << 200;
    // The body alone would be a plain refusal without a message. The charset the engine doesn't
    // know is what makes the answer unreadable.
    QTest::newRow("unknown charset") << QByteArray(R"({"success":false})")
                                     << QByteArray("application/json; charset=x-no-such-charset") << QString()
                                     << QStringLiteral("charset") << 200;
}

// Covers an answer that can't be used, as opposed to one that says no. The user sees the general
// gateway text, while the log line and result.failure carry the actual cause. The data load is not
// started, so the single request is the sign-in.
void GatewayClientTest::loginFailure() {
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, tokenAfter);
    QFETCH(QString, failureText);
    QFETCH(int, httpStatus);
    GatewayFixture fixture;
    QVERIFY(fixture.listening);
    fixture.answer(kLogin, CannedResponse::json(body, httpStatus, contentType));
    QelEngine& engine = fixture.engine();
    const QString tokenBefore = engine.token;

    const LoginResult result = QCoro::waitFor(engine.loginOnBackend("ops.lead", "pw-9", true));

    QVERIFY(!result.success);
    QCOMPARE(result.message, kGatewayUnreachable);
    // An answer came, but not one that can be read: the user is told that, and the status
    // where the answer as a whole was unreadable (0 where a member of it was).
    QVERIFY(result.failure);
    QCOMPARE(result.failure->cause, backend::FailureCause::Unreadable);
    QCOMPARE(result.failure->httpStatus, httpStatus);
    // Exactly one line is expected, so the checks on the first line cover everything that was
    // logged.
    QCOMPARE(fixture.log.lines.size(), 1);
    QVERIFY2(fixture.log.lines.first().startsWith(QStringLiteral("Login exception: ")),
             qPrintable(fixture.log.lines.first()));
    QVERIFY2(fixture.log.lines.first().contains(failureText), qPrintable(fixture.log.lines.first()));
    // Fields assigned before the failure stay assigned, but nobody is notified.
    QCOMPARE(engine.token, tokenAfter.isEmpty() ? tokenBefore : tokenAfter);
    QVERIFY(!engine.currentUser);
    QCOMPARE(fixture.notificationCount(), 0);
    QCOMPARE(fixture.server.requests.size(), 1);
    QVERIFY(fixture.secrets().values.isEmpty());
    QVERIFY(leaksNowhere(fixture, "pw-9"));
    // Where the token was assigned before the failure, it must not have reached the log line that
    // reports the failure.
    if (!tokenAfter.isEmpty()) {
        QVERIFY(leaksNowhere(fixture, tokenAfter));
    }
}

// There is no server here, so the test uses a bare engine with its own log capture and a spy on
// the changed signal in place of the fixture's counter. The cause expected is Unreachable, whereas
// loginFailure, with the same message to the user, expects Unreadable.
void GatewayClientTest::loginConnectionRefused() {
    TestEngine test = makeTestEngine(); // an address that refuses connections
    LogCapture log;
    QSignalSpy notifications(test.engine.get(), &QelEngine::changed);

    const LoginResult result = QCoro::waitFor(test.engine->loginOnBackend("ops.lead", "pw-refused", true));

    QVERIFY(!result.success);
    QCOMPARE(result.message, kGatewayUnreachable);
    QVERIFY(result.failure);
    QCOMPARE(result.failure->cause, backend::FailureCause::Unreachable);
    QCOMPARE(log.lines.size(), 1);
    QVERIFY2(log.lines.first().startsWith(QStringLiteral("Login exception: ")),
             qPrintable(log.lines.first()));
    // The wording of the reason comes from the network layer, so the test looks for one word and
    // ignores its case.
    QVERIFY2(log.lines.first().contains(QStringLiteral("refused"), Qt::CaseInsensitive),
             qPrintable(log.lines.first()));
    QVERIFY(!log.lines.first().contains(QStringLiteral("pw-refused")));
    QCOMPARE(notifications.count(), 0);
    QVERIFY(!test.engine->currentUser);
}

// A sign-in that hangs can be given up: it ends at once, signs nobody in and notifies nobody,
// and the answer, if it comes later, is not taken. The next sign-in is not affected.
void GatewayClientTest::loginCanBeCancelled() {
    GatewayFixture fixture;
    QVERIFY(fixture.listening);
    // The answer set up here would sign the user in as "tok-late". If it were taken in spite of
    // the cancelling, the token and user would show it.
    CannedResponse hanging = CannedResponse::json(loginAnswer("tok-late"));
    hanging.neverAnswer = true;
    fixture.answer(kLogin, hanging);
    QelEngine& engine = fixture.engine();
    QSignalSpy received(&fixture.server, &FixtureHttpServer::requestReceived);

    // A QCoro task begins to run when it is called and returns at its first suspension. The
    // sign-in is therefore already under way while the test goes on.
    QCoro::Task<LoginResult> login = engine.loginOnBackend("ops.lead", "pw-cancel", true);
    // Waits until the request has reached the server, so that the cancelling meets a sign-in that
    // is waiting for its answer and not one that hasn't sent anything yet.
    QVERIFY(received.wait(5000));
    engine.cancelSignIn();
    QVERIFY(finishes(login));
    // The task has already finished, so this merely takes its result. It has to be moved because a
    // task can't be copied.
    const LoginResult result = QCoro::waitFor(std::move(login));

    QVERIFY(!result.success);
    QVERIFY(result.cancelled);
    // Cancelling is the user's choice and not an error: the result has its own flag, there is no
    // failure to report, and the log stays empty.
    QVERIFY(!result.failure);
    QVERIFY(!engine.currentUser);
    QCOMPARE(fixture.notificationCount(), 0);
    QVERIFY(fixture.log.lines.isEmpty());
    QVERIFY(fixture.secrets().values.isEmpty());

    fixture.answerJson(kLogin, loginAnswer());
    answerAllData(fixture);
    engine.cancelSignIn(); // nothing runs: the next sign-in is untouched
    // Signs in without remembering, with a normal answer now registered for the same path. A
    // cancel request kept from the call before would end this sign-in as cancelled.
    const LoginResult next = QCoro::waitFor(engine.loginOnBackend("ops.lead", "pw-cancel", false));
    QVERIFY(next.success);
    QVERIFY(!next.cancelled);
    QCOMPARE(engine.token, QStringLiteral("tok-123"));
}

// An airport without records yet shows none: the demonstration's lists go at the sign-in, and
// the empty answers leave them empty.
void GatewayClientTest::loginOfAnEmptyAirportShowsNothingOfTheDemonstration() {
    // The lists are emptied by the sign-in and not by the answers. An empty answer leaves a list
    // as it is, so without the clearing at sign-in the starting records would still be shown for
    // this airport.
    GatewayFixture fixture;
    QVERIFY(fixture.listening);
    fixture.answerJson(kLogin, loginAnswer());
    fixture.answerJson("/aodb/flights.php", successEnvelope(R"({"flights":[]})"));
    fixture.answerJson("/rms/resources.php",
                       successEnvelope(R"({"stands":[],"gates":[],"counters":[],"carousels":[]})"));
    fixture.answerJson("/billing/invoices.php", successEnvelope(R"({"invoices":[]})"));
    fixture.answerJson("/brs/bags.php", successEnvelope(R"({"bags":[]})"));
    fixture.answerJson("/fbo/movements.php", successEnvelope(R"({"movements":[]})"));
    // This answer has no list at all, where the others have empty ones. Both must lead to the same
    // result and neither counts as a failed part of the load.
    fixture.answerJson("/ramp/dispatch.php", successEnvelope(R"({})"));
    QelEngine& engine = fixture.engine();
    QVERIFY(!holdsNoRecords(engine));

    QVERIFY(QCoro::waitFor(engine.loginOnBackend("ops.lead", "pw", false)).success);

    QVERIFY(holdsNoRecords(engine));
    QVERIFY(engine.dataLoadFailures.isEmpty());
    // Later loads keep the rule that an empty answer leaves a list as it was.
    engine.addFlight(FlightRecord::fromJson(QJsonDocument::fromJson(kFlightJson).object()));
    // The flights answer is still the empty array, and the flight added by hand survives it.
    // Loading again therefore can't remove records that the backend has stopped reporting.
    QCoro::waitFor(engine.fetchAllDataFromBackend());
    QCOMPARE(engine.flights.size(), 1);
}

// The session of a remembered sign-in is saved whole or not at all. The credential store failing
// (locked, not running) is said as such, not as an unreachable gateway; the preferences store
// failing after the token was written takes the token back out. Either way nothing is left that
// a later start would restore, and the automatic sign-in flag is not written.
void GatewayClientTest::sessionThatCannotBeSavedIsNotSavedAtAll_data() {
    QTest::addColumn<bool>("secretsFail");
    QTest::addColumn<bool>("preferencesFail");
    QTest::newRow("credential store fails") << true << false;
    QTest::newRow("preferences store fails") << false << true;
}

// Both rows must end in the same state, though they fail at different points: with a failing
// credential store the token can't be written at all, with failing preferences it has been written
// and must be removed again.
void GatewayClientTest::sessionThatCannotBeSavedIsNotSavedAtAll() {
    QFETCH(bool, secretsFail);
    QFETCH(bool, preferencesFail);
    GatewayFixture fixture;
    QVERIFY(fixture.listening);
    fixture.answerJson(kLogin, loginAnswer("tok-store"));
    fixture.secrets().failing = secretsFail;
    fixture.preferences().failing = preferencesFail;
    QelEngine& engine = fixture.engine();
    // Set to false beforehand so that the later check shows the engine did not switch the flag on
    // before it knew the session was stored.
    engine.autoLoginEnabled = false;

    const LoginResult result = QCoro::waitFor(engine.loginOnBackend("ops.lead", "pw", true));

    QVERIFY(!result.success);
    // This flag distinguishes the case from an unreachable gateway, since success is false in
    // both. loginEndsAtARequestLimit checks the opposite value.
    QVERIFY(result.sessionNotSaved);
    QCOMPARE(
        result.message,
        QStringLiteral("The session could not be saved: this computer's credential store is unavailable or "
                       "locked. Unlock it, or sign in without Auto-Login."));
    // One line with the prefix and, in the next check, one line in total: together they say that
    // nothing else was logged.
    QCOMPARE(fixture.log.linesStartingWith(QStringLiteral("Login exception: ")).size(), 1);
    QCOMPARE(fixture.log.lines.size(), 1);
    // Nothing saved anywhere, and the switch still says what is saved.
    fixture.preferences().failing = false;
    QVERIFY(fixture.preferences().values.isEmpty());
    QVERIFY(fixture.secrets().values.isEmpty());
    QCOMPARE(engine.autoLoginEnabled, false);
    // The session fields were set before the store failed and stay set; no notification,
    // no data load.
    QCOMPARE(engine.token, QStringLiteral("tok-store"));
    // The user is set although the sign-in is reported as failed, so currentUser alone doesn't
    // tell whether a sign-in succeeded. The caller has to look at the result.
    QVERIFY(engine.currentUser.has_value());
    QCOMPARE(fixture.notificationCount(), 0);
    QCOMPARE(fixture.server.requests.size(), 1);
    QVERIFY(leaksNowhere(fixture, "tok-store"));
}

// Checks the sign-in request byte by byte and then the headers of the load that follows it. The
// credentials contain characters that JSON must escape and others that it may send as they are.
void GatewayClientTest::loginRequestShape() {
    GatewayFixture fixture;
    QVERIFY(fixture.listening);
    fixture.answerJson(kLogin, loginAnswer("tok-shape"));
    answerAllData(fixture);
    const QString username = QStringLiteral("ops \"lead\"");
    // Holds a backslash, a newline, a control character and then characters of two, three and four
    // bytes in UTF-8. The last one is a surrogate pair in QString, so it also shows that both
    // halves are written as one character.
    const QString password = QStringLiteral("p\\w\n\x01-é€𝄞");

    QVERIFY(QCoro::waitFor(fixture.engine().loginOnBackend(username, password, false)).success);

    const RecordedRequest& login = fixture.server.requests.first();
    QCOMPARE(login.method, QByteArray("POST"));
    QCOMPARE(login.path, kApiPath + kLogin);
    QCOMPARE(login.header("Content-Type"), QByteArray("application/json"));
    QVERIFY(login.header("User-Agent").startsWith("Corvane-QEL/" + QByteArray(build::kVersion) + " ("));
    // The sign-in carries neither token nor tenant id, since both are known only from its answer.
    // The six requests after it must have them.
    QVERIFY(!login.hasHeader("Authorization"));
    QVERIFY(!login.hasHeader("X-Data-Id"));
    // Members in the given order, every value a JSON string, UTF-8.
    QCOMPARE(login.body, QByteArray(R"({"username":"ops \"lead\"","password":"p\\w\n\u0001-)") +
                             QString::fromUtf8("é€𝄞").toUtf8() + QByteArray("\"}"));
    // Parsing the body gives back the original texts, so the escaping loses nothing.
    const QJsonObject parsed = QJsonDocument::fromJson(login.body).object();
    QCOMPARE(parsed.value("username").toString(), username);
    QCOMPARE(parsed.value("password").toString(), password);

    // The load that follows carries the new tenant and token.
    QCOMPARE(fixture.server.requests.size(), 7);
    // Starts at 1 because request 0 is the sign-in itself. The values checked are those of the
    // sign-in answer, so the load must start after the session fields were assigned.
    for (qsizetype i = 1; i < 7; ++i) {
        const RecordedRequest& request = fixture.server.requests.at(i);
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.header("X-Data-Id"), QByteArray("APT-JFK-7781"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-shape"));
    }
}

void GatewayClientTest::redirectToAnotherOriginIsNotFollowed() {
    // A second server on another port, which makes it a different origin even on the same host. It
    // has a good sign-in answer ready, so a redirect that was followed would end in a successful
    // sign-in.
    FixtureHttpServer elsewhere;
    QVERIFY(elsewhere.listen());
    elsewhere.setResponse(kApiPath + kLogin, CannedResponse::json(loginAnswer()));
    GatewayFixture fixture;
    QVERIFY(fixture.listening);
    CannedResponse redirect;
    // Status 307 asks the client to repeat the request with the same method and body. Following it
    // would send the user name and password to the other server.
    redirect.status = 307;
    redirect.reason = "Temporary Redirect";
    redirect.headers.append(
        {"Location", (elsewhere.origin() + QString::fromLatin1(kApiPath + kLogin)).toLatin1()});
    fixture.answer(kLogin, redirect);

    const LoginResult result =
        QCoro::waitFor(fixture.engine().loginOnBackend("ops.lead", "pw-redirect", true));

    // The credentials never reach the other server.
    QVERIFY(elsewhere.requests.isEmpty());
    QVERIFY(!result.success);
    // The redirect is reported like an unreadable or failed answer, with one line in the log, and
    // not as a refusal by the backend.
    QCOMPARE(fixture.log.linesStartingWith(QStringLiteral("Login exception: ")).size(), 1);
}

// ---- Registration -----------------------------------------------------------------------------

void GatewayClientTest::registrationAnswered_data() {
    // The data column is the inner part of a success envelope; the other three are what the engine
    // should hold afterwards. They show which values come from the answer and which are filled in
    // from what was entered.
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<AirportProfile>("airport");
    QTest::addColumn<QString>("token");
    QTest::addColumn<UserProfile>("user");
    // The user expected when the answer names none: id 1, the entered user name also used as full
    // name, and the role SUPERADMIN.
    const UserProfile localUser{1, "new.admin", "admin@jfk.example", "new.admin", "SUPERADMIN"};
    // The answer says 9 runways and 9 terminals, but 2 and 3 are expected, so these counts are not
    // taken from it. The missing full name falls back to the user name, and the role is converted
    // to upper case.
    QTest::newRow("with user and airport")
        << QByteArray(
               R"({"dataid":"APT-JFK-0042","token":"tok-reg","airport":{"iata_code":"JFK","icao_code":"KJFK",)"
               R"("name":"JFK Intl","city":"Queens","country":"USA","runways_count":9,"terminals_count":9},)"
               R"("user":{"id":7,"username":"new.admin","email":"a@b.example","role":"superadmin"}})")
        << AirportProfile{"APT-JFK-0042", "JFK", "KJFK", "JFK Intl", "Queens", "USA", 2, 3}
        << QStringLiteral("tok-reg") << UserProfile{7, "new.admin", "a@b.example", "new.admin", "SUPERADMIN"};
    // The airport is built from the entered values, with the codes in upper case: "jfk" becomes
    // "JFK". The tenant id still comes from the answer.
    QTest::newRow("without user and airport")
        << QByteArray(R"({"dataid":"APT-JFK-0043","token":"tok-reg"})")
        << AirportProfile{"APT-JFK-0043", "JFK", "KJFK", "Kennedy Intl", "New York", "United States", 2, 3}
        << QStringLiteral("tok-reg") << localUser;
    // An empty object is enough for the registration to count as answered. The token becomes
    // empty, and the tenant id is a fixed expected value, not one built from the entered code as
    // in the local fallback.
    QTest::newRow("empty data") << QByteArray("{}")
                                << AirportProfile{"APT-DXB-9021", "JFK",           "KJFK", "Kennedy Intl",
                                                  "New York",     "United States", 2,      3}
                                << QString() << localUser;
    // Each member falls back on its own: the name is the backend's, while the city, given as null,
    // and the members left out come from what was entered.
    QTest::newRow("airport with some members")
        << QByteArray(R"({"token":"t2","airport":{"name":"Named by backend","city":null}})")
        << AirportProfile{"APT-DXB-9021", "JFK",           "KJFK", "Named by backend",
                          "New York",     "United States", 2,      3}
        << QStringLiteral("t2") << localUser;
}

// Follows a registration that the backend accepted. Unlike a sign-in it sends one notification and
// loads no data, since the lists of a new airport start empty.
void GatewayClientTest::registrationAnswered() {
    QFETCH(QByteArray, data);
    QFETCH(AirportProfile, airport);
    QFETCH(QString, token);
    QFETCH(UserProfile, user);
    GatewayFixture fixture;
    QVERIFY(fixture.listening);
    fixture.answerJson(kRegister, successEnvelope(data));
    QelEngine& engine = fixture.engine();
    // The engine's flag and the stored one part ways here: the field stays false, while the
    // preferences hold true, so the automatic sign-in is set for the next start.
    engine.autoLoginEnabled = false;
    QVERIFY(!holdsNoRecords(engine));

    const bool registered = QCoro::waitFor(
        engine.registerAirportOnBackend("jfk", "kjfk", "Kennedy Intl", "New York", "United States",
                                        "new.admin", "admin@jfk.example", "pw-reg"));

    QVERIFY(registered);
    QCOMPARE(engine.airport, airport);
    QCOMPARE(engine.token, token);
    QCOMPARE(engine.currentUser, std::optional(user));
    QCOMPARE(fixture.notificationCount(), 1);
    QVERIFY(fixture.log.lines.isEmpty());
    // No data load follows.
    QCOMPARE(fixture.endpointsRequested(), QList<QByteArray>{kRegister});
    // A new airport starts with nothing of the demonstration's.
    QVERIFY(holdsNoRecords(engine));
    // The session is saved; the engine's flag is not changed.
    QCOMPARE(engine.autoLoginEnabled, false);
    QCOMPARE(fixture.preferences().values.value(QString::fromLatin1(kPrefAutoLogin)), QVariant(true));
    QCOMPARE(fixture.secrets().values.value(QString::fromLatin1(kPrefSavedToken)), token);
    QCOMPARE(UserProfile::fromJson(savedObject(fixture, kPrefSavedUser)), user);
    QCOMPARE(AirportProfile::fromJson(savedObject(fixture, kPrefSavedAirport)), airport);
    QVERIFY(!fixture.preferences().values.contains(QString::fromLatin1(kPrefSavedToken)));

    // Members in the given order, values unchanged (no case change, no trimming).
    const RecordedRequest& request = fixture.server.requests.first();
    // The request carries the codes as they were typed, "jfk" and "kjfk". The conversion to upper
    // case happens in the engine's own profile and not in what is sent.
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(request.body, QByteArray(R"({"iata_code":"jfk","icao_code":"kjfk","name":"Kennedy Intl",)"
                                      R"("city":"New York","country":"United States","username":"new.admin",)"
                                      R"("email":"admin@jfk.example","password":"pw-reg"})"));
    QVERIFY(leaksNowhere(fixture, "pw-reg"));
}

// As with the sign-in, only the boolean true is a success. The last row has data but no success
// member, and that counts as a refusal too.
void GatewayClientTest::registrationRefused_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("success false") << QByteArray(R"({"success":false,"message":"IATA code taken"})");
    QTest::newRow("success is the string true") << QByteArray(R"({"success":"true","data":{"token":"t"}})");
    QTest::newRow("no success member") << QByteArray(R"({"data":{"token":"t"}})");
}

// The backend has answered and said no, so the registration fails and no local tenant is created.
// That is the difference from registrationFallsBackToLocalTenant, where no usable answer came.
void GatewayClientTest::registrationRefused() {
    QFETCH(QByteArray, body);
    GatewayFixture fixture;
    QVERIFY(fixture.listening);
    fixture.answerJson(kRegister, body, 409);
    QelEngine& engine = fixture.engine();
    const AirportProfile airportBefore = engine.airport;
    const QString tokenBefore = engine.token;

    const bool registered = QCoro::waitFor(engine.registerAirportOnBackend(
        "jfk", "kjfk", "Kennedy", "New York", "US", "new.admin", "a@b.example", "pw"));

    QVERIFY(!registered);
    QCOMPARE(engine.airport, airportBefore);
    QCOMPARE(engine.token, tokenBefore);
    QVERIFY(!engine.currentUser);
    QCOMPARE(fixture.notificationCount(), 0);
    QVERIFY(fixture.log.lines.isEmpty());
    QVERIFY(fixture.preferences().values.isEmpty());
    QVERIFY(fixture.secrets().values.isEmpty());
}

// The rows hold answers that say neither a proper yes nor a no. In each of them the registration
// still succeeds, with a tenant made up locally.
void GatewayClientTest::registrationFallsBackToLocalTenant_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("not JSON") << QByteArray("Service Unavailable");
    // The same answer is a refusal for a sign-in. For a registration it is an unusable answer and
    // leads to the local tenant.
    QTest::newRow("success without data") << QByteArray(R"({"success":true})");
    QTest::newRow("data not an object") << QByteArray(R"({"success":true,"data":[1]})");
    // The token is fine but the tenant id is a number. The test expects the old token afterwards,
    // so a good member isn't taken from an answer that is bad elsewhere.
    QTest::newRow("numeric dataid") << QByteArray(
        R"({"success":true,"data":{"dataid":12,"token":"tok-new"}})");
    // Read completely before anything is assigned: the backend's token is not taken.
    QTest::newRow("unreadable user") << QByteArray(
        R"({"success":true,"data":{"token":"tok-new","user":{"email":1}}})");
}

// Uses a fixed clock, because the local tenant id is derived from the time. Nothing is saved for
// such a tenant, since the backend knows neither it nor a token for it, but the registration is
// reported as done and the reason is logged.
void GatewayClientTest::registrationFallsBackToLocalTenant() {
    QFETCH(QByteArray, body);
    // 1'700'000'000'731 ms since 1970: the local tenant number is 731.
    GatewayFixture fixture(nullptr, [] { return QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1700000000731)); });
    QVERIFY(fixture.listening);
    fixture.answerJson(kRegister, body);
    QelEngine& engine = fixture.engine();
    const QString tokenBefore = engine.token;

    const bool registered = QCoro::waitFor(
        engine.registerAirportOnBackend("jfk", "kjfk", "Kennedy Intl", " New York ", "United States",
                                        "new.admin", "admin@jfk.example", "pw-local"));

    QVERIFY(registered);
    // The clock's last digits are 0731 and the id ends in 731, so leading zeros are dropped. The
    // codes are converted to upper case, while the spaces around the city stay as they were
    // entered.
    QCOMPARE(engine.airport, (AirportProfile{"APT-JFK-731", "JFK", "KJFK", "Kennedy Intl", " New York ",
                                             "United States", 2, 3}));
    QCOMPARE(engine.currentUser,
             std::optional(UserProfile{1, "new.admin", "admin@jfk.example", "new.admin", "SUPERADMIN"}));
    QCOMPARE(engine.token, tokenBefore);
    QVERIFY(fixture.preferences().values.isEmpty());
    QVERIFY(fixture.secrets().values.isEmpty());
    QCOMPARE(fixture.notificationCount(), 1);
    QCOMPARE(fixture.log.lines.size(), 1);
    QVERIFY(fixture.log.lines.first().startsWith(QStringLiteral("Registration error: ")));
    QVERIFY(leaksNowhere(fixture, "pw-local"));
    QVERIFY(holdsNoRecords(engine));
}

// The same fallback with no server at all. The clock is the real one here, so the tenant id can be
// checked only by its form.
void GatewayClientTest::registrationWithUnreachableBackend() {
    TestEngine test = makeTestEngine();
    LogCapture log;
    QSignalSpy notifications(test.engine.get(), &QelEngine::changed);
    const QString tokenBefore = test.engine->token;

    QVERIFY(QCoro::waitFor(test.engine->registerAirportOnBackend("jfk", "kjfk", "Kennedy", "New York", "US",
                                                                 "new.admin", "a@b.example", "pw")));

    // The pattern allows 0 to 9999 without leading zeros, which agrees with the 731 expected for
    // the fixed clock in registrationFallsBackToLocalTenant.
    QVERIFY2(QRegularExpression(QStringLiteral("^APT-JFK-(0|[1-9][0-9]{0,3})$"))
                 .match(test.engine->airport.dataId)
                 .hasMatch(),
             qPrintable(test.engine->airport.dataId));
    QCOMPARE(test.engine->airport.iataCode, QStringLiteral("JFK"));
    QCOMPARE(test.engine->airport.icaoCode, QStringLiteral("KJFK"));
    QCOMPARE(test.engine->currentUser->id, qint64(1));
    QCOMPARE(test.engine->currentUser->role, QStringLiteral("SUPERADMIN"));
    QCOMPARE(test.engine->token, tokenBefore);
    QVERIFY(test.preferences->values.isEmpty());
    QVERIFY(test.secrets->values.isEmpty());
    QCOMPARE(notifications.count(), 1);
    QCOMPARE(log.lines.size(), 1);
    QVERIFY(log.lines.first().startsWith(QStringLiteral("Registration error: ")));
}

// A sign-in that can't be saved fails, whereas a registration stands: the account already exists
// on the backend, and reporting a failure would be misleading. Both stores fail here and still
// nothing is logged.
void GatewayClientTest::registrationIgnoresStoreFailures() {
    GatewayFixture fixture;
    QVERIFY(fixture.listening);
    fixture.answerJson(kRegister, successEnvelope(R"({"dataid":"APT-JFK-0042","token":"tok-reg"})"));
    fixture.preferences().failing = true;
    fixture.secrets().failing = true;

    QVERIFY(QCoro::waitFor(fixture.engine().registerAirportOnBackend(
        "JFK", "KJFK", "Kennedy", "New York", "US", "new.admin", "a@b.example", "pw")));

    QCOMPARE(fixture.engine().airport.dataId, QStringLiteral("APT-JFK-0042"));
    QCOMPARE(fixture.engine().token, QStringLiteral("tok-reg"));
    QCOMPARE(fixture.notificationCount(), 1);
    QVERIFY(fixture.log.lines.isEmpty());
}

// A registration whose session cannot be remembered stands, and leaves nothing half saved.
void GatewayClientTest::registrationWithALockedCredentialStoreSavesNothing() {
    GatewayFixture fixture;
    QVERIFY(fixture.listening);
    fixture.answerJson(kRegister, successEnvelope(R"({"dataid":"APT-JFK-0042","token":"tok-reg"})"));
    // Only the credential store fails; the preferences would accept the session. They must stay
    // empty nevertheless, because a saved user without its token is half a session.
    fixture.secrets().failing = true;

    QVERIFY(QCoro::waitFor(fixture.engine().registerAirportOnBackend(
        "JFK", "KJFK", "Kennedy", "New York", "US", "new.admin", "a@b.example", "pw")));

    QCOMPARE(fixture.engine().token, QStringLiteral("tok-reg"));
    QVERIFY(fixture.preferences().values.isEmpty());
    QVERIFY(fixture.secrets().values.isEmpty());
    QCOMPARE(fixture.notificationCount(), 1);
}

// ---- Data load ----------------------------------------------------------------------------------

void GatewayClientTest::fullLoadReplacesEveryList() {
    // Runs the load by itself, without a sign-in before it. It replaces the lists that the answers
    // fill and clears nothing else, so turnarounds and incidents keep their records here, while a
    // sign-in empties them.
    GatewayFixture fixture;
    QVERIFY(fixture.listening);
    answerAllData(fixture);
    QelEngine& engine = fixture.engine();
    const auto turnarounds = engine.turnarounds;
    const auto incidents = engine.incidents;
    const auto users = engine.airportUsers;

    QCoro::waitFor(engine.fetchAllDataFromBackend());

    QVERIFY2(fixture.log.lines.isEmpty(), qPrintable(fixture.log.lines.join('\n')));
    // One notification for the whole load, after all six answers, and not one for each list.
    QCOMPARE(fixture.notificationCount(), 1);
    QCOMPARE(engine.flights.size(), 1);
    QCOMPARE(engine.flights.first().id, qint64(501));
    QCOMPARE(engine.flights.first().status, QStringLiteral("BOARDING"));
    QCOMPARE(engine.stands.size(), 1);
    QCOMPARE(engine.stands.first().standCode, QStringLiteral("Z9"));
    QCOMPARE(engine.gates.first().gateCode, QStringLiteral("Z-09"));
    QCOMPARE(engine.counters.first().counterCode, QStringLiteral("Z81"));
    QCOMPARE(engine.carousels.first().carouselCode, QStringLiteral("Z91"));
    QCOMPARE(engine.invoices.size(), 1);
    // The answer held the text "1200.50", which must have been read as a number.
    QCOMPARE(engine.invoices.first().totalAmount, 1200.50);
    QCOMPARE(engine.bags.size(), 1);
    QVERIFY(engine.bags.first().authorizedToLoad);
    QCOMPARE(engine.fboMovements.size(), 1);
    QCOMPARE(engine.fboMovements.first().tailNumber, QStringLiteral("N-ZZZ"));
    QCOMPARE(engine.rampTasks.size(), 1);
    QCOMPARE(engine.rampTasks.first().serviceType, QStringLiteral("CATERING"));
    // Lists the backend never provides stay as they were.
    QCOMPARE(engine.turnarounds, turnarounds);
    QCOMPARE(engine.incidents, incidents);
    QCOMPARE(engine.airportUsers, users);
}

// An answer many times the reply's read buffer (Qt's network thread pauses when it is full
// and goes on when it is read), with and without a Content-Length: every flight, in order.
void GatewayClientTest::largeAnswerArrivesWhole_data() {
    QTest::addColumn<bool>("closeDelimited");
    QTest::newRow("Content-Length") << false;
    QTest::newRow("ended by closing the connection") << true;
}

// Builds the answer in memory and sends it in both ways a body can end. A client that lost data
// when reading was paused, or took a closed connection for an error, would fail here.
void GatewayClientTest::largeAnswerArrivesWhole() {
    QFETCH(bool, closeDelimited);
    // Each element takes about 107 bytes, so 30000 of them make roughly 3.2 million bytes, above
    // the minimum of 2,097,152 that is checked below.
    constexpr int kCount = 30000;
    QByteArray elements;
    for (int i = 1; i <= kCount; ++i) {
        if (i > 1)
            elements += ',';
        elements += R"({"id":)" + QByteArray::number(i) + R"(,"flight_number":"QX )" + QByteArray::number(i) +
                    R"(","airline_name":"Corvane Air","scheduled_time":"2026-12-15T10:00:00"})";
    }
    CannedResponse answer = CannedResponse::json(successEnvelope(R"({"flights":[)" + elements + "]}"));
    answer.closeDelimited = closeDelimited;
    // Guards the test itself: if the elements became shorter, the body might fit into fewer
    // buffers and the test would pass without showing anything.
    QVERIFY(answer.body.size() > 8 * 256 * 1024);
    GatewayFixture fixture;
    QVERIFY(fixture.listening);
    answerAllData(fixture);
    // Has to come after answerAllData, which registers a flights answer of its own for the same
    // path.
    fixture.answer("/aodb/flights.php", answer);
    QelEngine& engine = fixture.engine();

    QCoro::waitFor(engine.fetchAllDataFromBackend());

    QVERIFY2(fixture.log.lines.isEmpty(), qPrintable(fixture.log.lines.join('\n')));
    QCOMPARE(engine.flights.size(), kCount);
    // Takes every 997th flight, 31 in all, to keep the test quick. Ids start at 1, so the flight
    // at index i has id i + 1; a lost, doubled or swapped piece would shift the numbers after it.
    for (int i = 0; i < kCount; i += 997) {
        QCOMPARE(engine.flights.at(i).id, qint64(i + 1));
        QCOMPARE(engine.flights.at(i).flightNumber, QStringLiteral("QX %1").arg(i + 1));
    }
    QCOMPARE(engine.flights.last().flightNumber, QStringLiteral("QX %1").arg(kCount));
}

// The rows fall into three groups: answers that are taken, answers that leave the flights alone
// without a log line, and unreadable answers that leave them alone and log one. The two text
// columns together say which group a row belongs to.
void GatewayClientTest::flightsAnswer_data() {
    QTest::addColumn<CannedResponse>("answer");
    QTest::addColumn<QString>("airlineName"); // empty: the flights keep the seed
    QTest::addColumn<QString>("failureText"); // empty: no failure line
    const auto flights = [](const QByteArray& elements) {
        return successEnvelope(R"({"flights":[)" + elements + "]}");
    };
    // The byte 0xE9 is é in ISO-8859-1. In UTF-8 it would open a three-byte sequence, and the
    // letter or quote after it can't continue one. The same body is therefore good or malformed
    // depending on the content type it is sent with.
    const QByteArray latinFlight =
        "{\"success\":true,\"data\":{\"flights\":[{\"id\":1,\"airline_name\":\"Soci\xe9t\xe9\"}]}}";

    QTest::newRow("HTTP 500 with a success envelope")
        << CannedResponse::json(flights(kFlightJson), 500) << QStringLiteral("Corvane Air") << QString();
    // An empty list does not replace the flights, and it isn't a failure. The null list and the
    // missing data in the next rows are treated the same way.
    QTest::newRow("empty array") << CannedResponse::json(successEnvelope(R"({"flights":[]})")) << QString()
                                 << QString();
    QTest::newRow("null flights") << CannedResponse::json(successEnvelope(R"({"flights":null})")) << QString()
                                  << QString();
    QTest::newRow("success without data")
        << CannedResponse::json(R"({"success":true})") << QString() << QString();
    QTest::newRow("success is the string true")
        << CannedResponse::json(R"({"success":"true","data":{"flights":[{"id":1}]}})") << QString()
        << QString();
    // A refused data request leaves no log line, even with status 401. It is on record in
    // dataLoadFailures, as loadFailuresAreKeptPerArea shows.
    QTest::newRow("refused") << CannedResponse::json(R"({"success":false,"message":"token expired"})", 401)
                             << QString() << QString();
    // Elements are counted from 0, so element 1 is the second flight. The first one is good but is
    // not taken either: the list is replaced as a whole or not at all.
    QTest::newRow("one unreadable flight")
        << CannedResponse::json(flights(kFlightJson + R"(,{"id":2,"status":3})")) << QString()
        << QStringLiteral("\"flights\" element 1");
    QTest::newRow("element not an object") << CannedResponse::json(flights(kFlightJson + ",7")) << QString()
                                           << QStringLiteral("\"flights\" element 1 is not an object");
    QTest::newRow("flights not an array") << CannedResponse::json(successEnvelope(R"({"flights":{"id":1}})"))
                                          << QString() << QStringLiteral("\"flights\" is not an array");
    QTest::newRow("data not an object")
        << CannedResponse::json(R"({"success":true,"data":[]})") << QString() << QStringLiteral("\"data\"");
    QTest::newRow("body not JSON") << CannedResponse::json("<html>502</html>", 502, "text/html") << QString()
                                   << QStringLiteral("not valid JSON");
    QTest::newRow("ISO-8859-1 by charset")
        << CannedResponse::json(latinFlight, 200, "application/json; charset=ISO-8859-1")
        << QStringLiteral("Soci\u00e9t\u00e9") << QString();
    // Without a charset the content type decides: text/plain is read as ISO-8859-1, while JSON is
    // read as UTF-8.
    QTest::newRow("ISO-8859-1 for another type without charset")
        << CannedResponse::json(latinFlight, 200, "text/plain") << QStringLiteral("Soci\u00e9t\u00e9")
        << QString();
    // The byte 0x80 is the euro sign in windows-1252 but a control character in ISO-8859-1, so the
    // row shows that the two are kept apart. The charset is given in quotes, which must be removed
    // before it is looked up.
    QTest::newRow("windows-1252 by charset")
        << CannedResponse::json("{\"success\":true,\"data\":{\"flights\":[{\"airline_name\":\"\x80 Air\"}]}}",
                                200, "application/json; charset=\"windows-1252\"")
        << QStringLiteral("\u20ac Air") << QString();
    QTest::newRow("UTF-8 by default")
        << CannedResponse::json(
               flights(R"({"airline_name":"Soci)" + QString::fromUtf8("été").toUtf8() + R"("})"))
        << QStringLiteral("Soci\u00e9t\u00e9") << QString();
    // Long enough for the body to be checked in several pieces, with characters across the cuts.
    const QString longName = QString(30000, QChar(0x20AC)) + QString::fromUtf8("\U0001D11E");
    // The name takes 30000 × 3 + 4 = 90004 bytes in UTF-8. With three bytes for nearly every
    // character, a cut at a fixed size can easily fall inside one, and that must not count as
    // malformed.
    QTest::newRow("long UTF-8 text") << CannedResponse::json(
                                            flights(R"({"airline_name":")" + longName.toUtf8() + "\"}"))
                                     << longName << QString();
    // The bad byte comes after 90004 good ones, so it's found only if the last piece of the body
    // is checked as well.
    QTest::newRow("long UTF-8 text with a malformed byte at the end")
        << CannedResponse::json(flights(R"({"airline_name":")" + longName.toUtf8() + "\xe9\"}")) << QString()
        << QStringLiteral("not valid UTF-8");
    QTest::newRow("invalid UTF-8 without charset")
        << CannedResponse::json(latinFlight) << QString() << QStringLiteral("not valid UTF-8");
    QTest::newRow("invalid UTF-8 with charset")
        << CannedResponse::json(latinFlight, 200, "application/json; charset=utf-8") << QString()
        << QStringLiteral("not valid UTF-8");
    QTest::newRow("unknown charset") << CannedResponse::json(flights(kFlightJson), 200,
                                                             "application/json; charset=klingon")
                                     << QString() << QStringLiteral("charset is not supported");
}

// Registers good answers for all six requests and then replaces the one for flights. That way the
// test sees both what happens to the flights and that the other five requests are not affected.
void GatewayClientTest::flightsAnswer() {
    QFETCH(CannedResponse, answer);
    QFETCH(QString, airlineName);
    QFETCH(QString, failureText);
    GatewayFixture fixture;
    QVERIFY(fixture.listening);
    answerAllData(fixture);
    fixture.answer("/aodb/flights.php", answer);
    QelEngine& engine = fixture.engine();
    const auto seedFlights = engine.flights;

    QCoro::waitFor(engine.fetchAllDataFromBackend());

    if (airlineName.isEmpty()) {
        QCOMPARE(engine.flights, seedFlights);
    } else {
        // Rules out that the starting list happens to begin with the same airline, in which case
        // the next check would pass without any load.
        QVERIFY(engine.flights != seedFlights);
        QCOMPARE(engine.flights.first().airlineName, airlineName);
    }
    if (failureText.isEmpty()) {
        QVERIFY2(fixture.log.lines.isEmpty(), qPrintable(fixture.log.lines.join('\n')));
    } else {
        QCOMPARE(fixture.log.lines.size(), 1);
        QVERIFY2(fixture.log.lines.first().startsWith(QStringLiteral("Fetch flights error: ")) &&
                     fixture.log.lines.first().contains(failureText),
                 qPrintable(fixture.log.lines.first()));
    }
    // Whatever happened to the flights, the other requests still ran and loaded.
    QCOMPARE(fixture.server.requests.size(), 6);
    QCOMPARE(engine.stands.first().standCode, QStringLiteral("Z9"));
    QCOMPARE(engine.rampTasks.first().serviceType, QStringLiteral("CATERING"));
    QCOMPARE(fixture.notificationCount(), 1);
}

// One request fills four lists, so a row has to say which of them change. A list changes only if
// the answer has at least one record for it.
void GatewayClientTest::resourcesAnswer_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("replaced"); // letters of the replaced lists: s g c b (belts)
    QTest::addColumn<bool>("fails");
    const QByteArray stands = R"("stands":[{"id":61,"stand_code":"Z9"}])";
    const QByteArray gates = R"("gates":[{"id":71,"gate_code":"Z-09"}])";
    const QByteArray counters = R"("counters":[{"id":81,"counter_code":"Z81"}])";
    const QByteArray belts = R"("carousels":[{"id":91,"carousel_code":"Z91"}])";
    // The three lists that the answer doesn't mention keep their records, and leaving them out is
    // not a failure.
    QTest::newRow("only gates") << "{" + gates + "}" << QStringLiteral("g") << false;
    QTest::newRow("all four") << "{" + stands + "," + gates + "," + counters + "," + belts + "}"
                              << QStringLiteral("sgcb") << false;
    QTest::newRow("empty arrays") << QByteArray(R"({"stands":[],"gates":[],"counters":[],"carousels":[]})")
                                  << QString() << false;
    // Stands are replaced before the bad gate element fails the request; nothing after it.
    QTest::newRow("bad gate after good stands")
        << "{" + stands + R"(,"gates":[{"id":72,"gate_code":"Z-10"},{"gate_code":["x"]}],)" + counters + "}"
        << QStringLiteral("s") << true;
    QTest::newRow("gates not an array")
        << "{" + stands + R"(,"gates":"none"})" << QStringLiteral("s") << true;
}

// Only the resources path has an answer here, so the log is searched for this request's prefix and
// the total number of lines is left open.
void GatewayClientTest::resourcesAnswer() {
    QFETCH(QByteArray, data);
    QFETCH(QString, replaced);
    QFETCH(bool, fails);
    GatewayFixture fixture;
    QVERIFY(fixture.listening);
    fixture.answerJson("/rms/resources.php", successEnvelope(data));
    QelEngine& engine = fixture.engine();
    const ListSnapshot before(engine);

    QCoro::waitFor(engine.fetchAllDataFromBackend());

    // Compares "has changed" with "should have changed", so each check works in both directions: a
    // list that stays although it should be replaced fails just like one that is replaced although
    // it should stay.
    QCOMPARE(engine.stands != before.stands, replaced.contains('s'));
    QCOMPARE(engine.gates != before.gates, replaced.contains('g'));
    QCOMPARE(engine.counters != before.counters, replaced.contains('c'));
    QCOMPARE(engine.carousels != before.carousels, replaced.contains('b'));
    if (replaced.contains('s')) {
        QCOMPARE(engine.stands.size(), 1);
        QCOMPARE(engine.stands.first().standCode, QStringLiteral("Z9"));
    }
    if (replaced.contains('g')) {
        QCOMPARE(engine.gates.size(), 1);
        QCOMPARE(engine.gates.first().gateCode, QStringLiteral("Z-09"));
    }
    QCOMPARE(fixture.log.linesStartingWith(QStringLiteral("Fetch resources error: ")).size(), fails ? 1 : 0);
}

void GatewayClientTest::loadWithUnreachableBackend() {
    TestEngine test = makeTestEngine();
    LogCapture log;
    QSignalSpy notifications(test.engine.get(), &QelEngine::changed);
    const ListSnapshot before(*test.engine);

    QCoro::waitFor(test.engine->fetchAllDataFromBackend());

    QCOMPARE(log.lines.size(), 6);
    for (int i = 0; i < 6; ++i) {
        // The requests run in a fixed order, so the lines can be matched with the prefixes by
        // index.
        QVERIFY2(log.lines.at(i).startsWith(kDataFailurePrefixes[i]), qPrintable(log.lines.at(i)));
        // The line must be longer than its prefix, which means that some reason follows. The
        // wording is left open because it comes from the network layer.
        QVERIFY(log.lines.at(i).size() > kDataFailurePrefixes[i].size());
    }
    QVERIFY(ListSnapshot(*test.engine) == before);
    // Listeners are notified once at the end, even if nothing could be loaded, so that a screen
    // can leave its loading state.
    QCOMPARE(notifications.count(), 1);
    for (const QString& line : log.lines) {
        QVERIFY(!line.contains(test.engine->token));
    }    // Each part of the load is on record as failed, because the backend could not be reached.
    const QList<DataArea> areas{DataArea::Flights, DataArea::Resources, DataArea::Invoices,
                                DataArea::Bags,    DataArea::FboMovements, DataArea::RampTasks};
    QCOMPARE(test.engine->dataLoadFailures.size(), areas.size());
    for (qsizetype i = 0; i < areas.size(); ++i) {
        QCOMPARE(test.engine->dataLoadFailures.at(i).area, areas.at(i));
        QCOMPARE(test.engine->dataLoadFailures.at(i).failure.cause, backend::FailureCause::Unreachable);
    }
    QVERIFY(!test.engine->isFetchingData);
}

// A load that fails in part says which parts and why; the next load starts from a clean record.
void GatewayClientTest::loadFailuresAreKeptPerArea() {
    GatewayFixture fixture;
    QVERIFY(fixture.listening);
    answerAllData(fixture);
    // An error page instead of JSON: an unreadable answer, recorded with the status it came with.
    fixture.answer("/aodb/flights.php",
                   CannedResponse::json("<html><h1>502 Bad Gateway</h1></html>", 502, "text/html"));
    // Readable JSON that says no: a refusal. Placed beside the unreadable flights answer, it shows
    // that the two causes are kept apart in one load.
    fixture.answerJson("/brs/bags.php", R"({"success":false,"message":"token expired"})", 401);
    QelEngine& engine = fixture.engine();
    QSignalSpy loadChanges(&engine, &QelEngine::dataLoadChanged);
    QList<bool> fetchingSeen;
    connect(&engine, &QelEngine::dataLoadChanged, this, [&] { fetchingSeen.append(engine.isFetchingData); });

    QCoro::waitFor(engine.fetchAllDataFromBackend());

    // True when the load begins and false when it ends, with no change for the single parts. The
    // check has to stand before the second load, which adds its own values to the list.
    QCOMPARE(fetchingSeen, (QList<bool>{true, false}));
    // The failures are in the order of the requests, so the flights come before the bags.
    QCOMPARE(engine.dataLoadFailures.size(), 2);
    QCOMPARE(engine.dataLoadFailures.at(0).area, DataArea::Flights);
    QCOMPARE(engine.dataLoadFailures.at(0).failure.cause, backend::FailureCause::Unreadable);
    QCOMPARE(engine.dataLoadFailures.at(0).failure.httpStatus, 502);
    QCOMPARE(engine.dataLoadFailures.at(1).area, DataArea::Bags);
    QCOMPARE(engine.dataLoadFailures.at(1).failure.cause, backend::FailureCause::Refused);
    QCOMPARE(engine.dataLoadFailures.at(1).failure.httpStatus, 401);
    // The parts that came are taken.
    QCOMPARE(engine.stands.first().standCode, QStringLiteral("Z9"));

    // Replaces the two bad answers with good ones. If the second load didn't clear the record
    // first, the earlier failures would still be there.
    answerAllData(fixture);
    QCoro::waitFor(engine.fetchAllDataFromBackend());
    QVERIFY(engine.dataLoadFailures.isEmpty());
    QCOMPARE(engine.flights.first().flightNumber, QStringLiteral("QX 501"));
}

void GatewayClientTest::loadRequestsAreSequentialWithFixedHeaders() {
    GatewayFixture fixture;
    QVERIFY(fixture.listening);
    answerAllData(fixture);
    // A slow backend: requests sent in parallel would arrive before the first answer.
    for (const QByteArray& endpoint : kDataEndpoints) {
        CannedResponse slow = CannedResponse::json(R"({"success":false})");
        // With a delay on each answer, requests sent together would arrive while no answer had
        // gone out yet, and the count checked below would be 0 for them.
        slow.delayMs = 40;
        fixture.answer(endpoint, slow);
    }
    QelEngine& engine = fixture.engine();
    // Recognisable values for tenant and token, set on the engine before the load. The handler
    // below changes both as soon as the first request has arrived.
    engine.airport.dataId = QStringLiteral("APT-SEQ-1");
    engine.token = QStringLiteral("tok-before");
    // The session changes while the load runs; the load keeps the values it started with.
    QObject::connect(&fixture.server, &FixtureHttpServer::requestReceived, &fixture.server, [&engine] {
        engine.airport.dataId = QStringLiteral("APT-SEQ-2");
        engine.token = QStringLiteral("tok-after");
    });

    QCoro::waitFor(engine.fetchAllDataFromBackend());

    QCOMPARE(fixture.server.requests.size(), 6);
    for (int i = 0; i < 6; ++i) {
        const RecordedRequest& request = fixture.server.requests.at(i);
        QCOMPARE(request.path, kApiPath + kDataEndpoints[i]);
        QCOMPARE(request.method, QByteArray("GET"));
        // The server notes with each request how many answers it had sent by then. Request 3 must
        // find 3: one more request may be sent only when the answer to the one before is there.
        QCOMPARE(request.answersSentBefore, i);
        // Still the first tenant id in all six requests, although the engine's field has changed
        // since the first. Otherwise one load could mix the data of two airports.
        QCOMPARE(request.header("X-Data-Id"), QByteArray("APT-SEQ-1"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-before"));
        QVERIFY(!request.hasHeader("Content-Type"));
        QVERIFY(request.body.isEmpty());
    }
    QCOMPARE(fixture.notificationCount(), 1);
}

void GatewayClientTest::headerValuesCannotAddHeaderLines() {
    GatewayFixture fixture;
    QVERIFY(fixture.listening);
    answerAllData(fixture);
    QelEngine& engine = fixture.engine();
    const ListSnapshot before(engine);
    // A carriage return and line feed end a header line, so this token, sent as it is, would add a
    // header of its own to the request.
    engine.token = QStringLiteral("tok-evil\r\nX-Injected: 1");

    QCoro::waitFor(engine.fetchAllDataFromBackend());

    // The value is refused before anything is sent. Each of the six requests fails with its own
    // log line, which names the header but does not quote its value.
    QVERIFY(fixture.server.requests.isEmpty());
    QCOMPARE(fixture.log.lines.size(), 6);
    for (int i = 0; i < 6; ++i) {
        QVERIFY(fixture.log.lines.at(i).startsWith(kDataFailurePrefixes[i]));
        QVERIFY(fixture.log.lines.at(i).contains(QStringLiteral("Authorization")));
    }
    QVERIFY(leaksNowhere(fixture, "tok-evil"));
    QVERIFY(ListSnapshot(engine) == before);
}

// ---- Lifetime ---------------------------------------------------------------------------------

// ---- Backends that hang, drip or flood --------------------------------------------------------

// A sign-in that runs into a limit is a connection failure: its log line names the limit, the
// user is told the gateway cannot be reached, and nothing changes.
void GatewayClientTest::loginEndsAtARequestLimit_data() {
    addHostilityRows();
}

// The answer is a valid sign-in in all five rows, so the unchanged token and user show that no
// part of it was taken. Log line and cause differ by row, while the message to the user is the
// same.
void GatewayClientTest::loginEndsAtARequestLimit() {
    QFETCH(Hostility, hostility);
    // The first two arguments leave the parent and the clock at their defaults; the third replaces
    // the normal limits with the short ones.
    GatewayFixture fixture(nullptr, {}, kTestLimits);
    QVERIFY(fixture.listening);
    fixture.answer(kLogin, hostileAnswer(hostility, loginAnswer("tok-hostile")));
    QelEngine& engine = fixture.engine();
    const QString tokenBefore = engine.token;

    QCoro::Task<LoginResult> login = engine.loginOnBackend("ops.lead", "pw", true);
    QVERIFY(finishes(login));
    const LoginResult result = QCoro::waitFor(std::move(login));

    QVERIFY(!result.success);
    QVERIFY(!result.sessionNotSaved);
    QCOMPARE(result.message, kGatewayUnreachable);
    // Compares the complete log, so it checks the number of lines and the exact reason in one
    // step.
    QCOMPARE(fixture.log.lines,
             QStringList{QStringLiteral("Login exception: ") + hostilityFailure(hostility)});
    QVERIFY(result.failure);
    QCOMPARE(result.failure->cause, hostilityCause(hostility));
    QCOMPARE(engine.token, tokenBefore);
    QVERIFY(!engine.currentUser);
    QCOMPARE(fixture.notificationCount(), 0);
    QVERIFY(fixture.preferences().values.isEmpty());
    QVERIFY(fixture.secrets().values.isEmpty());
}

// A registration that runs into a limit is one that could not reach the backend: local tenant.
void GatewayClientTest::registrationEndsAtARequestLimit() {
    // The silent backend is enough here, since the fallback itself is covered by
    // registrationFallsBackToLocalTenant. What counts is that the limit applies to registrations
    // as well and that its reason reaches the log.
    GatewayFixture fixture(nullptr, {}, kTestLimits);
    QVERIFY(fixture.listening);
    fixture.answer(kRegister, hostileAnswer(Hostility::Silent, successEnvelope("{}")));

    QCoro::Task<bool> registration = fixture.engine().registerAirportOnBackend(
        "jfk", "kjfk", "Kennedy", "New York", "US", "new.admin", "a@b.example", "pw");
    QVERIFY(finishes(registration));

    QVERIFY(QCoro::waitFor(std::move(registration)));
    QCOMPARE(fixture.log.lines, QStringList{QStringLiteral("Registration error: ") + kSilent});
    QVERIFY(fixture.engine().airport.dataId.startsWith(QStringLiteral("APT-JFK-")));
    QCOMPARE(fixture.notificationCount(), 1);
}

// A data answer that is too large is an unreadable answer: its request's line is logged, its
// lists stay as they were, and the requests after it still run.
void GatewayClientTest::loadRefusesAnOversizeAnswer_data() {
    addHostilityRows(kSizeLimitHostilities);
}

// Contrasts with loadEndsAtItsFirstTimeLimit: a backend that sends too much is still answering, so
// the remaining five requests are worth sending, and their lists are replaced.
void GatewayClientTest::loadRefusesAnOversizeAnswer() {
    QFETCH(Hostility, hostility);
    GatewayFixture fixture(nullptr, {}, kTestLimits);
    QVERIFY(fixture.listening);
    answerAllData(fixture);
    // A flights answer that would replace the list, were it read.
    fixture.answer("/aodb/flights.php",
                   hostileAnswer(hostility, successEnvelope(R"({"flights":[)" + kFlightJson + "]}")));
    QelEngine& engine = fixture.engine();
    const QList<FlightRecord> flightsBefore = engine.flights;

    QCoro::Task<> load = engine.fetchAllDataFromBackend();
    QVERIFY(finishes(load));

    QCOMPARE(fixture.log.lines,
             QStringList{QStringLiteral("Fetch flights error: ") + hostilityFailure(hostility)});
    QCOMPARE(engine.flights, flightsBefore);
    QCOMPARE(engine.stands.size(), 1);
    QCOMPARE(engine.rampTasks.size(), 1);
    QCOMPARE(fixture.endpointsRequested().size(), 6);
    QCOMPARE(fixture.notificationCount(), 1);
}

// A request of the load that ends at a time limit ends the load: the requests after it are not
// sent and fail at once for the same reason, each with its line, in order, and its part of the
// load on record as timed out. What came before it is taken.
void GatewayClientTest::loadEndsAtItsFirstTimeLimit_data() {
    // Flights are the first request and bags the fourth, index 3. The two positions show a load
    // that fails from the start and one that fails after some lists were already replaced: 3 × 2 =
    // 6 rows.
    QTest::addColumn<Hostility>("hostility");
    QTest::addColumn<int>("hanging"); // the request that hangs or drips
    for (const auto& [name, hostility] : kTimeLimitHostilities) {
        QTest::addRow("flights, %s", name) << hostility << 0;
        QTest::addRow("bags, %s", name) << hostility << 3;
    }
}

// If each remaining request waited for its own limit, a hanging backend would hold up the load up
// to six times as long. The test therefore counts the requests that reached the server as well as
// the lines in the log.
void GatewayClientTest::loadEndsAtItsFirstTimeLimit() {
    QFETCH(Hostility, hostility);
    QFETCH(int, hanging);
    GatewayFixture fixture(nullptr, {}, kTestLimits);
    QVERIFY(fixture.listening);
    answerAllData(fixture);
    // Long enough that dripping it takes longer than a request may.
    fixture.answer(
        kDataEndpoints[hanging],
        hostileAnswer(hostility, successEnvelope(R"({"note":")" + QByteArray(100, 'x') + R"("})")));
    QelEngine& engine = fixture.engine();
    const ListSnapshot before(engine);

    QCoro::Task<> load = engine.fetchAllDataFromBackend();
    QVERIFY(finishes(load));

    // With the bags hanging at index 3, four requests arrive: three that were answered and the one
    // that hangs.
    QCOMPARE(fixture.server.requests.size(), hanging + 1);
    QStringList expectedLines;
    for (int i = hanging; i < 6; ++i)
        expectedLines.append(kDataFailurePrefixes[i] + hostilityFailure(hostility));
    QCOMPARE(fixture.log.lines, expectedLines);
    const QList<DataArea> areas{DataArea::Flights, DataArea::Resources,    DataArea::Invoices,
                                DataArea::Bags,    DataArea::FboMovements, DataArea::RampTasks};
    QCOMPARE(engine.dataLoadFailures.size(), 6 - hanging);
    for (int i = hanging; i < 6; ++i) {
        // The list of failures begins with the request that hung, so its index is shifted against
        // that of the areas: with hanging = 3, entry 0 belongs to the bags.
        const DataLoadFailure& failure = engine.dataLoadFailures.at(i - hanging);
        QCOMPARE(failure.area, areas.at(i));
        QCOMPARE(failure.failure.cause, backend::FailureCause::TimedOut);
        QCOMPARE(failure.failure.detail, hostilityFailure(hostility));
    }
    // Flights and resources came before the bags; the bags and what follows stay as they were.
    QCOMPARE(engine.flights != before.flights, hanging > 0);
    QCOMPARE(engine.stands != before.stands, hanging > 0);
    QCOMPARE(engine.bags, before.bags);
    QCOMPARE(engine.fboMovements, before.fboMovements);
    QCOMPARE(engine.rampTasks, before.rampTasks);
    QVERIFY(!engine.isFetchingData);
    QCOMPARE(fixture.notificationCount(), 1);
}

// An answer whose lists are longer, or whose reading would take more memory, than its request's
// limits allow is an unreadable answer: its request's line names the limit, none of its lists
// is taken, and the requests after it still run. The same through Qt's reader (another charset).
void GatewayClientTest::loadRefusesAnAnswerBeyondItsBounds_data() {
    // Two limits are tested one at a time: in each row the other one is set high enough not to
    // interfere. The content type selects the reader, and both readers must give the same failure
    // text.
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<qsizetype>("records"); // the most a list may hold
    QTest::addColumn<qint64>("memory");     // the most reading an answer may take
    QTest::addColumn<QString>("failure");   // empty: taken

    const QByteArray json = "application/json";
    const QByteArray latin1 = "application/json; charset=ISO-8859-1";
    const QByteArray flightsPath = "/aodb/flights.php";
    // Ids count up from 600, so three flights end with 602, which is the last flight number the
    // accepted rows check.
    const auto flights = [](int count) {
        QByteArray list;
        for (int i = 0; i < count; ++i)
            list += (i ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(600 + i) +
                    R"(,"flight_number":"QX )" + QByteArray::number(600 + i) + R"("})";
        return R"({"flights":[)" + list + "]}";
    };
    const QString tooMany = QStringLiteral("\"flights\" holds more than 3 records");
    // The other answers of the load take a few kilobytes; a hundred flights take ten times that.
    const qint64 ample = 1024 * 1024;
    // 16 × 1024 = 16384, the number that appears in the failure text below. The two have to be
    // changed together.
    const qint64 small = 16 * 1024;
    const QString tooCostly = QStringLiteral("reading the answer would take more than 16384 bytes");
    // The limit is inclusive: three records are accepted with a limit of 3, and the next row is
    // refused with four.
    QTest::newRow("as many flights as a list may hold")
        << flightsPath << flights(3) << json << qsizetype(3) << ample << QString();
    QTest::newRow("one flight more") << flightsPath << flights(4) << json << qsizetype(3) << ample << tooMany;
    QTest::newRow("one flight more, Qt's reader")
        << flightsPath << flights(4) << latin1 << qsizetype(3) << ample << tooMany;
    // The stands come first and are within the limit, but they aren't taken either. A bad element
    // behaves differently: there, resourcesAnswer expects the lists before it to be replaced.
    QTest::newRow("a later list of the answer one record more")
        << QByteArray("/rms/resources.php")
        << QByteArray(R"({"stands":[{"id":1}],"gates":[{},{},{},{}],"counters":[{}]})") << json << qsizetype(3)
        << ample << QStringLiteral("\"gates\" holds more than 3 records");
    QTest::newRow("records within the memory an answer may take")
        << flightsPath << flights(3) << json << qsizetype(1000) << small << QString();
    // A hundred flights are about 3.6 kilobytes of JSON and far below the 1000 records allowed
    // here. What exceeds the limit is the memory needed to read them, not the size of the text.
    QTest::newRow("more memory than an answer may take")
        << flightsPath << flights(100) << json << qsizetype(1000) << small << tooCostly;
    QTest::newRow("more memory than an answer may take, Qt's reader")
        << flightsPath << flights(100) << latin1 << qsizetype(1000) << small << tooCostly;
}

void GatewayClientTest::loadRefusesAnAnswerBeyondItsBounds() {
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, contentType);
    QFETCH(qsizetype, records);
    QFETCH(qint64, memory);
    QFETCH(QString, failure);
    backend::RequestLimits limits = kTestLimits;
    // Raised from the 2048 of kTestLimits. Otherwise the answer with a hundred flights would be
    // refused for its size, before the limits under test were reached.
    limits.maxAnswerBytes = 64 * 1024;
    limits.maxListRecords = records;
    limits.maxAnswerMemory = memory;
    GatewayFixture fixture(nullptr, {}, limits);
    QVERIFY(fixture.listening);
    answerAllData(fixture);
    fixture.answer(path, CannedResponse::json(successEnvelope(data), 200, contentType));
    QelEngine& engine = fixture.engine();
    const ListSnapshot before(engine);

    QCoro::waitFor(engine.fetchAllDataFromBackend());

    QCOMPARE(fixture.endpointsRequested().size(), 6);
    // The rows use two paths, and this decides which log prefix, which area and which lists the
    // checks below refer to.
    const bool flightsAnswer = path.endsWith("flights.php");
    // An empty failure text marks a row whose answer is within the limits. Its checks end here,
    // since there is no failure to examine.
    if (failure.isEmpty()) {
        QVERIFY(fixture.log.lines.isEmpty());
        QCOMPARE(engine.flights.size(), 3);
        QCOMPARE(engine.flights.last().flightNumber, QStringLiteral("QX 602"));
        return;
    }
    const QString prefix = flightsAnswer ? kDataFailurePrefixes[0] : kDataFailurePrefixes[1];
    QCOMPARE(fixture.log.lines, QStringList{prefix + failure});
    QCOMPARE(engine.dataLoadFailures.size(), 1);
    QCOMPARE(engine.dataLoadFailures.first().area, flightsAnswer ? DataArea::Flights : DataArea::Resources);
    QCOMPARE(engine.dataLoadFailures.first().failure.cause, backend::FailureCause::Unreadable);
    // The status is that of a normal answer: the refusal comes from the engine's own limits and
    // not from the backend.
    QCOMPARE(engine.dataLoadFailures.first().failure.httpStatus, 200);
    // Nothing of the refused answer is taken, not even the lists before the one refused.
    if (flightsAnswer) {
        QCOMPARE(engine.flights, before.flights);
        QCOMPARE(engine.stands.first().standCode, QStringLiteral("Z9"));
    } else {
        QCOMPARE(engine.stands, before.stands);
        QCOMPARE(engine.gates, before.gates);
        QCOMPARE(engine.flights.first().flightNumber, QStringLiteral("QX 501"));
    }
    QCOMPARE(engine.rampTasks.size(), 1);
}

// Start-up with a saved session against a backend that accepts and never answers: the loading
// screen ends after one time limit, not six, with the six requests' lines logged.
void GatewayClientTest::startUpEndsWithASilentBackend() {
    // Follows the start of an engine with a stored session. Token and user are enough to restore
    // it; the saved airport and the automatic sign-in flag are not set here. The user is signed in
    // even though the load fails.
    GatewayFixture fixture(nullptr, {}, kTestLimits);
    QVERIFY(fixture.listening);
    for (const QByteArray& endpoint : kDataEndpoints)
        fixture.answer(endpoint, hostileAnswer(Hostility::Silent, successEnvelope("{}")));
    // Both stores are filled before initEngine runs, which is when the session is read from them.
    fixture.secrets().values.insert(QString::fromLatin1(kPrefSavedToken), QStringLiteral("tok-saved"));
    fixture.preferences().values.insert(QString::fromLatin1(kPrefSavedUser), QString::fromUtf8(kUserJson));
    QelEngine& engine = fixture.engine();

    QCoro::Task<> start = engine.initEngine();
    QVERIFY(finishes(start));

    QVERIFY(!engine.isLoading);
    QVERIFY(engine.currentUser.has_value());
    // The first request runs into its time limit and the other five are not sent, yet all six have
    // a line in the log.
    QCOMPARE(fixture.server.requests.size(), 1);
    QCOMPARE(fixture.log.lines.size(), 6);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(fixture.log.lines.at(i), kDataFailurePrefixes[i] + kSilent);
}

// ---- Lifetime ---------------------------------------------------------------------------------

void GatewayClientTest::engineDestroyedDuringRequest() {
    GatewayFixture fixture;
    QVERIFY(fixture.listening);
    CannedResponse slow = CannedResponse::json(loginAnswer());
    // Long enough for the test to destroy the engine after the request has arrived and before the
    // answer goes out.
    slow.delayMs = 20;
    fixture.answer(kLogin, slow);
    QSignalSpy received(&fixture.server, &FixtureHttpServer::requestReceived);

    {
        // The task lives in the inner block, so it still exists when the engine is destroyed and
        // is itself gone by the time the answer is due.
        QCoro::Task<LoginResult> pending = fixture.engine().loginOnBackend("ops.lead", "pw", true);
        // Makes sure that the sign-in is waiting for its answer. Without this the engine could be
        // destroyed before the request was on its way.
        QVERIFY(received.wait());
        fixture.test.engine.reset();
    }
    // The answer comes due for an engine that is gone: nothing may touch it.
    QTRY_COMPARE(fixture.server.answersAttempted, 1);
    // Handles what is still queued, so that a late callback would run now, inside the test, and
    // not after it.
    QCoreApplication::processEvents();
    // The sign-in asked to be remembered. A token in the store would mean that the operation had
    // continued after its engine was gone.
    QVERIFY(fixture.secrets().values.isEmpty());
}

// An engine destroyed while its operation waits for the backend ends the request: the operation
// finishes at once (its coroutine is not left suspended for ever) and starts no further request.
void GatewayClientTest::engineDestroyedFinishesEveryOperation_data() {
    QTest::addColumn<int>("operation"); // 0 sign-in, 1 registration, 2 data load, 3 start-up
    QTest::newRow("sign-in") << 0;
    QTest::newRow("registration") << 1;
    QTest::newRow("data load") << 2;
    QTest::newRow("start-up with a saved session") << 3;
}

// Runs each operation against a backend that never answers, so that the destruction of the engine
// is the only thing that can end it. The normal limits apply, and the test doesn't wait for them.
void GatewayClientTest::engineDestroyedFinishesEveryOperation() {
    QFETCH(int, operation);
    GatewayFixture fixture;
    QVERIFY(fixture.listening);
    CannedResponse silent;
    silent.neverAnswer = true;
    fixture.answer(kLogin, silent);
    fixture.answer(kRegister, silent);
    for (const QByteArray& endpoint : kDataEndpoints)
        fixture.answer(endpoint, silent);
    // Needed for the start-up row: with a saved session initEngine goes on to load data and so has
    // a request to wait for.
    fixture.secrets().values.insert(QString::fromLatin1(kPrefSavedToken), QStringLiteral("tok-saved"));
    fixture.preferences().values.insert(QString::fromLatin1(kPrefSavedUser), QString::fromUtf8(kUserJson));
    QSignalSpy received(&fixture.server, &FixtureHttpServer::requestReceived);
    QelEngine& engine = fixture.engine();

    // The operation's own coroutine is what must finish; this one only awaits it. (Its arguments
    // are copied into its frame: a lambda's captures would be gone with the lambda.)
    QCoro::Task<> pending = [](QelEngine& engine, int operation) -> QCoro::Task<> {
        switch (operation) {
        case 0:
            co_await engine.loginOnBackend("ops.lead", "pw", true);
            break;
        case 1:
            co_await engine.registerAirportOnBackend("JFK", "KJFK", "K", "NY", "US", "a", "a@b.example",
                                                     "pw");
            break;
        case 2:
            co_await engine.fetchAllDataFromBackend();
            break;
        // Row 3, the start-up. It waits in the data load that follows the restored session.
        default:
            co_await engine.initEngine();
            break;
        }
    }(engine, operation);
    QVERIFY(received.wait());
    // Shows that the operation was really waiting. If it had already finished, the check after the
    // destruction would prove nothing.
    QVERIFY(!pending.isReady());

    fixture.test.engine.reset();

    // No event loop runs between the destruction and this check, so the operation must have been
    // finished by the engine's destruction itself and not by an event that comes later.
    QVERIFY(pending.isReady());
    QCoreApplication::processEvents();
    // For the data load and the start-up, five more requests would have followed. The queue has
    // been processed before this check, so a request sent while the engine was going down would
    // have had a chance to arrive.
    QCOMPARE(fixture.server.requests.size(), 1);
}

// Creates a QCoreApplication without a GUI, which is enough for timers, sockets and the event
// loops that the tests run. The moc output is included at the end because the class with Q_OBJECT
// is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(GatewayClientTest)
#include "tst_gateway_client.moc"
