// The gateway against the real reference backend server (a separate process on 127.0.0.1,
// seeded with the demonstration airport): sign-in over HTTP and HTTPS, what is remembered,
// registration and the full data load.

#include "services/qel_engine.h"
#include "network/tls_trust.h"
#include "support/backend_process.h"
#include "support/log_capture.h"
#include "support/memory_stores.h"

#include <QCoroNetworkReply>
#include <QCoroTask>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace qel;
using namespace qel::test;

namespace {

// One server process, seeded and started once, serves the whole run, so what one test registers
// stays there for those after it. Each test makes its own engine through engineFor, runs the
// engine's coroutines to their end with QCoro::waitFor, then checks the engine's fields, the
// memory stores, the captured log or the number of changed signals. After a sign-in, fetchArray
// asks the server again with the engine's new token and tenant, so the loaded lists are compared
// with live answers instead of fixed numbers. Trust for HTTPS goes through an environment variable
// that engineFor sets and cleanup removes.
const QString kAdmin = QStringLiteral("admin");
const QString kPassword = QStringLiteral("Reference-Pass-6302");

// The `key` array of the answer of `endpoint`, fetched directly with the engine's session.
QJsonArray fetchArray(QelEngine& engine, const QString& endpoint, const char* key) {
    QNetworkRequest request(QUrl(engine.backendUrl + endpoint));
    // Tenant and token are read from the engine at each call, so the engine must be signed in
    // first.
    request.setRawHeader("X-Data-Id", engine.airport.dataId.toUtf8());
    request.setRawHeader("Authorization", "Bearer " + engine.token.toUtf8());
    std::unique_ptr<QNetworkReply> reply(engine.network()->get(request));
    QCoro::waitFor(qCoro(reply.get()).waitForFinished());
    // Every step yields an empty value when its input is missing or is not JSON. A refused request
    // therefore looks like an empty array, and callers must check for that themselves.
    return QJsonDocument::fromJson(reply->readAll())
        .object()
        .value(QLatin1String("data"))
        .toObject()
        .value(QLatin1String(key))
        .toArray();
}

} // namespace

// Qt Test runs the private slots in declared order, so registration, which adds a tenant to the
// shared server, comes last.
class GatewayReferenceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void signIn_data();
    void signIn();
    void signInRefused();
    void rejectedTokenKeepsTheLists();
    void registration();

private:
    // An engine on memory stores talking to the server over HTTP or HTTPS.
    TestEngine engineFor(bool https);

    std::unique_ptr<BackendProcess> _server;
    QTemporaryDir _folder;
    // Lies inside _folder and disappears with it.
    QString _caFile;
};

void GatewayReferenceTest::initTestCase() {
    QVERIFY(_folder.isValid());
    _server = std::make_unique<BackendProcess>(defaultBackendExecutable());
    BackendSeedOptions seed;
    seed.adminPassword = kPassword;
    // The account must carry kPassword before the server starts, because signIn uses that same
    // constant. If a check fails here, Qt Test does not run the test functions.
    QVERIFY2(_server->seed(seed), qPrintable(_server->commandOutput()));
    QVERIFY2(_server->start(), qPrintable(_server->output()));
    // The server's self-signed certificate, trusted through the deployment setting.
    _caFile = _folder.filePath(QStringLiteral("backend-ca.pem"));
    QFile ca(_caFile);
    QVERIFY(ca.open(QIODevice::WriteOnly));
    const QList<QSslCertificate> certificates = _server->caCertificates();
    QVERIFY(!certificates.isEmpty());
    // PEM blocks can follow one another in one file, so a chain of several certificates fits as
    // well. The local QFile is flushed and closed on return, before a test uses the path.
    for (const QSslCertificate& certificate : certificates) {
        ca.write(certificate.toPem());
    }
}

// Runs after each data row too, even one that failed early, so an HTTP row never inherits the
// setting of the HTTPS row before it.
void GatewayReferenceTest::cleanup() {
    qunsetenv(backend::kExtraCaFileVariable);
}

TestEngine GatewayReferenceTest::engineFor(bool https) {
    if (https) {
        // Set before the engine is made, so the setting is in place whenever the engine comes to
        // read it.
        qputenv(backend::kExtraCaFileVariable, _caFile.toLocal8Bit());
    }
    return makeTestEngine({}, (https ? _server->httpsBaseUrl() : _server->httpBaseUrl()).toString());
}

void GatewayReferenceTest::signIn_data() {
    QTest::addColumn<bool>("https");
    QTest::addColumn<bool>("remember");
    QTest::newRow("HTTPS, remembered") << true << true;
    QTest::newRow("HTTPS, not remembered") << true << false;
    QTest::newRow("HTTP, remembered") << false << true;
}

void GatewayReferenceTest::signIn() {
    QFETCH(bool, https);
    QFETCH(bool, remember);
    TestEngine test = engineFor(https);
    QelEngine& engine = *test.engine;
    LogCapture log;
    QSignalSpy notifications(&engine, &QelEngine::changed);
    // Kept because a non-empty token after the sign-in proves nothing if the engine already had
    // one; it must also differ from this.
    const QString demoToken = engine.token;

    const LoginResult result = QCoro::waitFor(engine.loginOnBackend(kAdmin, kPassword, remember));

    QVERIFY2(result.success, qPrintable(result.message + QLatin1Char('\n') + log.lines.join('\n')));
    QVERIFY2(log.lines.isEmpty(), qPrintable(log.lines.join('\n')));
    // The count covers the sign-in and its data load together, so a signal for each replaced list
    // would fail here.
    QCOMPARE(notifications.count(), 2);
    QVERIFY(engine.currentUser);
    QCOMPARE(engine.currentUser->username, kAdmin);
    QCOMPARE(result.user, engine.currentUser);
    QCOMPARE(engine.airport.dataId, QStringLiteral("APT-DXB-9021"));
    QCOMPARE(engine.airport.iataCode, QStringLiteral("DXB"));
    QVERIFY(!engine.token.isEmpty());
    QVERIFY(engine.token != demoToken);

    const QString tokenKey = QString::fromLatin1(kPrefSavedToken);
    if (remember) {
        QCOMPARE(test.preferences->values.value(QString::fromLatin1(kPrefAutoLogin)), QVariant(true));
        QCOMPARE(test.secrets->values.value(tokenKey), engine.token);
        // The profile is stored as JSON text. Reading it back and comparing whole profiles also
        // catches a field lost on the way.
        const QJsonObject savedUser =
            QJsonDocument::fromJson(
                test.preferences->values.value(QString::fromLatin1(kPrefSavedUser)).toString().toUtf8())
                .object();
        QCOMPARE(UserProfile::fromJson(savedUser), *engine.currentUser);
        const QJsonObject savedAirport =
            QJsonDocument::fromJson(
                test.preferences->values.value(QString::fromLatin1(kPrefSavedAirport)).toString().toUtf8())
                .object();
        QCOMPARE(AirportProfile::fromJson(savedAirport), engine.airport);
    } else {
        // Not even a false auto-login entry may be written.
        QVERIFY(test.preferences->values.isEmpty());
        QVERIFY(test.secrets->values.isEmpty());
    }
    QVERIFY(!test.preferences->values.contains(tokenKey));
    // The token or password could also hide inside the stored profile texts, so each value is
    // searched, not just the keys. The const view keeps the loop from detaching the container.
    for (const QVariant& value : std::as_const(test.preferences->values)) {
        QVERIFY(!value.toString().contains(engine.token));
        QVERIFY(!value.toString().contains(kPassword));
    }

    // The load replaced every list with the server's records, in the server's order.
    const QJsonArray flights = fetchArray(engine, QStringLiteral("/aodb/flights.php"), "flights");
    // Without this, a refused request and an empty engine list would agree, 0 with 0, and the loop
    // below would check nothing.
    QVERIFY(!flights.isEmpty());
    QCOMPARE(engine.flights.size(), flights.size());
    for (qsizetype i = 0; i < flights.size(); ++i) {
        // Both sides go through the same fromJson, so this checks which records arrived and their
        // order, not the parsing.
        const FlightRecord expected = FlightRecord::fromJson(flights.at(i).toObject());
        QCOMPARE(engine.flights.at(i).flightNumber, expected.flightNumber);
        QCOMPARE(engine.flights.at(i).scheduledTime, expected.scheduledTime);
        QCOMPARE(engine.flights.at(i).status, expected.status);
    }
    // The answer must also hold something: a misspelt key gives 0, which returns false even when
    // the engine's list is empty too.
    const auto sameSize = [&](const QString& endpoint, const char* key, qsizetype size) {
        const qsizetype expected = fetchArray(engine, endpoint, key).size();
        return expected > 0 && expected == size;
    };
    QVERIFY(sameSize(QStringLiteral("/rms/resources.php"), "stands", engine.stands.size()));
    QVERIFY(sameSize(QStringLiteral("/rms/resources.php"), "gates", engine.gates.size()));
    QVERIFY(sameSize(QStringLiteral("/rms/resources.php"), "counters", engine.counters.size()));
    QVERIFY(sameSize(QStringLiteral("/rms/resources.php"), "carousels", engine.carousels.size()));
    QVERIFY(sameSize(QStringLiteral("/billing/invoices.php"), "invoices", engine.invoices.size()));
    QVERIFY(sameSize(QStringLiteral("/brs/bags.php"), "bags", engine.bags.size()));
    QVERIFY(sameSize(QStringLiteral("/fbo/movements.php"), "movements", engine.fboMovements.size()));
    QVERIFY(sameSize(QStringLiteral("/ramp/dispatch.php"), "tasks", engine.rampTasks.size()));
    // first() needs a non-empty list, which the bags check above has ensured.
    QCOMPARE(engine.bags.first().bagTag, fetchArray(engine, QStringLiteral("/brs/bags.php"), "bags")
                                             .first()
                                             .toObject()
                                             .value("bag_tag")
                                             .toString());
}

void GatewayReferenceTest::signInRefused() {
    TestEngine test = engineFor(true);
    LogCapture log;
    QSignalSpy notifications(test.engine.get(), &QelEngine::changed);

    // Remembering is asked for, so the empty stores below show that a refusal saves nothing, not
    // that nothing was to be saved.
    const LoginResult result =
        QCoro::waitFor(test.engine->loginOnBackend(kAdmin, QStringLiteral("wrong-password-71"), true));

    QVERIFY(!result.success);
    QCOMPARE(result.message, QStringLiteral("Invalid username or password."));
    QVERIFY(log.lines.isEmpty());
    QCOMPARE(notifications.count(), 0);
    QVERIFY(!test.engine->currentUser);
    QVERIFY(test.preferences->values.isEmpty());
    QVERIFY(test.secrets->values.isEmpty());
}

void GatewayReferenceTest::rejectedTokenKeepsTheLists() {
    TestEngine test = engineFor(false);
    LogCapture log;
    QelEngine& engine = *test.engine;
    engine.token = QStringLiteral("not-a-session-token");
    // Copies taken before the load, to compare with afterwards.
    const auto flights = engine.flights;
    const auto stands = engine.stands;

    QCoro::waitFor(engine.fetchAllDataFromBackend());

    // Refusals are answers, not failures: nothing replaced, nothing logged.
    QCOMPARE(engine.flights, flights);
    QCOMPARE(engine.stands, stands);
    QVERIFY2(log.lines.isEmpty(), qPrintable(log.lines.join('\n')));
}

void GatewayReferenceTest::registration() {
    TestEngine test = engineFor(true);
    QelEngine& engine = *test.engine;
    LogCapture log;
    QSignalSpy notifications(&engine, &QelEngine::changed);
    // Set to false so that the stored preference, expected to be true, can be told apart from the
    // engine's own flag.
    engine.autoLoginEnabled = false;
    const auto seedFlights = engine.flights;

    // The codes go in as lower case and the IATA code is expected back as ZQX, both in the profile
    // and inside the tenant id.
    QVERIFY(QCoro::waitFor(engine.registerAirportOnBackend("zqx", "kzqx", "Zed Field", "Zedville", "Nowhere",
                                                           "zed.admin", "zed@zqx.example", "Zed-Pass-51")));

    QVERIFY2(log.lines.isEmpty(), qPrintable(log.lines.join('\n')));
    QCOMPARE(notifications.count(), 1);
    // The digits differ from run to run, so only the form is checked: APT-ZQX-0417 matches,
    // APT-ZQX-417 does not.
    QVERIFY2(QRegularExpression(QStringLiteral("^APT-ZQX-[0-9]{4}$")).match(engine.airport.dataId).hasMatch(),
             qPrintable(engine.airport.dataId));
    QCOMPARE(engine.airport.iataCode, QStringLiteral("ZQX"));
    QCOMPARE(engine.airport.name, QStringLiteral("Zed Field"));
    // Neither number is among the arguments above; a new airport gets them without asking.
    QCOMPARE(engine.airport.runwaysCount, qint64(2));
    QCOMPARE(engine.airport.terminalsCount, qint64(3));
    QVERIFY(engine.currentUser);
    QCOMPARE(engine.currentUser->username, QStringLiteral("zed.admin"));
    QCOMPARE(engine.currentUser->role, QStringLiteral("SUPERADMIN"));
    QVERIFY(!engine.token.isEmpty());
    // Remembered in the stores, the engine's own flag untouched.
    QCOMPARE(engine.autoLoginEnabled, false);
    QCOMPARE(test.secrets->values.value(QString::fromLatin1(kPrefSavedToken)), engine.token);
    QCOMPARE(test.preferences->values.value(QString::fromLatin1(kPrefAutoLogin)), QVariant(true));
    // A new airport starts with none of the demonstration's records, and its own lists are empty.
    QVERIFY(engine.flights.isEmpty());
    // Shows that the empty list above was cleared and had not been empty from the start.
    QVERIFY(!seedFlights.isEmpty());
    QCoro::waitFor(engine.fetchAllDataFromBackend());
    QVERIFY2(log.lines.isEmpty(), qPrintable(log.lines.join('\n')));
    QVERIFY(engine.flights.isEmpty());
    // Tells an airport without flights from a load that failed, since both leave the list empty.
    QVERIFY(engine.dataLoadFailures.isEmpty());

    // The same IATA code again is refused by the server: false, nothing changed.
    const AirportProfile registered = engine.airport;
    const QString token = engine.token;
    // Airport name, user and password are new, and the code is now in upper case, yet it still
    // collides with the earlier zqx.
    QVERIFY(!QCoro::waitFor(engine.registerAirportOnBackend("ZQX", "KZQX", "Again", "Zedville", "Nowhere",
                                                            "zed.two", "two@zqx.example", "Zed-Pass-52")));
    QCOMPARE(engine.airport, registered);
    QCOMPARE(engine.token, token);

    // The registered administrator signs in with the new tenant.
    TestEngine other = engineFor(false);
    const LoginResult login = QCoro::waitFor(other.engine->loginOnBackend("zed.admin", "Zed-Pass-51", false));
    QVERIFY2(login.success, qPrintable(login.message));
    QCOMPARE(other.engine->airport.dataId, registered.dataId);
}

// Provides a main with an event loop, which the network replies need, but without a display.
QTEST_GUILESS_MAIN(GatewayReferenceTest)
#include "tst_gateway_reference.moc"
