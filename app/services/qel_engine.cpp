#include "services/qel_engine.h"

#include "build_config.h"
#include "network/network_transport.h"
#include "network/tls_trust.h"
#include "services/backend_url.h"
#include "services/debug_log.h"
#include "services/keychain_secret_store.h"
#include "services/settings_preferences_store.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QPointer>
#include <QTimer>

namespace qel {

namespace {

// Decodes a saved JSON text into an object; anything else is a failure of the saved entry.
QJsonObject decodeSavedObject(const QString& key, const QString& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        throw JsonTypeError(key + QStringLiteral(": not valid JSON (") + error.errorString() +
                            QLatin1Char(')'));
    }
    if (!document.isObject()) {
        throw JsonTypeError(key + QStringLiteral(": not a JSON object"));
    }
    return document.object();
}

} // namespace

QelEngine::QelEngine(EngineServices services, QObject* parent)
    : QObject(parent), _preferences(std::move(services.preferences)), _secrets(std::move(services.secrets)),
      _clock(std::move(services.clock)),
      _requestLimits(services.requestLimits.value_or(backend::RequestLimits{
          std::chrono::seconds(build::kRequestIdleTimeoutSeconds),
          std::chrono::seconds(build::kRequestTotalTimeoutSeconds), build::kAnswerMaxBytes,
          qsizetype(build::kAnswerMaxRecords), build::kAnswerMaxMemory})) {
    if (!_preferences) {
        _preferences = std::make_shared<SettingsPreferencesStore>();
    }
    if (!_secrets) {
        _secrets = std::make_shared<KeychainSecretStore>();
    }
    if (!_clock) {
        _clock = [] { return QDateTime::currentDateTime(); };
    }
    // With an extra CA file, the first request needs the platform's root certificates, which
    // take a good part of a second to read: the transport starts reading them now.
    if (backend::extraCaFileNamed())
        transport();

    // Scalar fields first, then the default airport, then the lists (declared empty),
    // then the demonstration data and the idle simulation timer.
    token = QString::fromUtf8(build::kDemoToken);
    languageCode = QStringLiteral("en");
    isSimulationActive = false;
    backendUrl = services.backendUrl.value_or(builtInBackendUrl());
    isLoading = true;
    isDemoMode = false;
    autoLoginEnabled = true;
    defaultStartupScreen = QStringLiteral("AOCC");
    metar = QStringLiteral("OMDB 180800Z 13009KT CAVOK 34/18 Q1012 NOSIG");
    windSpeedKts = 9.0;
    windDirectionDeg = 130;
    temperatureC = 34;
    qnhHpa = 1012;
    otpRate = 98.4;
    defconLevel = QStringLiteral("ALPHA (NORMAL)");
    runwayConfig = QStringLiteral("30R (Dep) / 30L (Arr)");

    airport = AirportProfile{QStringLiteral("APT-DXB-9021"),
                             QStringLiteral("DXB"),
                             QStringLiteral("OMDB"),
                             QStringLiteral("Dubai International Airport"),
                             QStringLiteral("Dubai"),
                             QStringLiteral("United Arab Emirates"),
                             2,
                             3};

    _initializeSeedData();
    _startLiveSimulationLoop();
}

QelEngine::~QelEngine() {
    dispose();
    // Requests still in flight are ended here, while the engine is whole: each one's coroutine
    // resumes with a connection failure and finishes (the operations see _closing and start
    // nothing new). Left to the manager's destruction, the replies would go without finishing
    // and their coroutines would stay suspended for ever.
    _closing = true;
    if (_transport)
        _transport->abortAll();
}

backend::NetworkTransport& QelEngine::transport() {
    if (!_transport)
        _transport = std::make_unique<backend::NetworkTransport>();
    return *_transport;
}

QNetworkAccessManager* QelEngine::network() {
    return transport().manager();
}

QDateTime QelEngine::now() const {
    return _clock();
}

// ---- Listeners ---------------------------------------------------------------------------

void QelEngine::notifyListeners() {
    if (_disposed) {
        return;
    }
    emit changed();
}

QMetaObject::Connection QelEngine::addListener(const QObject* context, std::function<void()> listener) {
    return connect(this, &QelEngine::changed, context, std::move(listener), Qt::DirectConnection);
}

void QelEngine::removeListener(const QMetaObject::Connection& connection) {
    disconnect(connection);
}

void QelEngine::dispose() {
    if (_simulationTimer) {
        _simulationTimer->stop();
    }
    disconnect(this, &QelEngine::changed, nullptr, nullptr);
    _disposed = true;
}

// ---- Start-up ------------------------------------------------------------------------------

// The engine may be destroyed while an operation waits for the credential store or the network;
// every operation checks, after each wait, that it is still there before it touches its state.

QCoro::Task<> QelEngine::initEngine() {
    const QPointer<QelEngine> self(this);
    try {
        PreferencesStore& store = *_preferences;
        autoLoginEnabled = store.getBool(QString::fromLatin1(kPrefAutoLogin)).value_or(true);
        defaultStartupScreen =
            store.getString(QString::fromLatin1(kPrefDefaultStartupScreen)).value_or(QStringLiteral("AOCC"));

        if (autoLoginEnabled) {
            const std::optional<QString> savedUser = store.getString(QString::fromLatin1(kPrefSavedUser));
            const std::optional<QString> savedAirport =
                store.getString(QString::fromLatin1(kPrefSavedAirport));
            // The protected storage is asked only when the plain store says a session may
            // have been saved: a saved user (no session is restored without one), or a token
            // an older installation left in the plain store (which moves over). A locked
            // keychain then asks for its password only on a machine where someone chose to
            // stay signed in.
            std::optional<QString> savedToken;
            if (savedUser || store.contains(QString::fromLatin1(kPrefSavedToken)))
                savedToken = co_await _readSavedToken();
            if (!self)
                co_return;
            if (savedToken && !savedToken->isEmpty() && savedUser) {
                token = *savedToken;
                currentUser =
                    UserProfile::fromJson(decodeSavedObject(QString::fromLatin1(kPrefSavedUser), *savedUser));
                // Whatever follows, this user's airport is not the demonstration's.
                _dropOperationalLists();
                if (savedAirport) {
                    airport = AirportProfile::fromJson(
                        decodeSavedObject(QString::fromLatin1(kPrefSavedAirport), *savedAirport));
                }
                co_await fetchAllDataFromBackend();
                if (!self)
                    co_return;
            }
        }
    } catch (const std::exception& failure) {
        if (!self)
            co_return;
        debugLog(QStringLiteral("initEngine error: ") + failureText(failure));
    }
    isLoading = false;
    notifyListeners();
}

// The token lives in the protected credential storage. An installation that kept it in
// the plain store is moved over once: written to the protected storage first, and only
// then removed from the plain store, so a failure on the way never loses it.
QCoro::Task<std::optional<QString>> QelEngine::_readSavedToken() {
    const QString key = QString::fromLatin1(kPrefSavedToken);
    const QPointer<QelEngine> self(this);
    std::optional<QString> secret = co_await _secrets->read(key);
    if (secret || !self) {
        co_return secret;
    }
    const std::optional<QString> legacy = _preferences->getString(key);
    if (!legacy) {
        co_return std::nullopt;
    }
    co_await _secrets->write(key, *legacy);
    if (self)
        _preferences->remove(key);
    co_return legacy;
}

QCoro::Task<> QelEngine::_removeSavedToken() {
    const QString key = QString::fromLatin1(kPrefSavedToken);
    const QPointer<QelEngine> self(this);
    co_await _secrets->remove(key);
    if (self && _preferences->contains(key)) {
        _preferences->remove(key);
    }
}

// Writes the remembered session, whole or not at all: the token first (to the protected storage,
// the part that fails: locked or not running), then the user (when there is one) and the airport,
// and last the flag that makes a start restore them. A failure after the token was written takes
// the token and the user back out, so no start restores a session that is only half saved.
QCoro::Task<> QelEngine::_saveSession() {
    const QString tokenKey = QString::fromLatin1(kPrefSavedToken);
    const QPointer<QelEngine> self(this);
    co_await _secrets->write(tokenKey, token);
    if (!self)
        throw StoreError(QStringLiteral("the engine closed while the session was being saved"));
    std::optional<StoreError> failed;
    try {
        if (currentUser)
            _preferences->setString(QString::fromLatin1(kPrefSavedUser), currentUser->toJsonText());
        _preferences->setString(QString::fromLatin1(kPrefSavedAirport), airport.toJsonText());
        _preferences->setBool(QString::fromLatin1(kPrefAutoLogin), true);
    } catch (const StoreError& failure) {
        failed = failure;
    }
    if (!failed)
        co_return;
    try {
        co_await _secrets->remove(tokenKey);
    } catch (const std::exception&) {
        // Then the user goes: a token without a saved user restores nothing.
    }
    if (!self)
        throw *failed;
    try {
        _preferences->remove(QString::fromLatin1(kPrefSavedUser));
    } catch (const std::exception&) {
        // A store that cannot write cannot have written the user either.
    }
    throw *failed;
}

// ---- Session and settings --------------------------------------------------------------

void QelEngine::enterDemoMode() {
    isDemoMode = true;
    notifyListeners();
}

QCoro::Task<> QelEngine::logout() {
    currentUser.reset();
    isDemoMode = false;
    notifyListeners();
    const QPointer<QelEngine> self(this);
    try {
        co_await _removeSavedToken();
        if (!self)
            co_return;
        _preferences->remove(QString::fromLatin1(kPrefSavedUser));
        _preferences->remove(QString::fromLatin1(kPrefSavedAirport));
    } catch (const std::exception& failure) {
        debugLog(QStringLiteral("Logout error: ") + failureText(failure));
    }
}

QCoro::Task<> QelEngine::setAutoLogin(bool enabled) {
    autoLoginEnabled = enabled;
    notifyListeners();
    try {
        _preferences->setBool(QString::fromLatin1(kPrefAutoLogin), enabled);
        if (!enabled) {
            const QPointer<QelEngine> self(this);
            co_await _removeSavedToken();
            if (!self)
                co_return;
            _preferences->remove(QString::fromLatin1(kPrefSavedUser));
        }
    } catch (const std::exception& failure) {
        debugLog(QStringLiteral("setAutoLogin error: ") + failureText(failure));
    }
}

QCoro::Task<> QelEngine::setDefaultStartupScreen(QString name) {
    defaultStartupScreen = name;
    notifyListeners();
    try {
        _preferences->setString(QString::fromLatin1(kPrefDefaultStartupScreen), name);
    } catch (const std::exception& failure) {
        debugLog(QStringLiteral("setDefaultStartupScreen error: ") + failureText(failure));
    }
    co_return;
}

void QelEngine::setBackendUrl(const QString& url) {
    backendUrl = url.trimmed();
    notifyListeners();
}

void QelEngine::switchLanguage(const QString& code) {
    languageCode = code;
    notifyListeners();
}

QCoro::Task<> QelEngine::fetchFromBackend() {
    co_await fetchAllDataFromBackend();
}

} // namespace qel
