#include "services/qel_engine.h"

#include "build_config.h"

// Role and user operations. They act on the engine's memory only: no password is asked
// for, nothing is sent to the backend and nothing is persisted. Roles are stored in upper
// case.

namespace qel {

namespace {

// The one address every simulated operator carries (a build setting; the default's domain is
// reserved and never delivers mail).
const QString kSimulatedUserEmail = QString::fromUtf8(build::kSimulatedUserEmail);
constexpr qint64 kSimulatedUserId = 999;

} // namespace

QString QelEngine::userRole() const {
    return currentUser ? currentUser->role : QStringLiteral("SUPERADMIN");
}

// Gives the session another role. The roster is left alone: the user's stored role stays as
// it was, only the running session sees the new one.
void QelEngine::setUserRole(const QString& role) {
    const QString upper = role.toUpper();
    if (currentUser) {
        currentUser = UserProfile{currentUser->id, currentUser->username, currentUser->email,
                                  currentUser->fullName, upper};
    } else {
        currentUser =
            UserProfile{kSimulatedUserId, QStringLiteral("sim_") + role.toLower(), kSimulatedUserEmail,
                        QStringLiteral("Active Operator (") + upper + QLatin1Char(')'), upper};
    }
    notifyListeners();
}

void QelEngine::addAirportUser(const QString& username, const QString& email, const QString& fullName,
                               const QString& role) {
    const qint64 id = static_cast<qint64>(airportUsers.size()) + 1;
    airportUsers.append(UserProfile{id, username, email, fullName, role.toUpper()});
    _journal.airportUsers.reshaped();
    notifyListeners();
}

// The session continues under the given roster entry; token and loaded data stay as they are.
void QelEngine::switchActiveUser(const UserProfile& user) {
    currentUser = user;
    notifyListeners();
}

} // namespace qel
