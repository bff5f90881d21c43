// In progress: replaced by the role and user operations.
#include "services/qel_engine.h"
namespace qel {
QString QelEngine::userRole() const { return currentUser ? currentUser->role : QStringLiteral("SUPERADMIN"); }
void QelEngine::setUserRole(const QString&) {}
void QelEngine::addAirportUser(const QString&, const QString&, const QString&, const QString&) {}
void QelEngine::switchActiveUser(const UserProfile&) {}
} // namespace qel
