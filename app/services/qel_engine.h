#pragma once

// QelEngine: the one central state object of the application.
//
// It holds the tenant airport, the session, the user's settings, every operational list
// and the airfield weather figures; it performs every change to them; and after each
// change it notifies its listeners (the `changed` signal, emitted only by
// notifyListeners(), delivered synchronously in connection order). Views read the public
// fields directly and change them only through the operations below.
//
// The implementation is split by concern:
//   qel_engine.cpp             state, construction, start-up, settings, sign-out
//   qel_engine_backend.cpp     sign-in, registration, data load
//   qel_engine_seed.cpp        demonstration data
//   qel_engine_operations.cpp  flight/resource/turnaround/bag/FBO/ramp/incident/invoice ops
//   qel_engine_roles.cpp       role and user operations
//   qel_engine_simulation.cpp  the live simulation

#include "models/models.h"
#include "services/change_journal.h"
#include "services/preferences_store.h"
#include "services/request_limits.h"
#include "services/secret_store.h"
#include "services/transport.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QTimer;

namespace qel {

namespace backend {
struct ListOutcome;
}

// Outcome of loginOnBackend: on success the user and airport now in the engine, otherwise
// the message to show.
struct LoginResult {
    bool success = false;
    std::optional<UserProfile> user;
    std::optional<AirportProfile> airport;
    QString message;
    // Why the backend could not be used, when it could not (not for a refusal, which `message`
    // words); `cancelled` when the user ended the sign-in.
    std::optional<backend::BackendFailure> failure = std::nullopt;
    bool cancelled = false;
    // The backend accepted the sign-in, but the session to remember could not be saved (the
    // credential store is locked or not running): nothing of it was saved, and `message` says so.
    bool sessionNotSaved = false;
};

// The parts of the airport's data, each loaded by a request of its own.
enum class DataArea { Flights, Resources, Invoices, Bags, FboMovements, RampTasks };

// One part of the data load that failed, and why.
struct DataLoadFailure {
    DataArea area;
    backend::BackendFailure failure;
};

// Progress values for updateTurnaroundProgress; only the given ones are applied.
struct TurnaroundProgress {
    std::optional<qint64> deboarding;
    std::optional<qint64> cleaning;
    std::optional<qint64> catering;
    std::optional<qint64> fueling;
    std::optional<qint64> boarding;
};

// The engine's seams. Anything left empty gets the production default: QSettings for the
// preferences, the platform keychain for the secret, the system clock, the built-in URL, the
// build's request limits.
struct EngineServices {
    std::shared_ptr<PreferencesStore> preferences;
    std::shared_ptr<SecretStore> secrets;
    std::function<QDateTime()> clock;
    std::optional<QString> backendUrl;
    std::optional<backend::RequestLimits> requestLimits;
};

// Preferences keys.
inline constexpr auto kPrefAutoLogin = "qel_autologin_enabled";
inline constexpr auto kPrefDefaultStartupScreen = "qel_default_startup_screen";
inline constexpr auto kPrefSavedToken = "qel_saved_token";
inline constexpr auto kPrefSavedUser = "qel_saved_user";
inline constexpr auto kPrefSavedAirport = "qel_saved_airport";

class QelEngine : public QObject {
    Q_OBJECT

public:
    explicit QelEngine(EngineServices services = {}, QObject* parent = nullptr);
    ~QelEngine() override;

    QelEngine(const QelEngine&) = delete;
    QelEngine& operator=(const QelEngine&) = delete;

    // ---- State --------------------------------------------------------------------------
    AirportProfile airport;
    QString token;
    QString languageCode;
    bool isSimulationActive = false;
    QString backendUrl;
    std::optional<UserProfile> currentUser;
    QList<UserProfile> airportUsers;
    bool isLoading = true;
    bool isDemoMode = false;
    // While a data load runs, and what of the last one failed. dataLoadChanged() tells of both.
    bool isFetchingData = false;
    QList<DataLoadFailure> dataLoadFailures;
    bool autoLoginEnabled = true;
    QString defaultStartupScreen;

    QList<FlightRecord> flights;
    QList<ResourceStand> stands;
    QList<ResourceGate> gates;
    QList<ResourceCounter> counters;
    QList<ResourceCarousel> carousels;
    QList<TurnaroundMilestone> turnarounds;
    QList<AoccIncident> incidents;  // newest first
    QList<BillingInvoice> invoices; // newest first
    QList<BrsBag> bags;
    QList<FboMovement> fboMovements;
    QList<RampServiceTask> rampTasks;

    QString metar;
    double windSpeedKts = 0;
    qint64 windDirectionDeg = 0;
    qint64 temperatureC = 0;
    qint64 qnhHpa = 0;
    double otpRate = 0;
    QString defconLevel;
    QString runwayConfig;

    // ---- Listeners ------------------------------------------------------------------------
    // Calls every listener once, synchronously, in registration order (after dispose():
    // nobody, since dispose releases them all).
    void notifyListeners();
    // What the operations changed in each list (see change_journal.h), for views that refresh
    // only what changed. Written by the engine's operations only.
    const EngineJournal& changes() const { return _journal; }
    // A listener is a `changed` connection; `context` ends it automatically when destroyed.
    QMetaObject::Connection addListener(const QObject* context, std::function<void()> listener);
    void removeListener(const QMetaObject::Connection& connection);

    // ---- Start-up, session and settings -----------------------------------------------
    QCoro::Task<> initEngine();
    void enterDemoMode();
    QCoro::Task<> logout();
    QCoro::Task<> setAutoLogin(bool enabled);
    QCoro::Task<> setDefaultStartupScreen(QString name);
    void setBackendUrl(const QString& url);
    void switchLanguage(const QString& code);
    QCoro::Task<> fetchFromBackend();
    // Stops the simulation timer and releases every listener. Idempotent.
    void dispose();

    // ---- Backend gateway -------------------------------------------------------------
    QCoro::Task<LoginResult> loginOnBackend(QString username, QString password, bool remember);
    QCoro::Task<bool> registerAirportOnBackend(QString iataCode, QString icaoCode, QString name, QString city,
                                               QString country, QString username, QString email,
                                               QString password);
    QCoro::Task<> fetchAllDataFromBackend();
    // Ends a sign-in that waits for the backend: loginOnBackend returns at once, cancelled, and
    // nobody is signed in. Does nothing when no sign-in runs.
    void cancelSignIn();

    // ---- Flight, resource and turnaround operations ----------------------------------
    void updateFlightStatus(qint64 id, const QString& status);
    void addFlight(const FlightRecord& record);
    void allocateResource(const QString& status, qint64 id, const QString& kind,
                          const OptionalText& flightNumber = std::nullopt);
    void toggleTurnaroundEquipment(qint64 id, const QString& equipment);
    void updateTurnaroundProgress(qint64 id, const TurnaroundProgress& progress);

    // ---- Baggage, FBO, ramp, incident and billing operations -------------------------
    void reconcileBag(const QString& bagTag, const QString& uldContainer);
    void updateFboStatus(qint64 id, const QString& status, const OptionalText& fuelStatus = std::nullopt);
    void updateRampTaskStatus(qint64 id, const QString& status);
    // Appends a VIP movement or a ramp task made by a screen and notifies. The record's id
    // is replaced by one above the largest id in the list (1 for an empty list), so a later
    // status change can never reach an older record that happens to share the id; the
    // assigned id is returned.
    qint64 addFboMovement(FboMovement movement);
    qint64 addRampTask(RampServiceTask task);
    // Sets the status of the first invoice with that number to "DISPATCHED" and notifies;
    // an unknown number changes nothing and notifies nobody.
    void markInvoiceDispatched(const QString& invoiceNumber);
    void logIncident(const QString& title, const QString& severity, const QString& location,
                     const QString& description);
    void generateInvoice(const QString& aircraftType, const QString& airlineCode, const QString& airlineName,
                         double mtowTonnes, double parkingHours);

    // ---- Live simulation ---------------------------------------------------------------
    void toggleSimulation(bool on);
    void _startLiveSimulationLoop();
    // One tick of the simulation; the timer calls it every 4 s. Public so that tests drive
    // the simulation tick by tick with a controlled clock.
    void runSimulationStep();
    bool isSimulationTimerRunning() const;

    // ---- Roles and users -----------------------------------------------------------------
    QString userRole() const;
    void setUserRole(const QString& role);
    void addAirportUser(const QString& username, const QString& email, const QString& fullName,
                        const QString& role);
    void switchActiveUser(const UserProfile& user);

    // ---- Seams -------------------------------------------------------------------------------
    QDateTime now() const;
    PreferencesStore& preferences() const { return *_preferences; }
    SecretStore& secrets() const { return *_secrets; }
    // The transport of the requests, made on first use.
    backend::NetworkTransport& transport();
    // Its manager, for observers of the requests. Makes the transport.
    QNetworkAccessManager* network();
    const backend::RequestLimits& requestLimits() const { return _requestLimits; }

signals:
    // The listener signal. Connect with Qt::DirectConnection (addListener does).
    void changed();
    // A data load started or ended (isFetchingData, dataLoadFailures). Not a listener
    // notification: the lists have not changed yet when a load starts.
    void dataLoadChanged();

private:
    void _initializeSeedData();
    void _takeList(backend::ListOutcome& outcome);
    // Empties every operational list: a session of an airport starts from its own data, never
    // from the demonstration's or another airport's.
    void _dropOperationalLists();
    void _setFetching(int delta);
    QList<FlightRecord>& _listOf(const QList<FlightRecord>&) { return flights; }
    QList<ResourceStand>& _listOf(const QList<ResourceStand>&) { return stands; }
    QList<ResourceGate>& _listOf(const QList<ResourceGate>&) { return gates; }
    QList<ResourceCounter>& _listOf(const QList<ResourceCounter>&) { return counters; }
    QList<ResourceCarousel>& _listOf(const QList<ResourceCarousel>&) { return carousels; }
    QList<BillingInvoice>& _listOf(const QList<BillingInvoice>&) { return invoices; }
    QList<BrsBag>& _listOf(const QList<BrsBag>&) { return bags; }
    QList<FboMovement>& _listOf(const QList<FboMovement>&) { return fboMovements; }
    QList<RampServiceTask>& _listOf(const QList<RampServiceTask>&) { return rampTasks; }
    ListJournal& _journalOf(const QList<FlightRecord>&) { return _journal.flights; }
    ListJournal& _journalOf(const QList<ResourceStand>&) { return _journal.stands; }
    ListJournal& _journalOf(const QList<ResourceGate>&) { return _journal.gates; }
    ListJournal& _journalOf(const QList<ResourceCounter>&) { return _journal.counters; }
    ListJournal& _journalOf(const QList<ResourceCarousel>&) { return _journal.carousels; }
    ListJournal& _journalOf(const QList<BillingInvoice>&) { return _journal.invoices; }
    ListJournal& _journalOf(const QList<BrsBag>&) { return _journal.bags; }
    ListJournal& _journalOf(const QList<FboMovement>&) { return _journal.fboMovements; }
    ListJournal& _journalOf(const QList<RampServiceTask>&) { return _journal.rampTasks; }
    QCoro::Task<std::optional<QString>> _readSavedToken();
    QCoro::Task<> _removeSavedToken();
    QCoro::Task<> _saveSession();

    std::shared_ptr<PreferencesStore> _preferences;
    std::shared_ptr<SecretStore> _secrets;
    std::function<QDateTime()> _clock;
    std::unique_ptr<backend::NetworkTransport> _transport;
    backend::RequestLimits _requestLimits;
    QTimer* _simulationTimer = nullptr;
    bool _disposed = false;
    // Set while the engine is being destroyed: operations resumed by the end of their requests
    // stop there instead of starting new ones.
    bool _closing = false;
    // Loads running (a retry may start one while another waits for its answers).
    int _fetchesRunning = 0;
    // Sign-ins started, and the last one cancelled: a sign-in numbered up to it signs nobody in.
    quint64 _signInAttempts = 0;
    quint64 _cancelledSignIns = 0;
    quint64 _signInWaiting = 0; // the sign-in whose request is in flight, if any
    EngineJournal _journal;
};

} // namespace qel
