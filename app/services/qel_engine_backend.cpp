#include "services/qel_engine.h"

#include "services/backend_client.h"
#include "services/debug_log.h"

#include <QJsonArray>

#include <functional>

// Sign-in, registration and the data load against the cloud backend. Every failure is
// caught here and written as one debug-log line; these operations never fail to their
// callers.

namespace qel {

namespace {

const QString kAuthenticationFailed = QStringLiteral("Authentication failed. Please verify credentials.");
const QString kGatewayUnreachable =
    QStringLiteral("Unable to connect to Corvane Cloud Gateway. Please check internet connection.");

QString failureText(const std::exception& failure) {
    return QString::fromUtf8(failure.what());
}

UserProfile localAdministrator(const QString& username, const QString& email) {
    return UserProfile{1, username, email, username, QStringLiteral("SUPERADMIN")};
}

// Reads the array under `key` completely into a new list and then, if the list holds
// anything, replaces `target` with it. A missing key or an empty array leaves `target`
// as it is; a value that is not an array or an element that cannot be read is a failure
// that leaves `target` untouched.
template <typename Record, typename Reader>
void replaceFromArray(const QJsonObject& data, const char* key, QList<Record>& target, Reader read) {
    const QJsonValue value = data.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) {
        return;
    }
    if (!value.isArray()) {
        throw backend::GatewayError(QStringLiteral("\"%1\" is not an array").arg(QLatin1String(key)));
    }
    const QJsonArray array = value.toArray();
    QList<Record> records;
    records.reserve(array.size());
    for (qsizetype index = 0; index < array.size(); ++index) {
        const QJsonValue element = array.at(index);
        if (!element.isObject()) {
            throw backend::GatewayError(
                QStringLiteral("\"%1\" element %2 is not an object").arg(QLatin1String(key)).arg(index));
        }
        try {
            records.append(read(element.toObject()));
        } catch (const JsonTypeError& failure) {
            throw backend::GatewayError(QStringLiteral("\"%1\" element %2: %3")
                                            .arg(QLatin1String(key))
                                            .arg(index)
                                            .arg(failure.text()));
        }
    }
    if (!records.isEmpty()) {
        target = std::move(records);
    }
}

struct DataRequest {
    const char* path;
    const char* failureContext;
    std::function<void(const QJsonObject& data)> apply;
};

} // namespace

// ---- Sign-in --------------------------------------------------------------------------------

QCoro::Task<LoginResult> QelEngine::loginOnBackend(QString username, QString password, bool remember) {
    std::optional<QString> refusal;
    QByteArray body = backend::jsonObjectText({{"username", username}, {"password", password}});
    try {
        const backend::Envelope answer = co_await backend::postJson(
            network(), backendUrl + QStringLiteral("/auth/login.php"), std::move(body));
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
                autoLoginEnabled = true;
                co_await _saveSession();
            }
        } else {
            refusal =
                answer.message.isUndefined() ? kAuthenticationFailed : backend::messageText(answer.message);
        }
    } catch (const std::exception& failure) {
        debugLog(QStringLiteral("Login exception: ") + failureText(failure));
        co_return LoginResult{false, std::nullopt, std::nullopt, kGatewayUnreachable};
    }
    if (refusal) {
        co_return LoginResult{false, std::nullopt, std::nullopt, *refusal};
    }

    LoginResult result{true, currentUser, airport, QString()};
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
    try {
        const backend::Envelope answer = co_await backend::postJson(
            network(), backendUrl + QStringLiteral("/auth/register.php"), std::move(body));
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
        try {
            co_await _saveSession();
        } catch (...) {
            // The registration stands even when the session cannot be remembered.
        }
        notifyListeners();
        co_return true;
    } catch (const std::exception& failure) {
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
    notifyListeners();
    co_return true;
}

// ---- Data load ------------------------------------------------------------------------------

QCoro::Task<> QelEngine::fetchAllDataFromBackend() {
    // One load talks to one backend with one identity, even if the session changes meanwhile.
    const QString base = backendUrl;
    const backend::Headers headers{
        {QByteArrayLiteral("X-Data-Id"), airport.dataId.toUtf8()},
        {QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token.toUtf8()},
    };

    const DataRequest requests[] = {
        {"/aodb/flights.php", "Fetch flights error: ",
         [this](const QJsonObject& data) {
             const QDateTime moment = now();
             replaceFromArray(data, "flights", flights, [&moment](const QJsonObject& json) {
                 return FlightRecord::fromJson(json, moment);
             });
         }},
        {"/rms/resources.php", "Fetch resources error: ",
         [this](const QJsonObject& data) {
             replaceFromArray(data, "stands", stands, &ResourceStand::fromJson);
             replaceFromArray(data, "gates", gates, &ResourceGate::fromJson);
             replaceFromArray(data, "counters", counters, &ResourceCounter::fromJson);
             replaceFromArray(data, "carousels", carousels, &ResourceCarousel::fromJson);
         }},
        {"/billing/invoices.php", "Fetch invoices error: ",
         [this](const QJsonObject& data) {
             replaceFromArray(data, "invoices", invoices, &BillingInvoice::fromJson);
         }},
        {"/brs/bags.php", "Fetch bags error: ",
         [this](const QJsonObject& data) {
             const QDateTime moment = now();
             replaceFromArray(data, "bags", bags,
                              [&moment](const QJsonObject& json) { return BrsBag::fromJson(json, moment); });
         }},
        {"/fbo/movements.php", "Fetch FBO movements error: ",
         [this](const QJsonObject& data) {
             const QDateTime moment = now();
             replaceFromArray(data, "movements", fboMovements, [&moment](const QJsonObject& json) {
                 return FboMovement::fromJson(json, moment);
             });
         }},
        {"/ramp/dispatch.php", "Fetch ramp tasks error: ",
         [this](const QJsonObject& data) {
             const QDateTime moment = now();
             replaceFromArray(data, "tasks", rampTasks, [&moment](const QJsonObject& json) {
                 return RampServiceTask::fromJson(json, moment);
             });
         }},
    };

    for (const DataRequest& request : requests) {
        try {
            const backend::Envelope answer =
                co_await backend::getJson(network(), base + QLatin1String(request.path), headers);
            if (answer.success && answer.hasData()) {
                request.apply(answer.dataObject());
            }
        } catch (const std::exception& failure) {
            debugLog(QLatin1String(request.failureContext) + failureText(failure));
        }
    }
    notifyListeners();
}

} // namespace qel
