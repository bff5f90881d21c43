// Start-up, sign-out and settings persistence of the engine, on in-memory stores.

#include "support/log_capture.h"
#include "support/memory_stores.h"

#include "build_config.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>

using namespace qel;
using namespace qel::test;

namespace {

// startUp compares the restored username "ops" and role "OPERATOR" with this text, so a change to
// either field here has to be made there too.
const QString kUserJson = QStringLiteral(
    R"({"id":7,"username":"ops","email":"ops@example.test","full_name":"Ops Lead","role":"OPERATOR"})");
// An airport other than the engine's default: "JFK" in engine.airport proves that the saved
// airport was loaded, "DXB" that the default stayed.
const QString kAirportJson = QStringLiteral(
    R"({"dataid":"APT-JFK-42","iata_code":"JFK","icao_code":"KJFK","name":"John F. Kennedy International Airport","city":"New York","country":"United States","runways_count":4,"terminals_count":6})");

// The same key is used in both stores. A token may sit under it in the protected store, where it
// belongs, or in the plain store, from where start-up moves it.
const QString kToken = QString::fromLatin1(kPrefSavedToken);
const QString kUser = QString::fromLatin1(kPrefSavedUser);
const QString kAirport = QString::fromLatin1(kPrefSavedAirport);
const QString kAutoLogin = QString::fromLatin1(kPrefAutoLogin);
const QString kStartup = QString::fromLatin1(kPrefDefaultStartupScreen);

} // namespace

// Each test makes its own engine with makeTestEngine and puts entries straight into the `values`
// of the in-memory stores. Tests of asynchronous calls run them to the end with QCoro::waitFor,
// then compare engine fields, store contents, the count of `changed` signals and captured log
// lines. Setting `failing` on a store makes its calls fail, which shows what survives an error. A
// slot ending in _data supplies the rows for the slot of the same name, which Qt Test runs once
// per row.
class TestEngineStartup : public QObject {
    Q_OBJECT

private slots:
    void freshEngineState();
    void startUp_data();
    void startUp();
    void startUpEndsLoadingWhenStoresFail_data();
    void startUpEndsLoadingWhenStoresFail();
    void tokenInPlainStoreMovesToProtectedStorage();
    void protectedStorageAskedOnlyWhenASessionMayBeSaved_data();
    void protectedStorageAskedOnlyWhenASessionMayBeSaved();
    void logoutClearsSessionAfterNotifying();
    void logoutFailureIsLogged();
    void setAutoLogin_data();
    void setAutoLogin();
    void settingsChangeMemoryEvenWhenStoreFails();
    void setBackendUrlTrimsAndSwitchLanguageNotifies();
    void disposeReleasesListenersAndStopsTimer();
};

// These are the values before initEngine has run. The start-up rows rely on them: where nothing is
// restored, they expect the same token, airport, startup screen and auto sign-in flag again.
void TestEngineStartup::freshEngineState() {
    auto test = makeTestEngine();
    QelEngine& engine = *test.engine;
    // Loading is already true at construction, and initEngine has to end it on every path,
    // failures included.
    QVERIFY(engine.isLoading);
    QVERIFY(!engine.isDemoMode);
    QVERIFY(engine.autoLoginEnabled);
    QVERIFY(!engine.currentUser);
    QCOMPARE(engine.token, QString::fromUtf8(build::kDemoToken));
    // The length is fixed separately because the comparison above uses the build constant on both
    // sides of the question and would accept a changed one.
    QCOMPARE(engine.token.size(), 30);
    QCOMPARE(engine.languageCode, QStringLiteral("en"));
    QCOMPARE(engine.defaultStartupScreen, QStringLiteral("AOCC"));
    QCOMPARE(engine.airport.dataId, QStringLiteral("APT-DXB-9021"));
    QCOMPARE(engine.airport.runwaysCount, 2);
    QCOMPARE(engine.airport.terminalsCount, 3);
    QCOMPARE(engine.metar, QStringLiteral("OMDB 180800Z 13009KT CAVOK 34/18 Q1012 NOSIG"));
    // This agrees with the METAR above, whose wind group 13009KT reads 130 degrees at 9 knots.
    QCOMPARE(engine.windSpeedKts, 9.0);
    QCOMPARE(engine.defconLevel, QStringLiteral("ALPHA (NORMAL)"));

    // The production default points at the built-in host over HTTPS, or nowhere when the
    // build names no host.
    EngineServices services;
    // Only the two stores are supplied. The backend address is left unset, so the engine has to
    // derive its own default.
    services.preferences = test.preferences;
    services.secrets = test.secrets;
    QelEngine production(services);
    const QString host = QString::fromUtf8(build::kBackendHost);
    QCOMPARE(production.backendUrl,
             host.isEmpty() ? QString() : QStringLiteral("https://") + host + QStringLiteral("/backend/api"));
}

// Each row puts entries into the stores, runs initEngine and checks what was restored.
void TestEngineStartup::startUp_data() {
    // The values in each row must follow the order of these columns, and startUp fetches them by
    // these names and types. A new column therefore needs a value in every row and a QFETCH.
    QTest::addColumn<QVariantMap>("preferences"); // plain store entries
    QTest::addColumn<QVariantMap>("secrets");     // protected store entries
    QTest::addColumn<bool>("userRestored");
    QTest::addColumn<QString>("expectedToken"); // empty: the demo token stays
    QTest::addColumn<QString>("expectedIata");
    QTest::addColumn<QString>("expectedLog"); // prefix of an expected log line, or empty
    QTest::addColumn<bool>("autoLogin");
    QTest::addColumn<QString>("startupScreen");

    // Plain string literals are accepted for QString columns, because Qt Test turns them into
    // QString when they are streamed into a row.
    QTest::newRow("first start") << QVariantMap{} << QVariantMap{} << false << QString() << "DXB" << QString()
                                 << true << "AOCC";
    QTest::newRow("empty token") << QVariantMap{{kUser, kUserJson}, {kAirport, kAirportJson}}
                                 << QVariantMap{{kToken, QString()}} << false << QString() << "DXB"
                                 << QString() << true << "AOCC";
    // The airport is optional: the user is signed in with the saved token and the default airport
    // stays.
    QTest::newRow("token and user, no airport")
        << QVariantMap{{kUser, kUserJson}} << QVariantMap{{kToken, QStringLiteral("tok-1")}} << true
        << "tok-1"
        << "DXB" << QString() << true << "AOCC";
    // The only row in which everything saved is taken over, so token, user, airport and startup
    // screen all differ from the defaults.
    QTest::newRow("full session") << QVariantMap{{kUser, kUserJson},
                                                 {kAirport, kAirportJson},
                                                 {kStartup, "RMS"}}
                                  << QVariantMap{{kToken, QStringLiteral("tok-2")}} << true << "tok-2"
                                  << "JFK" << QString() << true << "RMS";
    // Without a saved user the token is not taken either, and the saved airport is ignored. This
    // differs from the rows with an unreadable user below, where the token has already replaced
    // the demo token.
    QTest::newRow("token without user")
        << QVariantMap{{kAirport, kAirportJson}} << QVariantMap{{kToken, QStringLiteral("tok-3")}} << false
        << QString() << "DXB" << QString() << true << "AOCC";
    // The flag outranks a complete saved session: user, token and airport all stay unused,
    // although start-up leaves them in the stores.
    QTest::newRow("auto sign-in off")
        << QVariantMap{{kAutoLogin, false}, {kUser, kUserJson}, {kAirport, kAirportJson}}
        << QVariantMap{{kToken, QStringLiteral("tok-4")}} << false << QString() << "DXB" << QString() << false
        << "AOCC";
    // The token is taken before the user is read, so it stays replaced.
    QTest::newRow("user not JSON") << QVariantMap{{kUser, QStringLiteral("{not json")}}
                                   << QVariantMap{{kToken, QStringLiteral("tok-5")}} << false << "tok-5"
                                   << "DXB"
                                   << "initEngine error: " << true << "AOCC";
    // This is valid JSON, but the username is a number. A wrong type must end in the same logged
    // error as broken syntax, not in a user with a blank name.
    QTest::newRow("user with a wrongly typed field")
        << QVariantMap{{kUser, QStringLiteral(R"({"username":5})")}}
        << QVariantMap{{kToken, QStringLiteral("tok-6")}} << false << "tok-6"
        << "DXB"
        << "initEngine error: " << true << "AOCC";
    // Parsing succeeds here too, yet the top level is not an object, so no user can be read from
    // it.
    QTest::newRow("user JSON that is an array")
        << QVariantMap{{kUser, QStringLiteral("[1,2]")}} << QVariantMap{{kToken, QStringLiteral("tok-7")}}
        << false << "tok-7"
        << "DXB"
        << "initEngine error: " << true << "AOCC";
    // A broken airport leaves the user signed in on the default airport, without a load.
    QTest::newRow("airport not JSON") << QVariantMap{{kUser, kUserJson}, {kAirport, QStringLiteral("<xml/>")}}
                                      << QVariantMap{{kToken, QStringLiteral("tok-8")}} << true << "tok-8"
                                      << "DXB"
                                      << "initEngine error: " << true << "AOCC";
    // Text is not converted to a flag. The read fails, one error is logged and auto sign-in keeps
    // its default of true.
    QTest::newRow("flag stored as text")
        << QVariantMap{{kAutoLogin, QStringLiteral("yes")}} << QVariantMap{} << false << QString() << "DXB"
        << "initEngine error: " << true << "AOCC";
}

void TestEngineStartup::startUp() {
    QFETCH(QVariantMap, preferences);
    QFETCH(QVariantMap, secrets);
    QFETCH(bool, userRestored);
    QFETCH(QString, expectedToken);
    QFETCH(QString, expectedIata);
    QFETCH(QString, expectedLog);
    QFETCH(bool, autoLogin);
    QFETCH(QString, startupScreen);

    auto test = makeTestEngine();
    for (auto it = preferences.cbegin(); it != preferences.cend(); ++it) {
        test.preferences->values.insert(it.key(), it.value());
    }
    for (auto it = secrets.cbegin(); it != secrets.cend(); ++it) {
        // The protected store holds strings only, while the plain store keeps the variants as they
        // are. The row with a text flag depends on that type being preserved.
        test.secrets->values.insert(it.key(), it.value().toString());
    }
    // Copied after seeding and before start-up, so the comparison at the end reveals any entry
    // added, changed or removed.
    const auto storedBefore = test.preferences->values;
    QelEngine& engine = *test.engine;
    QSignalSpy notifications(&engine, &QelEngine::changed);
    // Starts as true so that the test fails both when no listener is called and when the last call
    // comes before loading has ended.
    bool loadingAtLastNotification = true;
    engine.addListener(this, [&] { loadingAtLastNotification = engine.isLoading; });
    // Capturing has to begin before initEngine, or its error line would be missed.
    LogCapture log;

    QCoro::waitFor(engine.initEngine());

    QVERIFY(!engine.isLoading);
    QVERIFY(!loadingAtLastNotification);
    // Only a lower bound, as the number may differ between rows. What matters is the state seen at
    // the last notification.
    QVERIFY(notifications.count() >= 1);
    QCOMPARE(bool(engine.currentUser), userRestored);
    if (userRestored) {
        QCOMPARE(engine.currentUser->username, QStringLiteral("ops"));
        QCOMPARE(engine.currentUser->role, QStringLiteral("OPERATOR"));
    }
    QCOMPARE(engine.token, expectedToken.isEmpty() ? QString::fromUtf8(build::kDemoToken) : expectedToken);
    QCOMPARE(engine.airport.iataCode, expectedIata);
    QCOMPARE(engine.autoLoginEnabled, autoLogin);
    QCOMPARE(engine.defaultStartupScreen, startupScreen);
    if (expectedLog.isEmpty()) {
        // Only initEngine's own prefix is ruled out; lines logged under another prefix do not fail
        // the row.
        QCOMPARE(log.linesStartingWith(QStringLiteral("initEngine error: ")), QStringList());
    } else {
        QCOMPARE(log.linesStartingWith(expectedLog).size(), 1);
    }
    // Start-up never rewrites the plain store, whatever it found there.
    QCOMPARE(test.preferences->values, storedBefore);
    QVERIFY(!test.preferences->values.contains(kToken));
    // A restored session starts from the airport's own lists (here the backend cannot be
    // reached, so they stay empty); without one, the demonstration's stay in place.
    QCOMPARE(engine.turnarounds.size(), userRestored ? 0 : 3);
    // Together with the line above: a restored user means no turnarounds and no flights, otherwise
    // three demonstration turnarounds and a flight list that is not empty.
    QCOMPARE(engine.flights.isEmpty(), userRestored);
}

void TestEngineStartup::startUpEndsLoadingWhenStoresFail_data() {
    QTest::addColumn<bool>("preferencesFail");
    QTest::addColumn<bool>("secretsFail");
    // One store fails per row, so each failure is shown to end loading by itself.
    QTest::newRow("preferences store unreadable") << true << false;
    QTest::newRow("secret service not running") << false << true;
}

// Both stores are filled with a usable session first. The user stays signed out only because of
// the failing store, and there is something to lose if the error path deleted entries.
void TestEngineStartup::startUpEndsLoadingWhenStoresFail() {
    QFETCH(bool, preferencesFail);
    QFETCH(bool, secretsFail);
    auto test = makeTestEngine();
    test.preferences->values.insert(kUser, kUserJson);
    test.preferences->values.insert(kToken, QStringLiteral("legacy-token"));
    test.secrets->values.insert(kToken, QStringLiteral("tok"));
    test.preferences->failing = preferencesFail;
    test.secrets->failing = secretsFail;
    QSignalSpy notifications(test.engine.get(), &QelEngine::changed);
    LogCapture log;

    QCoro::waitFor(test.engine->initEngine());

    QVERIFY(!test.engine->isLoading);
    // Exactly one here, since no session is restored: the notification that announces the end of
    // loading.
    QCOMPARE(notifications.count(), 1);
    QVERIFY(!test.engine->currentUser);
    const QStringList errors = log.linesStartingWith(QStringLiteral("initEngine error: "));
    QCOMPARE(errors.size(), 1);
    // The prefix has 18 characters, so the line needs at least 19: an error without any message
    // text fails.
    QVERIFY(errors.first().size() > QStringLiteral("initEngine error: ").size());
    // Nothing saved was lost on the way.
    QCOMPARE(test.secrets->values.value(kToken), QStringLiteral("tok"));
    // The old token may leave the plain store only once it has been moved. Deleting it after a
    // failed move would lose the saved sign-in.
    QCOMPARE(test.preferences->values.value(kToken).toString(), QStringLiteral("legacy-token"));
    QCOMPARE(test.preferences->values.value(kUser).toString(), kUserJson);
}

// The protected store starts without a token. In a single start-up the engine must sign in with
// the one from the plain store, write it to the protected store and delete the plain copy.
void TestEngineStartup::tokenInPlainStoreMovesToProtectedStorage() {
    auto test = makeTestEngine();
    test.preferences->values.insert(kToken, QStringLiteral("legacy-token"));
    test.preferences->values.insert(kUser, kUserJson);
    LogCapture log;

    QCoro::waitFor(test.engine->initEngine());

    QVERIFY(test.engine->currentUser);
    QCOMPARE(test.engine->token, QStringLiteral("legacy-token"));
    QCOMPARE(test.secrets->values.value(kToken), QStringLiteral("legacy-token"));
    QVERIFY(!test.preferences->values.contains(kToken));
    // The move must not leak the token into the log, so every captured line is searched, whatever
    // its prefix.
    for (const QString& line : std::as_const(log.lines)) {
        QVERIFY2(!line.contains(QStringLiteral("legacy-token")), qPrintable(line));
    }
}

// A locked keychain asks the user for its password at every read: start-up reads it only
// when the plain store holds a saved user or a token to move over. The store here fails
// every call, as a locked keychain whose prompt is refused does.
void TestEngineStartup::protectedStorageAskedOnlyWhenASessionMayBeSaved_data() {
    QTest::addColumn<QVariantMap>("preferences");
    QTest::addColumn<int>("reads");

    QTest::newRow("first start") << QVariantMap{} << 0;
    QTest::newRow("airport and startup screen only")
        << QVariantMap{{kAirport, kAirportJson}, {kStartup, QStringLiteral("RMS")}} << 0;
    // A saved user alone would call for a read, but with auto sign-in off the session is not
    // wanted and no prompt may appear.
    QTest::newRow("auto sign-in off, user saved")
        << QVariantMap{{kAutoLogin, false}, {kUser, kUserJson}, {kAirport, kAirportJson}} << 0;
    QTest::newRow("user saved") << QVariantMap{{kUser, kUserJson}} << 1;
    // A token waiting to be moved is reason enough for a read, even with no saved user.
    QTest::newRow("token left in the plain store") << QVariantMap{{kToken, QStringLiteral("legacy")}} << 1;
}

void TestEngineStartup::protectedStorageAskedOnlyWhenASessionMayBeSaved() {
    QFETCH(QVariantMap, preferences);
    QFETCH(int, reads);
    auto test = makeTestEngine();
    for (auto it = preferences.cbegin(); it != preferences.cend(); ++it)
        test.preferences->values.insert(it.key(), it.value());
    test.secrets->failing = true;
    LogCapture log;

    QCoro::waitFor(test.engine->initEngine());

    QVERIFY(!test.engine->isLoading);
    QVERIFY(!test.engine->currentUser);
    // The counter includes calls that fail, which is why a refused read still shows up as 1.
    QCOMPARE(test.secrets->reads, reads);
    // Only a read that was needed can fail; one not made reports nothing.
    QCOMPARE(log.linesStartingWith(QStringLiteral("initEngine error: ")).size(), reads);
}

void TestEngineStartup::logoutClearsSessionAfterNotifying() {
    auto test = makeTestEngine();
    // The token is placed in both stores, so that sign-out has to remove the old plain copy as
    // well as the protected one.
    test.preferences->values = {{kUser, kUserJson},
                                {kAirport, kAirportJson},
                                {kToken, QStringLiteral("old")},
                                {kAutoLogin, true},
                                {kStartup, QStringLiteral("RMS")}};
    test.secrets->values.insert(kToken, QStringLiteral("tok"));
    QelEngine& engine = *test.engine;
    // The session is set directly in memory, without initEngine, so the notification count below
    // belongs to logout alone.
    engine.currentUser = UserProfile{1, "a", "a@b", "A", "SUPERADMIN"};
    engine.isDemoMode = true;
    engine.flights.removeFirst(); // a change made during the session stays
    bool storeUntouchedWhenNotified = false;
    // Looks into the store at the moment of the notification: the saved user must still be there,
    // which proves that listeners are told before the stores are emptied.
    engine.addListener(this, [&] { storeUntouchedWhenNotified = test.preferences->values.contains(kUser); });
    QSignalSpy notifications(&engine, &QelEngine::changed);

    QCoro::waitFor(engine.logout());

    QCOMPARE(notifications.count(), 1);
    QVERIFY(storeUntouchedWhenNotified);
    QVERIFY(!engine.currentUser);
    QVERIFY(!engine.isDemoMode);
    // The list held seven flights and one was removed above. A sign-out that reloaded the
    // demonstration data would bring back the seventh.
    QCOMPARE(engine.flights.size(), 6);
    QVERIFY(!test.secrets->values.contains(kToken));
    QVERIFY(!test.preferences->values.contains(kToken));
    QVERIFY(!test.preferences->values.contains(kUser));
    QVERIFY(!test.preferences->values.contains(kAirport));
    // Auto sign-in and startup screen are settings, not part of the session, so they outlive a
    // sign-out.
    QCOMPARE(test.preferences->values.value(kAutoLogin), QVariant(true));
    QCOMPARE(test.preferences->values.value(kStartup).toString(), QStringLiteral("RMS"));
}

// A protected store that fails must not keep the user signed in: the user is cleared from memory
// and the error is reported in one log line.
void TestEngineStartup::logoutFailureIsLogged() {
    auto test = makeTestEngine();
    test.engine->currentUser = UserProfile{1, "a", "a@b", "A", "SUPERADMIN"};
    test.secrets->failing = true;
    LogCapture log;
    QCoro::waitFor(test.engine->logout());
    QVERIFY(!test.engine->currentUser);
    QCOMPARE(log.linesStartingWith(QStringLiteral("Logout error: ")).size(), 1);
}

void TestEngineStartup::setAutoLogin_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("tokenKept");
    QTest::addColumn<bool>("userKept");
    QTest::newRow("off removes token and user, keeps the airport") << false << false << false;
    QTest::newRow("on removes nothing") << true << true << true;
}

void TestEngineStartup::setAutoLogin() {
    QFETCH(bool, enabled);
    QFETCH(bool, tokenKept);
    QFETCH(bool, userKept);
    auto test = makeTestEngine();
    // The two token copies have different values and are checked separately below, because
    // switching auto sign-in off has to remove both.
    test.preferences->values = {
        {kUser, kUserJson}, {kAirport, kAirportJson}, {kToken, QStringLiteral("old")}};
    test.secrets->values.insert(kToken, QStringLiteral("tok"));
    QSignalSpy notifications(test.engine.get(), &QelEngine::changed);

    QCoro::waitFor(test.engine->setAutoLogin(enabled));

    // One notification in either row. The engine starts with the flag on, so the second row sets
    // the value it already has and still notifies.
    QCOMPARE(notifications.count(), 1);
    QCOMPARE(test.engine->autoLoginEnabled, enabled);
    // The flag must be stored as a boolean, since start-up reports an error for a flag saved as
    // text.
    QCOMPARE(test.preferences->values.value(kAutoLogin), QVariant(enabled));
    QCOMPARE(test.secrets->values.contains(kToken), tokenKept);
    QCOMPARE(test.preferences->values.contains(kToken), tokenKept);
    QCOMPARE(test.preferences->values.contains(kUser), userKept);
    // The airport stays in both rows, unlike after logout, which deletes it too.
    QVERIFY(test.preferences->values.contains(kAirport));
}

void TestEngineStartup::settingsChangeMemoryEvenWhenStoreFails() {
    auto test = makeTestEngine();
    test.preferences->failing = true;
    LogCapture log;
    QSignalSpy notifications(test.engine.get(), &QelEngine::changed);

    QCoro::waitFor(test.engine->setAutoLogin(false));
    QCoro::waitFor(test.engine->setDefaultStartupScreen(QStringLiteral("BILLING")));

    // One for each setter, although neither could save: a failing store does not hold back the
    // change or its notification.
    QCOMPARE(notifications.count(), 2);
    QVERIFY(!test.engine->autoLoginEnabled);
    QCOMPARE(test.engine->defaultStartupScreen, QStringLiteral("BILLING"));
    QCOMPARE(log.linesStartingWith(QStringLiteral("setAutoLogin error: ")).size(), 1);
    QCOMPARE(log.linesStartingWith(QStringLiteral("setDefaultStartupScreen error: ")).size(), 1);

    test.preferences->failing = false;
    // With the store working again the value is written. The name is free text and is not checked
    // against a list of known screens.
    QCoro::waitFor(test.engine->setDefaultStartupScreen(QStringLiteral("anything at all")));
    QCOMPARE(test.preferences->values.value(kStartup).toString(), QStringLiteral("anything at all"));
}

void TestEngineStartup::setBackendUrlTrimsAndSwitchLanguageNotifies() {
    auto test = makeTestEngine();
    QSignalSpy notifications(test.engine.get(), &QelEngine::changed);
    // Spaces, a tab and a line break surround the address, as may happen with pasted text; only
    // the address itself may remain.
    test.engine->setBackendUrl(QStringLiteral("  \thttps://ops.example.test/backend/api \n"));
    QCOMPARE(test.engine->backendUrl, QStringLiteral("https://ops.example.test/backend/api"));
    test.engine->switchLanguage(QStringLiteral("ar"));
    QCOMPARE(test.engine->languageCode, QStringLiteral("ar"));
    test.engine->enterDemoMode();
    QVERIFY(test.engine->isDemoMode);
    // One each for setBackendUrl, switchLanguage and enterDemoMode.
    QCOMPARE(notifications.count(), 3);
    QVERIFY(test.preferences->values.isEmpty()); // none of these is persisted
}

void TestEngineStartup::disposeReleasesListenersAndStopsTimer() {
    auto test = makeTestEngine();
    int calls = 0;
    // Records which listener ran and when. The expected {1, 2} shows that they are called in the
    // order they were added, once each for enterDemoMode.
    QList<int> order;
    test.engine->addListener(this, [&] {
        order.append(1);
        ++calls;
    });
    test.engine->addListener(this, [&] { order.append(2); });
    test.engine->enterDemoMode();
    QCOMPARE(order, (QList<int>{1, 2}));
    // Checked before dispose, as otherwise a timer that never ran would pass for one that was
    // stopped.
    QVERIFY(test.engine->isSimulationTimerRunning());

    test.engine->dispose();
    QVERIFY(!test.engine->isSimulationTimerRunning());
    // This call would normally notify. The count staying at 1, from enterDemoMode, shows that
    // dispose has released the listener.
    test.engine->switchLanguage(QStringLiteral("de"));
    QCOMPARE(calls, 1);
}

// Runs the tests under a QCoreApplication, which needs no display but provides the event loop that
// waitFor depends on. The moc file is included below because the Q_OBJECT class is defined in this
// source file.
QTEST_GUILESS_MAIN(TestEngineStartup)
#include "tst_engine_startup.moc"
