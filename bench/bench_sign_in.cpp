// Sign-in to shell against the reference server (a separate process on 127.0.0.1, HTTPS with
// its certificate trusted through QEL_EXTRA_CA_FILE, as scripts/run starts it), through the real
// application root shown off screen:
//   - a sign-in from the sign-in screen: loginOnBackend until the root shows the shell, and until
//     the data load that follows has been shown;
//   - an automatic sign-in at start (a saved session): the root created until it shows the
//     shell, which it does once the data load is in;
// each beside its floor, the same seven requests sent one after the other with a bare
// QNetworkAccessManager over one connection (bodies read, nothing parsed), and with the number
// of TLS handshakes and requests the application made. Medians of alternating runs.
//
// Run: QT_QPA_PLATFORM=offscreen bench_sign_in [flights]   (default: the demonstration data;
//      a number seeds that many synthetic flights besides)

#include "models/iso_date_time.h"
#include "heartbeat.h"
#include "root/corvane_qel_app.h"
#include "network/tls_trust.h"
#include "support/backend_process.h"
#include "support/memory_stores.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QCoroNetworkReply>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace qel;

namespace {

constexpr int kRounds = 5;
const QStringList kDataPaths = {"/aodb/flights.php", "/rms/resources.php", "/billing/invoices.php",
                                "/brs/bags.php",     "/fbo/movements.php", "/ramp/dispatch.php"};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

double msSince(const QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1e6;
}

// Waits (running the event loop) until the root has shown `kind`; false after a minute.
bool waitForHome(CorvaneQelApp& root, CorvaneQelApp::HomeKind kind) {
    QElapsedTimer clock;
    clock.start();
    while (root.homeKind() != kind && clock.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return root.homeKind() == kind;
}

// With QEL_BENCH_SCREENSHOTS naming a folder, the window as it stands, into <folder>/<name>.png
// (outside the heartbeat's measurement).
void saveScreenshot(QWidget& window, const char* name) {
    const QString folder = qEnvironmentVariable("QEL_BENCH_SCREENSHOTS");
    if (!folder.isEmpty())
        window.grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

struct Session {
    QString token;
    QString user;
    QString airport;
};

struct Run {
    double shellMs = 0;
    double loadedMs = 0;
    double signInGapMs = 0; // longest gap of a 1 ms heartbeat on the UI thread, until the shell
    double loadGapMs = 0;   // from then until the loaded data is shown
    qsizetype handshakes = 0;
    int requests = 0;
};

EngineServices services(const QString& baseUrl, std::shared_ptr<test::MemoryPreferencesStore> preferences,
                        std::shared_ptr<test::MemorySecretStore> secrets) {
    EngineServices s;
    s.preferences = std::move(preferences);
    s.secrets = std::move(secrets);
    s.backendUrl = baseUrl;
    return s;
}

// Signs in from the sign-in screen. Also returns the session it got, for the automatic run.
Run interactiveSignIn(const QString& baseUrl, const QString& password, Session* session = nullptr) {
    auto preferences = std::make_shared<test::MemoryPreferencesStore>();
    auto secrets = std::make_shared<test::MemorySecretStore>();
    CorvaneQelApp root(services(baseUrl, preferences, secrets));
    root.resize(1280, 720);
    root.show();
    Run run;
    if (!waitForHome(root, CorvaneQelApp::HomeKind::SignIn))
        return run;
    QSignalSpy handshakes(root.engine().network(), &QNetworkAccessManager::encrypted);
    int requests = 0;
    QObject::connect(root.engine().network(), &QNetworkAccessManager::finished, [&requests] { ++requests; });

    Heartbeat heartbeat;
    heartbeat.start();
    QElapsedTimer clock;
    clock.start();
    qint64 lastRebuild = -1;
    QObject::connect(&root, &CorvaneQelApp::rebuilt, &root, [&] { lastRebuild = clock.nsecsElapsed(); });
    QCoro::Task<LoginResult> login = root.engine().loginOnBackend(QStringLiteral("admin"), password, true);
    if (!waitForHome(root, CorvaneQelApp::HomeKind::Shell))
        return run;
    run.shellMs = msSince(clock);
    run.signInGapMs = heartbeat.lap();
    saveScreenshot(root, "shell-before-data");
    heartbeat.lap(); // the picture is not the load's
    const LoginResult result = QCoro::waitFor(std::move(login));
    // The shell shows the loaded lists at the rebuild the load's notification scheduled.
    const qint64 loaded = clock.nsecsElapsed();
    while (lastRebuild < loaded && clock.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    run.loadedMs = double(lastRebuild) / 1e6;
    run.loadGapMs = heartbeat.stop();
    saveScreenshot(root, "signed-in");
    run.handshakes = handshakes.size();
    run.requests = requests;
    if (session && result.success) {
        *session = Session{secrets->values.value(QString::fromLatin1(kPrefSavedToken)),
                           preferences->values.value(QString::fromLatin1(kPrefSavedUser)).toString(),
                           preferences->values.value(QString::fromLatin1(kPrefSavedAirport)).toString()};
    }
    return run;
}

// Starts with a saved session: the root restores it and shows the shell once the data is in.
Run automaticSignIn(const QString& baseUrl, const Session& session) {
    auto preferences = std::make_shared<test::MemoryPreferencesStore>();
    auto secrets = std::make_shared<test::MemorySecretStore>();
    preferences->values.insert(QString::fromLatin1(kPrefSavedUser), session.user);
    preferences->values.insert(QString::fromLatin1(kPrefSavedAirport), session.airport);
    secrets->values.insert(QString::fromLatin1(kPrefSavedToken), session.token);
    Run run;
    QElapsedTimer clock;
    clock.start();
    CorvaneQelApp root(services(baseUrl, preferences, secrets));
    QSignalSpy handshakes(root.engine().network(), &QNetworkAccessManager::encrypted);
    root.resize(1280, 720);
    root.show();
    if (!waitForHome(root, CorvaneQelApp::HomeKind::Shell))
        return run;
    run.shellMs = run.loadedMs = msSince(clock);
    run.handshakes = handshakes.size();
    return run;
}

// The floor: the seven requests, one after the other, with a bare network manager. With
// `signIn`, the session the sign-in answered, as the application would have saved it.
double bareRequests(const QString& baseUrl, const QSslConfiguration& tls, Session& session,
                    const QString& password, bool signIn = false) {
    QNetworkAccessManager network;
    QElapsedTimer clock;
    clock.start();
    QNetworkRequest login(QUrl(baseUrl + QStringLiteral("/auth/login.php")));
    login.setSslConfiguration(tls);
    login.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply* reply = network.post(login, QByteArrayLiteral(R"({"username":"admin","password":")") +
                                                   password.toUtf8() + "\"}");
    QCoro::waitFor(qCoro(reply).waitForFinished());
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object().value("data").toObject();
    reply->deleteLater();
    if (signIn) {
        session.token = answer.value("token").toString();
        session.user =
            QString::fromUtf8(QJsonDocument(UserProfile::fromJson(answer.value("user").toObject()).toJson())
                                  .toJson(QJsonDocument::Compact));
        session.airport = QString::fromUtf8(
            QJsonDocument(AirportProfile::fromJson(answer.value("airport").toObject()).toJson())
                .toJson(QJsonDocument::Compact));
    }
    const QByteArray dataId =
        QJsonDocument::fromJson(session.airport.toUtf8()).object().value("dataid").toString().toUtf8();
    for (const QString& path : kDataPaths) {
        QNetworkRequest request(QUrl(baseUrl + path));
        request.setSslConfiguration(tls);
        request.setRawHeader("X-Data-Id", dataId);
        request.setRawHeader("Authorization", "Bearer " + session.token.toUtf8());
        QNetworkReply* data = network.get(request);
        QCoro::waitFor(qCoro(data).waitForFinished());
        data->readAll();
        data->deleteLater();
    }
    return msSince(clock);
}

} // namespace

int main(int argc, char** argv) {
    // As the application's process starts (prepareProcess).
    qel::readSystemTimeZoneOnce();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    AppTheme::install(application);
    const qint64 flights = argc > 1 ? QByteArray(argv[1]).toLongLong() : 0;

    test::BackendProcess server(test::defaultBackendExecutable());
    test::BackendSeedOptions seed;
    seed.syntheticFlights = flights;
    if (!server.seed(seed) || !server.start()) {
        std::printf("reference server not available: %s\n",
                    qPrintable(server.commandOutput() + server.output()));
        return 1;
    }
    QTemporaryDir folder;
    const QString caFile = folder.filePath(QStringLiteral("ca.pem"));
    {
        QFile file(caFile);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        for (const QSslCertificate& certificate : server.caCertificates())
            file.write(certificate.toPem());
    }
    qputenv(backend::kExtraCaFileVariable, caFile.toLocal8Bit());
    const QString baseUrl = server.httpsBaseUrl().toString();

    // The session from a bare sign-in, so that the first automatic sign-in below finds nothing of
    // the application warmed up (the platform's root certificates are read once per process).
    Session session;
    bareRequests(baseUrl, server.sslConfiguration(), session, seed.adminPassword, true);
    if (session.token.isEmpty()) {
        std::printf("the sign-in failed\n");
        return 1;
    }
    const Run cold = automaticSignIn(baseUrl, session);
    std::vector<double> floors, shells, loads, automatics, signInGaps, loadGaps;
    Run last;
    Run lastAutomatic;
    for (int round = 0; round < kRounds; ++round) {
        floors.push_back(bareRequests(baseUrl, server.sslConfiguration(), session, seed.adminPassword));
        last = interactiveSignIn(baseUrl, seed.adminPassword);
        shells.push_back(last.shellMs);
        loads.push_back(last.loadedMs);
        signInGaps.push_back(last.signInGapMs);
        loadGaps.push_back(last.loadGapMs);
        lastAutomatic = automaticSignIn(baseUrl, session);
        automatics.push_back(lastAutomatic.shellMs);
    }
    const double floor = median(floors);
    std::printf(
        "Sign-in against the reference server over HTTPS (%s), medians of %d alternating runs:\n",
        flights > 0
            ? qPrintable(QStringLiteral("%1 synthetic flights besides the demonstration data").arg(flights))
            : "demonstration data",
        kRounds);
    std::printf("  floor: the seven requests with a bare QNetworkAccessManager    %8.1f ms\n", floor);
    std::printf("  sign-in to shell                                                %8.1f ms\n",
                median(shells));
    std::printf(
        "  sign-in to shell with the data loaded and shown                 %8.1f ms   %.2fx the floor\n",
        median(loads), median(loads) / floor);
    std::printf(
        "  automatic sign-in, start to shell (data loaded)                 %8.1f ms   %.2fx the floor\n",
        median(automatics), median(automatics) / floor);
    std::printf(
        "  longest gap of a 1 ms heartbeat on the UI thread, sign-in to shell  %6.1f ms   (largest of the "
        "runs %.1f ms)\n",
        median(signInGaps), *std::max_element(signInGaps.begin(), signInGaps.end()));
    std::printf(
        "  longest gap of a 1 ms heartbeat on the UI thread, the data load      %6.1f ms   (target <= 16 ms; "
        "largest of the runs %.1f ms)\n",
        median(loadGaps), *std::max_element(loadGaps.begin(), loadGaps.end()));
    std::printf("  the first automatic sign-in of the process (roots read meanwhile) %8.1f ms\n",
                cold.shellMs);
    std::printf("  TLS handshakes: sign-in %lld for %d requests; automatic sign-in %lld\n",
                static_cast<long long>(last.handshakes), last.requests,
                static_cast<long long>(lastAutomatic.handshakes));
    return 0;
}
