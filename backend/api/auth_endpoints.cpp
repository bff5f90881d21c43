#include "api/auth_endpoints.h"

#include "api/envelope.h"
#include "api/json_body.h"
#include "api/profile_json.h"
#include "api/registration_request.h"
#include "common/server_log.h"
#include "store/database.h"

#include <sodium.h>

namespace qel::backend {

namespace {

// The same words for an unknown user and a wrong password, so that answers do not tell which
// usernames exist.
const QString kBadCredentials = QStringLiteral("Invalid username or password.");
const QString kNotJson = QStringLiteral("The request body must be a JSON object.");

constexpr char kFirstUserRole[] = "SUPERADMIN";

} // namespace

HttpResponse AuthEndpoints::login(const HttpRequest& request) {
    auto body = JsonBody::parse(request.body);
    if (!body)
        return failureEnvelope(400, kNotJson);
    const QString username = body->text("username").trimmed();
    const QString password = body->text("password");
    if (!body->wronglyTyped().isEmpty() || username.isEmpty() || password.isEmpty())
        return failureEnvelope(400, QStringLiteral("Username and password are required."));

    const auto user = m_accounts.userByUsername(username);
    if (!user) {
        m_hasher.verifyWithoutUser(password);
        serverLog(QStringLiteral("Sign-in refused: unknown user"));
        return failureEnvelope(401, kBadCredentials);
    }
    if (!m_hasher.verify(user->passwordHash, password)) {
        serverLog(QStringLiteral("Sign-in refused: wrong password for user %1").arg(user->id));
        return failureEnvelope(401, kBadCredentials);
    }
    const auto airport = m_accounts.airportById(user->airportId);
    if (!airport)
        return failureEnvelope(500, QStringLiteral("The user's airport no longer exists."));

    const QByteArray token = m_sessions.open(*user);
    serverLog(QStringLiteral("Signed in: user %1 of %2").arg(user->id).arg(airport->dataId));
    return successEnvelope(QJsonObject{{"token", QString::fromLatin1(token)},
                                       {"user", userJson(*user)},
                                       {"airport", airportJson(*airport)}},
                           QStringLiteral("Signed in."));
}

HttpResponse AuthEndpoints::registerAirport(const HttpRequest& request) {
    auto body = JsonBody::parse(request.body);
    if (!body)
        return failureEnvelope(400, kNotJson);
    auto read = RegistrationRequest::read(*body);
    if (const QString* problem = std::get_if<QString>(&read))
        return failureEnvelope(400, *problem);
    const RegistrationRequest& form = std::get<RegistrationRequest>(read);

    // Hashing is slow on purpose; it runs before the write transaction starts.
    const QByteArray passwordHash = m_hasher.hash(form.password);

    // Another instance may store the same IATA code, username or data id between the checks
    // and the inserts; the database's unique constraints refuse the second one, and one more
    // round of checks then gives the proper answer.
    for (int attempt = 1;; ++attempt) {
        try {
            return storeRegistration(form, passwordHash);
        } catch (const UniqueViolation&) {
            if (attempt == 2)
                throw;
        }
    }
}

HttpResponse AuthEndpoints::storeRegistration(const RegistrationRequest& form,
                                              const QByteArray& passwordHash) {
    Transaction transaction(m_db);
    if (m_accounts.iataCodeTaken(form.iataCode))
        return failureEnvelope(
            409, QStringLiteral("An airport with IATA code %1 is already registered.").arg(form.iataCode));
    if (m_accounts.usernameTaken(form.username))
        return failureEnvelope(409, QStringLiteral("This username is already taken."));

    const qint64 now = m_clock.now();
    Airport airport;
    airport.dataId = unusedDataId(form.iataCode);
    airport.iataCode = form.iataCode;
    airport.icaoCode = form.icaoCode;
    airport.name = form.name;
    airport.city = form.city;
    airport.country = form.country;
    airport.id = m_accounts.insertAirport(airport, now);

    User user{0,           airport.id,    form.username,
              form.email,  form.fullName, QString::fromLatin1(kFirstUserRole),
              passwordHash};
    user.id = m_accounts.insertUser(user, now);
    transaction.commit();

    const QByteArray token = m_sessions.open(user);
    serverLog(QStringLiteral("Registered airport %1 with user %2").arg(airport.dataId).arg(user.id));
    return successEnvelope(QJsonObject{{"dataid", airport.dataId},
                                       {"airport", airportJson(airport)},
                                       {"token", QString::fromLatin1(token)},
                                       {"user", userJson(user)}},
                           QStringLiteral("Airport registered."), 201);
}

QString AuthEndpoints::unusedDataId(const QString& iataCode) const {
    // IATA codes are unique, so a taken candidate is all but impossible; the bound is a guard.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = QStringLiteral("APT-%1-%2")
                                      .arg(iataCode)
                                      .arg(randombytes_uniform(10000), 4, 10, QLatin1Char('0'));
        if (!m_accounts.dataIdTaken(candidate))
            return candidate;
    }
    throw StoreError("no free data id for " + iataCode.toStdString());
}

} // namespace qel::backend
