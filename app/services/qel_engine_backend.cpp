// In progress: replaced by the backend gateway.
#include "services/qel_engine.h"
namespace qel {
QCoro::Task<LoginResult> QelEngine::loginOnBackend(QString, QString, bool) { co_return LoginResult{}; }
QCoro::Task<bool> QelEngine::registerAirportOnBackend(QString, QString, QString, QString, QString, QString,
                                                      QString, QString) {
    co_return false;
}
QCoro::Task<> QelEngine::fetchAllDataFromBackend() { co_return; }
} // namespace qel
