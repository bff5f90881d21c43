// The production stores: QSettings for the plain preferences and the platform keychain
// (the real Secret Service, started by scripts/with-secret-service) for the token.

#include "services/keychain_secret_store.h"
#include "services/settings_preferences_store.h"

#include <QCoroTask>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

using namespace qel;

// Tests the preferences store against real files and the token store against a real keychain. Qt
// Test runs initTestCase before the other tests; it records whether a Secret Service is available,
// and without one the two keychain tests are skipped. The preferences tests share one temporary
// folder, where each test uses its own file name. The keychain tests share a service name and a
// key, so each removes the entry at its end.
class TestStores : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void preferencesRoundTrip();
    void preferencesWrongTypes_data();
    void preferencesWrongTypes();
    void preferencesWriteFailureIsReported();
    void keychainRoundTrip();
    void keychainKeepsTokenOutOfPlainFiles();

private:
    bool _secretService = false;
    QTemporaryDir _dir;
};

void TestStores::initTestCase() {
    QVERIFY(_dir.isValid());
    // Only the presence of the variable counts, not its value.
    _secretService = qEnvironmentVariableIsSet("QEL_SECRET_SERVICE_AVAILABLE");
}

void TestStores::preferencesRoundTrip() {
    const QString path = _dir.filePath(QStringLiteral("roundtrip.ini"));
    {
        // The inner block ends this store before the second one opens the file, so the values must
        // have been saved and not merely held by the first object.
        SettingsPreferencesStore store(path);
        // A flag that was never written comes back empty, not false. The reopened store later
        // returns a stored false, and callers need to tell the two apart.
        QCOMPARE(store.getBool(QStringLiteral("qel_autologin_enabled")), std::nullopt);
        store.setBool(QStringLiteral("qel_autologin_enabled"), false);
        // The quotes, the commas and the non-ASCII letters test the escaping of the INI format,
        // where a bare comma separates the items of a list.
        store.setString(QStringLiteral("qel_saved_user"),
                        QStringLiteral(R"({"id":1,"full_name":"Ünïcode ☃"})"));
        store.setString(QStringLiteral("qel_default_startup_screen"), QStringLiteral("RMS"));
        store.remove(QStringLiteral("qel_default_startup_screen"));
    }
    SettingsPreferencesStore reopened(path);
    QCOMPARE(reopened.getBool(QStringLiteral("qel_autologin_enabled")), std::optional<bool>(false));
    QCOMPARE(reopened.getString(QStringLiteral("qel_saved_user")),
             std::optional<QString>(QStringLiteral(R"({"id":1,"full_name":"Ünïcode ☃"})")));
    QVERIFY(!reopened.contains(QStringLiteral("qel_default_startup_screen")));
}

void TestStores::preferencesWrongTypes_data() {
    QTest::addColumn<QByteArray>("fileContent");
    // A plain QVariant conversion would turn this word into true and the list below into false.
    // The store has to throw instead of passing on either guess.
    QTest::newRow("flag holding a word") << QByteArray("[General]\nqel_autologin_enabled=maybe\n");
    QTest::newRow("flag holding a list") << QByteArray("[General]\nqel_autologin_enabled=a, b\n");
}

void TestStores::preferencesWrongTypes() {
    QFETCH(QByteArray, fileContent);
    const QString path = _dir.filePath(QStringLiteral("wrong.ini"));
    QFile file(path);
    // Truncating removes the content of the previous row, and the close below writes the new text
    // out before the store reads it.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(fileContent);
    file.close();
    SettingsPreferencesStore store(path);
    QVERIFY_THROWS_EXCEPTION(StoreError, store.getBool(QStringLiteral("qel_autologin_enabled")));
}

void TestStores::preferencesWriteFailureIsReported() {
    // A file below a regular file can never be created, whoever runs the test.
    const QString blocker = _dir.filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // Creating the store on this path has to succeed. The error is expected from the write, and an
    // exception thrown here would fall outside the check below and fail the test.
    SettingsPreferencesStore store(blocker + QStringLiteral("/prefs.ini"));
    QVERIFY_THROWS_EXCEPTION(StoreError, store.setBool(QStringLiteral("qel_autologin_enabled"), true));
}

void TestStores::keychainRoundTrip() {
    if (!_secretService) {
        QSKIP("needs a Secret Service; run through scripts/with-secret-service");
    }
    KeychainSecretStore store(QStringLiteral("Corvane QEL tests"));
    const QString key = QStringLiteral("qel_saved_token");
    // The keychain outlives the process, so an entry left by an earlier run is removed first.
    // waitFor runs an event loop until the coroutine ends, so each step is complete before the
    // next begins.
    QCoro::waitFor(store.remove(key));
    QCOMPARE(QCoro::waitFor(store.read(key)), std::nullopt);
    QCoro::waitFor(store.write(key, QStringLiteral("secret-token-1")));
    QCOMPARE(QCoro::waitFor(store.read(key)), std::optional<QString>(QStringLiteral("secret-token-1")));
    // A second write under the same key has to replace the first value.
    QCoro::waitFor(store.write(key, QStringLiteral("secret-token-2")));
    QCOMPARE(QCoro::waitFor(store.read(key)), std::optional<QString>(QStringLiteral("secret-token-2")));
    QCoro::waitFor(store.remove(key));
    QCOMPARE(QCoro::waitFor(store.read(key)), std::nullopt);
    QCoro::waitFor(store.remove(key)); // removing again is not an error
}

void TestStores::keychainKeepsTokenOutOfPlainFiles() {
    if (!_secretService) {
        QSKIP("needs a Secret Service; run through scripts/with-secret-service");
    }
    KeychainSecretStore store(QStringLiteral("Corvane QEL tests"));
    // The time in milliseconds gives each run a token of its own, so text left by an earlier run
    // cannot match.
    const QString token =
        QStringLiteral("token-that-must-not-leak-%1").arg(QDateTime::currentMSecsSinceEpoch());
    QCoro::waitFor(store.write(QStringLiteral("qel_saved_token"), token));
    // The keyring file is encrypted: the token is nowhere in clear under the data folder.
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    QVERIFY(!dataHome.isEmpty());
    QDirIterator files(dataHome, QDir::Files, QDirIterator::Subdirectories);
    // Counts the files read, because an empty folder would otherwise pass the search without
    // proving anything.
    int looked = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(!file.readAll().contains(token.toUtf8()), qPrintable(file.fileName()));
        ++looked;
    }
    QVERIFY(looked > 0);
    QCoro::waitFor(store.remove(QStringLiteral("qel_saved_token")));
}

QTEST_GUILESS_MAIN(TestStores)
#include "tst_stores.moc"
