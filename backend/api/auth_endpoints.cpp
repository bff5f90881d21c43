/*
 * Signs users in and registers airports in steps that pass between the server's thread and the
 * hashing workers. A sign-in goes from login() through the throttle, perhaps after a wait, to
 * startCheck() and then finishSignIn(); a registration goes from registerAirport() to
 * storeRegistration(). Each step hands its state on by copy or through a shared pointer, because
 * the function that started it has returned by then. For the same reason the later steps run
 * inside answerOrFail(). An attempt admitted by the throttle is given back if its password could
 * not be checked.
 */
#include "api/auth_endpoints.h"

#include "api/api_router.h"
#include "api/envelope.h"
#include "api/json_body.h"
#include "api/profile_json.h"
#include "common/client_address.h"
#include "common/server_log.h"
#include "common/username.h"
#include "security/secret_memory.h"
#include "store/database.h"

#include <QTimer>

#include <sodium.h>

#include <algorithm>
#include <exception>
#include <memory>

namespace qel::backend {

namespace {

// The same words for an unknown user and a wrong password, so that answers do not tell which
// usernames exist.
const QString kBadCredentials = QStringLiteral("Invalid username or password.");
// Unlike the words above, this confirms that the account exists, so it is sent only after the
// password has matched.
const QString kUserDisabled = QStringLiteral("This account is disabled. Ask your administrator.");

// The role given to the user who registers an airport.
constexpr char kFirstUserRole[] = "SUPERADMIN";

// The answer of both endpoints when the workers take no more jobs; the client is asked to wait one
// second.
HttpResponse busy() {
    HttpResponse response = failureEnvelope(503, QStringLiteral("The server is busy; try again shortly."));
    response.headers.append({QByteArray("Retry-After"), QByteArray("1")});
    return response;
}

} // namespace

AuthEndpoints::AuthEndpoints(Database& db, AccountStore& accounts, SessionManager& sessions,
                             const PasswordHasher& hasher, HashWorkers& workers, SignInThrottle& throttle,
                             const ServerClock& clock, bool registrationOpen)
    : m_db(db), m_accounts(accounts), m_sessions(sessions), m_hasher(hasher), m_workers(workers),
      m_throttle(throttle), m_clock(clock), m_registrationOpen(registrationOpen) {
    // login() passes the milliseconds since this start to the throttle, so the timer has to run
    // before the first request.
    m_uptime.start();
}

void AuthEndpoints::login(const HttpRequest& request, const HttpRequestContext& context,
                          const HttpRespond& respond) {
    QString problem;
    auto body = JsonBody::parse(request.body, &problem);
    if (!body)
        return respond(failureEnvelope(400, problem));
    SignIn attempt;
    attempt.path = request.path;
    // Spaces around the username are dropped, but the password is taken exactly as sent, since
    // spaces may belong to it.
    attempt.username = body->text("username").trimmed();
    attempt.password = body->text("password");
    if (!body->wronglyTyped().isEmpty() || attempt.username.isEmpty() || attempt.password.isEmpty()) {
        wipeShared(attempt.password);
        return respond(failureEnvelope(400, QStringLiteral("Username and password are required.")));
    }
    // The key serves the throttle and the plain username serves the account lookup. Admitting,
    // giving back and reporting success must all use this same pair of address and key, or they
    // would not concern the same attempt.
    attempt.usernameKey = usernameKey(attempt.username);
    attempt.address = clientAddressKey(context.peer);
    attempt.respond = respond;

    // Counted now, on arrival: attempts sent in parallel wait for their turn like attempts sent
    // one after the other, and those whose turn is too far off are refused unchecked.
    const SignInThrottle::Admission admission =
        m_throttle.admit(attempt.address, attempt.usernameKey, m_uptime.elapsed());
    if (!admission.admitted) {
        // Rounded up to whole seconds, so that the client does not come back too early: 1500 ms
        // gives 2499 / 1000 = 2, and 1000 ms gives 1. A wait of 0 would give 0 and is raised to 1.
        const qint64 seconds = std::max<qint64>(1, (admission.retryAfterMs + 999) / 1000);
        HttpResponse response = failureEnvelope(
            429, QStringLiteral("Too many failed sign-in attempts; try again in %1 seconds.").arg(seconds));
        response.headers.append({QByteArray("Retry-After"), QByteArray::number(seconds)});
        return respond(response);
    }
    // No wait is due, so the check starts within this call and an exception from it reaches the
    // caller of login().
    if (admission.waitMs <= 0)
        return checkPassword(attempt);
    // The attempt waits without holding anything but its connection, which sends nothing else
    // meanwhile.
    QTimer::singleShot(admission.waitMs, &m_workers, [this, attempt] {
        // login() has returned by the time the timer fires, so an exception has to be turned into
        // an answer here. The attempt was captured by copy, with its `respond`.
        answerOrFail(attempt.path, attempt.respond, [&] { checkPassword(attempt); });
    });
}

void AuthEndpoints::checkPassword(const SignIn& attempt) {
    try {
        startCheck(attempt);
    } catch (...) {
        // An exception on the way to the queue means that the password was not checked, so the
        // attempt counted by admit() must not stay counted. The exception then goes on to whoever
        // gives the answer.
        m_throttle.notChecked(attempt.address, attempt.usernameKey);
        throw;
    }
}

void AuthEndpoints::startCheck(const SignIn& attempt) {
    const std::optional<User> user = m_accounts.userByUsername(attempt.username);
    // An empty hash stands for "no such user" on the worker, which needs nothing else from the
    // account.
    const QByteArray hash = user ? user->passwordHash : QByteArray();
    // Carries the result from the worker's function to the one that finishes the sign-in. It
    // starts as false and stays so for an unknown user, so the sign-in is refused unless verify()
    // says otherwise.
    auto matches = std::make_shared<bool>(false);
    const bool queued = m_workers.submit(
        [this, matches, hash, password = attempt.password] {
            // An unknown user costs a verification too, so that timing does not tell either.
            if (hash.isEmpty())
                m_hasher.verifyWithoutUser(password);
            else
                *matches = m_hasher.verify(hash, password);
            // The worker is done with the password, and finishSignIn() needs only the result.
            wipeShared(password);
        },
        [this, attempt, user, matches] {
            // `user` is the account as it was looked up before the hashing; finishSignIn() does
            // not read it again.
            answerOrFail(attempt.path, attempt.respond, [&] { finishSignIn(attempt, user, *matches); });
        });
    // The job was not taken, so what its two functions would have done falls to this branch:
    // wiping the password and answering. The attempt is also given back to the throttle, as
    // nothing was checked.
    if (!queued) {
        wipeShared(attempt.password);
        m_throttle.notChecked(attempt.address, attempt.usernameKey);
        attempt.respond(busy());
    }
}

void AuthEndpoints::finishSignIn(const SignIn& attempt, const std::optional<User>& user,
                                 bool passwordMatches) {
    // Both causes share one answer and differ only in the log, which names a known user by id and
    // leaves out what was typed for an unknown one. Past this point `user` holds a value.
    if (!user || !passwordMatches) {
        // Already counted when it arrived.
        serverLog(user ? QStringLiteral("Sign-in refused: wrong password for user %1").arg(user->id)
                       : QStringLiteral("Sign-in refused: unknown user"),
                  LogLevel::Notice);
        return attempt.respond(failureEnvelope(401, kBadCredentials));
    }
    // Read after the hashing, so an airport disabled in the meantime is noticed here.
    const auto airport = m_accounts.airportById(user->airportId);
    if (!airport)
        return attempt.respond(failureEnvelope(500, QStringLiteral("The user's airport no longer exists.")));
    if (user->disabledAt || airport->disabledAt) {
        // When both the user and the airport are disabled, the user's own state is the one logged
        // and answered.
        serverLog(QStringLiteral("Sign-in refused: %1 %2 is disabled")
                      .arg(user->disabledAt ? QStringLiteral("user") : QStringLiteral("the airport of user"))
                      .arg(user->id),
                  LogLevel::Notice);
        return attempt.respond(
            failureEnvelope(403, user->disabledAt ? kUserDisabled : SessionManager::kAirportDisabled));
    }

    // Reached only with a matching password and with user and airport both enabled; a refusal
    // above returns without reporting success to the throttle.
    m_throttle.succeeded(attempt.address, attempt.usernameKey);
    const QByteArray token = m_sessions.open(*user);
    serverLog(QStringLiteral("Signed in: user %1 of %2").arg(user->id).arg(airport->dataId));
    attempt.respond(successEnvelope(QJsonObject{{"token", QString::fromLatin1(token)},
                                                {"user", userJson(*user)},
                                                {"airport", airportJson(*airport)}},
                                    QStringLiteral("Signed in.")));
}

void AuthEndpoints::registerAirport(const HttpRequest& request, const HttpRequestContext&,
                                    const HttpRespond& respond) {
    // The same refusal as for any registration the server turns down, so the client reports
    // it as such and creates no local airport.
    if (!m_registrationOpen) {
        serverLog(QStringLiteral("Registration refused: registration is closed"), LogLevel::Notice);
        return respond(failureEnvelope(
            403, QStringLiteral("Registration of new airports is closed on this server. Ask its operator.")));
    }
    QString problem;
    auto body = JsonBody::parse(request.body, &problem);
    if (!body)
        return respond(failureEnvelope(400, problem));
    // The result holds either the message of a problem or the complete form.
    auto read = RegistrationRequest::read(*body);
    if (const QString* problem = std::get_if<QString>(&read))
        return respond(failureEnvelope(400, *problem));
    const RegistrationRequest form = std::get<RegistrationRequest>(std::move(read));

    // A registration that will be refused costs no hashing.
    if (auto refused = conflict(form)) {
        // This path ends before the worker that would otherwise wipe the password.
        wipeShared(form.password);
        return respond(*refused);
    }

    auto hash = std::make_shared<QByteArray>();
    // An exception from hash() is caught on the worker and kept here, then thrown again in the
    // finishing function, where answerOrFail() can turn it into an answer.
    auto failure = std::make_shared<std::exception_ptr>();
    const bool queued = m_workers.submit(
        [this, hash, failure, password = form.password] {
            try {
                *hash = m_hasher.hash(password);
            } catch (...) {
                *failure = std::current_exception();
            }
            // Placed after the catch, so the password is wiped whether the hashing worked or
            // failed.
            wipeShared(password);
        },
        [this, form, hash, failure, respond, path = request.path] {
            answerOrFail(path, respond, [&] {
                // Must come before the storing: after a failure `hash` is still empty, and an
                // account would be created with an empty password hash.
                if (*failure)
                    std::rethrow_exception(*failure);
                respond(storeRegistration(form, *hash));
            });
        });
    if (!queued) {
        wipeShared(form.password);
        respond(busy());
    }
}

// Gives the refusal for the first clash found, or nothing when the form can be stored. It runs
// twice: before the hashing, to save that work, and again inside the transaction, since others may
// have registered meanwhile.
std::optional<HttpResponse> AuthEndpoints::conflict(const RegistrationRequest& form) const {
    if (m_accounts.iataCodeTaken(form.iataCode))
        return failureEnvelope(
            409, QStringLiteral("An airport with IATA code %1 is already registered.").arg(form.iataCode));
    // A username that is the same as a taken one is left to the next check, whose message says so
    // plainly; this one is for names that only resemble another.
    if (m_accounts.usernameConfusable(form.username) && !m_accounts.userWithSameUsername(form.username))
        return failureEnvelope(
            409,
            QStringLiteral("This username looks too much like one that is already taken; choose another."));
    if (m_accounts.usernameTaken(form.username))
        return failureEnvelope(409, QStringLiteral("This username is already taken."));
    return std::nullopt;
}

HttpResponse AuthEndpoints::storeRegistration(const RegistrationRequest& form,
                                              const QByteArray& passwordHash) {
    // Another request (on this instance while the hash was computed, or on another instance)
    // may store the same IATA code, username or data id between the checks and the inserts;
    // the database's unique constraints refuse the second one, and one more round of checks
    // then gives the proper answer.
    for (int attempt = 1;; ++attempt) {
        // If the first round hits a constraint, the second normally finds the clash in conflict()
        // and answers 409, or draws another data id if that was what clashed. A violation in the
        // second round is passed on, so the loop ends after two rounds at most.
        try {
            return storeRegistrationOnce(form, passwordHash);
        } catch (const UniqueViolation&) {
            if (attempt == 2)
                throw;
        }
    }
}

HttpResponse AuthEndpoints::storeRegistrationOnce(const RegistrationRequest& form,
                                                  const QByteArray& passwordHash) {
    // Covers the checks and both inserts, so an airport is not stored without its first user.
    // Returning a refusal or throwing leaves before commit().
    Transaction transaction(m_db);
    if (auto refused = conflict(form))
        return *refused;

    const qint64 now = m_clock.now();
    Airport airport;
    airport.dataId = unusedDataId(form.iataCode);
    airport.iataCode = form.iataCode;
    airport.icaoCode = form.icaoCode;
    airport.name = form.name;
    airport.city = form.city;
    airport.country = form.country;
    airport.id = m_accounts.insertAirport(airport, now);

    // The leading 0 is a placeholder for the id, which insertUser() returns. The airport has to be
    // inserted first, because the user refers to its id.
    User user{0,           airport.id,    form.username,
              form.email,  form.fullName, QString::fromLatin1(kFirstUserRole),
              passwordHash};
    user.id = m_accounts.insertUser(user, now);
    transaction.commit();

    // Opened after the commit, so that no session is made for a user whose registration did not go
    // through.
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
        // The number is drawn from 0 to 9999 and padded to four digits: for the code XYZ, a draw
        // of 42 gives "APT-XYZ-0042".
        const QString candidate = QStringLiteral("APT-%1-%2")
                                      .arg(iataCode)
                                      .arg(randombytes_uniform(10000), 4, 10, QLatin1Char('0'));
        // This only avoids clashes known now. If another instance stores the same id before the
        // insert, the unique constraint refuses it and storeRegistration() starts its second
        // round.
        if (!m_accounts.dataIdTaken(candidate))
            return candidate;
    }
    throw StoreError("no free data id for " + iataCode.toStdString());
}

} // namespace qel::backend
