#include "services/qel_engine.h"

#include "network/network_transport.h"
#include "services/backend_client.h"
#include "services/data_answer.h"
#include "services/debug_log.h"

#include <QPointer>
#include <QThreadPool>

// Sign-in, registration and the data load against the cloud backend. Every failure is
// caught here and written as one debug-log line; these operations never fail to their
// callers.

namespace qel {

namespace {

const QString kAuthenticationFailed = QStringLiteral("Authentication failed. Please verify credentials.");
const QString kGatewayUnreachable =
    QStringLiteral("Unable to connect to Corvane Cloud Gateway. Please check internet connection.");
const QString kSignInCancelled = QStringLiteral("Sign-in cancelled.");
const QString kSessionNotSaved =
    QStringLiteral("The session could not be saved: this computer's credential store is unavailable or "
                   "locked. Unlock it, or sign in without Auto-Login.");

LoginResult cancelledSignIn() {
    LoginResult result;
    result.message = kSignInCancelled;
    result.cancelled = true;
    return result;
}

UserProfile localAdministrator(const QString& username, const QString& email) {
    return UserProfile{1, username, email, username, QStringLiteral("SUPERADMIN")};
}

// Frees a replaced list on a worker thread: a list of 100,000 records holds a million strings,
// and releasing them would hold up the user interface for tens of milliseconds.
template <typename Record> void retire(QList<Record>&& list) {
    constexpr qsizetype kWorthAThread = 1000;
    if (list.size() < kWorthAThread) {
        list = QList<Record>();
        return;
    }
    QThreadPool::globalInstance()->start([dying = std::move(list)]() mutable { dying = QList<Record>(); });
}

struct DataRequest {
    DataArea area;
    const char* path;
    const char* failureContext;
    QList<backend::ListRequest> lists;
};

backend::ListRequest list(const char* key, backend::RecordKind kind) {
    return backend::ListRequest{QLatin1StringView(key), kind};
}

} // namespace

// ---- Sign-in --------------------------------------------------------------------------------

QCoro::Task<LoginResult> QelEngine::loginOnBackend(QString username, QString password, bool remember) {
    std::optional<QString> refusal;
    bool sessionNotSaved = false;
    QByteArray body = backend::jsonObjectText({{"username", username}, {"password", password}});
    const QPointer<QelEngine> self(this);
    const quint64 attempt = ++_signInAttempts;
    const auto cancelled = [this, attempt] { return attempt <= _cancelledSignIns; };
    try {
        _signInWaiting = attempt;
        const backend::Envelope answer = co_await backend::postJson(
            transport(), backendUrl + QStringLiteral("/auth/login.php"), std::move(body), _requestLimits);
        if (!self)
            co_return LoginResult{};
        if (_signInWaiting == attempt)
            _signInWaiting = 0;
        // An answer that comes after the user gave up signs nobody in.
        if (cancelled())
            co_return cancelledSignIn();
        if (answer.success && answer.hasData()) {
            const QJsonObject data = answer.dataObject();
            token = backend::optionalText(data, "token").value_or(QString());
            if (const std::optional<QJsonObject> user = backend::optionalObject(data, "user")) {
                currentUser = UserProfile::fromJson(*user);
            }
            if (const std::optional<QJsonObject> tenant = backend::optionalObject(data, "airport")) {
                airport = AirportProfile::fromJson(*tenant);
            }
            if (remember) {
                // A store that fails here is not the gateway: the user is told which it was.
                sessionNotSaved = true;
                co_await _saveSession();
                sessionNotSaved = false;
                autoLoginEnabled = true;
            }
        } else {
            refusal =
                answer.message.isUndefined() ? kAuthenticationFailed : backend::messageText(answer.message);
        }
    } catch (const std::exception& failure) {
        if (!self)
            co_return LoginResult{};
        if (_signInWaiting == attempt)
            _signInWaiting = 0;
        if (cancelled() && !sessionNotSaved)
            co_return cancelledSignIn();
        debugLog(QStringLiteral("Login exception: ") + failureText(failure));
        LoginResult failed{false, std::nullopt, std::nullopt,
                           sessionNotSaved ? kSessionNotSaved : kGatewayUnreachable};
        failed.sessionNotSaved = sessionNotSaved;
        if (!sessionNotSaved)
            failed.failure = backend::BackendFailure::from(failure);
        co_return failed;
    }
    if (refusal) {
        co_return LoginResult{false, std::nullopt, std::nullopt, *refusal};
    }

    LoginResult result{true, currentUser, airport, QString()};
    // The shell opens on the airport's own lists, empty until they are loaded, and says that
    // they are loading.
    // (The load below starts before anything else runs, and takes the loading mark over.)
    _dropOperationalLists();
    if (_fetchesRunning == 0)
        dataLoadFailures.clear();
    isFetchingData = true;
    if (!_disposed)
        emit dataLoadChanged();
    notifyListeners();
    co_await fetchAllDataFromBackend();
    co_return result;
}

// ---- Registration -------------------------------------------------------------------------

QCoro::Task<bool> QelEngine::registerAirportOnBackend(QString iataCode, QString icaoCode, QString name,
                                                      QString city, QString country, QString username,
                                                      QString email, QString password) {
    QByteArray body = backend::jsonObjectText({{"iata_code", iataCode},
                                               {"icao_code", icaoCode},
                                               {"name", name},
                                               {"city", city},
                                               {"country", country},
                                               {"username", username},
                                               {"email", email},
                                               {"password", password}});
    const QPointer<QelEngine> self(this);
    try {
        const backend::Envelope answer = co_await backend::postJson(
            transport(), backendUrl + QStringLiteral("/auth/register.php"), std::move(body), _requestLimits);
        if (!answer.success) {
            co_return false;
        }
        if (!answer.hasData()) {
            throw backend::GatewayError(QStringLiteral("the registration answer holds no \"data\""));
        }
        const QJsonObject data = answer.dataObject();

        // Everything is read before anything is assigned: an unreadable answer leads to the
        // local registration below with the session token untouched.
        const std::optional<QJsonObject> registered = backend::optionalObject(data, "airport");
        const auto registeredText = [&registered](const char* key, const QString& fallback) {
            return registered ? backend::optionalText(*registered, key).value_or(fallback) : fallback;
        };
        AirportProfile newAirport{backend::optionalText(data, "dataid").value_or(airport.dataId),
                                  registeredText("iata_code", iataCode.toUpper()),
                                  registeredText("icao_code", icaoCode.toUpper()),
                                  registeredText("name", name),
                                  registeredText("city", city),
                                  registeredText("country", country),
                                  2,
                                  3};
        QString newToken = backend::optionalText(data, "token").value_or(QString());
        const std::optional<QJsonObject> user = backend::optionalObject(data, "user");
        UserProfile newUser = user ? UserProfile::fromJson(*user) : localAdministrator(username, email);

        airport = std::move(newAirport);
        token = std::move(newToken);
        currentUser = std::move(newUser);
        // A new airport has no flights, bags or movements yet: none of the demonstration's.
        _dropOperationalLists();
        try {
            co_await _saveSession();
        } catch (...) {
            // The registration stands even when the session cannot be remembered.
        }
        if (!self)
            co_return true;
        notifyListeners();
        co_return true;
    } catch (const std::exception& failure) {
        if (!self || _closing)
            co_return false;
        debugLog(QStringLiteral("Registration error: ") + failureText(failure));
    }

    // The backend could not be used: the airport is registered locally.
    const qint64 serial = now().toMSecsSinceEpoch() % 10000;
    airport = AirportProfile{QStringLiteral("APT-") + iataCode.toUpper() + QLatin1Char('-') +
                                 QString::number(serial),
                             iataCode.toUpper(),
                             icaoCode.toUpper(),
                             name,
                             city,
                             country,
                             2,
                             3};
    currentUser = localAdministrator(username, email);
    _dropOperationalLists();
    notifyListeners();
    co_return true;
}

void QelEngine::cancelSignIn() {
    if (_signInWaiting == 0)
        return;
    _cancelledSignIns = _signInWaiting;
    _signInWaiting = 0;
    // Nothing else talks to the backend before someone is signed in.
    if (_transport)
        _transport->abortAll();
}

// ---- Data load ------------------------------------------------------------------------------

QCoro::Task<> QelEngine::fetchAllDataFromBackend() {
    using backend::RecordKind;
    // One load talks to one backend with one identity, even if the session changes meanwhile.
    const QString base = backendUrl;
    const backend::Headers headers{
        {QByteArrayLiteral("X-Data-Id"), airport.dataId.toUtf8()},
        {QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token.toUtf8()},
    };
    const DataRequest requests[] = {
        {DataArea::Flights, "/aodb/flights.php", "Fetch flights error: ", {list("flights", RecordKind::Flight)}},
        {DataArea::Resources,
         "/rms/resources.php",
         "Fetch resources error: ",
         {list("stands", RecordKind::Stand), list("gates", RecordKind::Gate),
          list("counters", RecordKind::Counter), list("carousels", RecordKind::Carousel)}},
        {DataArea::Invoices,
         "/billing/invoices.php",
         "Fetch invoices error: ",
         {list("invoices", RecordKind::Invoice)}},
        {DataArea::Bags, "/brs/bags.php", "Fetch bags error: ", {list("bags", RecordKind::Bag)}},
        {DataArea::FboMovements,
         "/fbo/movements.php",
         "Fetch FBO movements error: ",
         {list("movements", RecordKind::FboMovement)}},
        {DataArea::RampTasks, "/ramp/dispatch.php", "Fetch ramp tasks error: ", {list("tasks", RecordKind::RampTask)}},
    };

    // The answers are read into records on a worker thread; here, in the order of the
    // requests and of their lists, each list that came back replaces the engine's by a move.
    const QPointer<QelEngine> self(this);
    if (_fetchesRunning == 0)
        dataLoadFailures.clear();
    _setFetching(+1);
    // A backend that went silent or drips its answer would hold each request for its whole
    // time limit: once one request ends at a time limit, the rest fail at once, for its reason.
    std::optional<backend::BackendFailure> timedOut;
    for (const DataRequest& request : requests) {
        if (timedOut) {
            debugLog(QLatin1String(request.failureContext) + timedOut->detail);
            dataLoadFailures.append({request.area, *timedOut});
            continue;
        }
        try {
            backend::DataAnswer answer = co_await backend::getDataAnswer(
                transport(), base + QLatin1String(request.path), headers, request.lists,
                [this] { return now(); }, _requestLimits);
            if (!self || _closing)
                co_return;
            if (!answer.failure.isEmpty())
                throw backend::GatewayError(answer.failure, backend::FailureCause::Unreadable, answer.httpStatus);
            if (!answer.success) {
                // Said on screen, not in the log: an answer that says no is no fault of the program.
                dataLoadFailures.append(
                    {request.area, {backend::FailureCause::Refused, answer.httpStatus, QString()}});
            } else if (answer.hasData) {
                for (backend::ListOutcome& outcome : answer.lists)
                    _takeList(outcome);
            }
        } catch (const std::exception& failure) {
            if (!self || _closing)
                co_return;
            debugLog(QLatin1String(request.failureContext) + failureText(failure));
            const backend::BackendFailure described = backend::BackendFailure::from(failure);
            dataLoadFailures.append({request.area, described});
            if (described.cause == backend::FailureCause::TimedOut)
                timedOut = described;
        }
    }
    _setFetching(-1);
    notifyListeners();
}

void QelEngine::_setFetching(int delta) {
    _fetchesRunning += delta;
    isFetchingData = _fetchesRunning > 0;
    if (!_disposed)
        emit dataLoadChanged();
}

void QelEngine::_dropOperationalLists() {
    const auto drop = [](auto& list, ListJournal& journal) {
        retire(std::move(list));
        list = {};
        journal.reshaped();
    };
    drop(flights, _journal.flights);
    drop(stands, _journal.stands);
    drop(gates, _journal.gates);
    drop(counters, _journal.counters);
    drop(carousels, _journal.carousels);
    drop(turnarounds, _journal.turnarounds);
    drop(incidents, _journal.incidents);
    drop(invoices, _journal.invoices);
    drop(bags, _journal.bags);
    drop(fboMovements, _journal.fboMovements);
    drop(rampTasks, _journal.rampTasks);
}

// A list that came back: nothing when missing or empty, a failure (which ends its request) when
// unreadable, otherwise it replaces the engine's list of its kind.
void QelEngine::_takeList(backend::ListOutcome& outcome) {
    if (!outcome.present)
        return;
    if (!outcome.failure.isEmpty())
        throw backend::GatewayError(outcome.failure);
    std::visit(
        [this](auto& records) {
            if (records.isEmpty())
                return;
            auto& target = _listOf(records);
            QList<typename std::decay_t<decltype(records)>::value_type> previous = std::move(target);
            target = std::move(records);
            _journalOf(target).reshaped();
            retire(std::move(previous));
        },
        outcome.records);
}

} // namespace qel
