// In progress: replaced by the operations implementation.
#include "services/qel_engine.h"
namespace qel {
void QelEngine::updateFlightStatus(qint64, const QString&) {}
void QelEngine::addFlight(const FlightRecord&) {}
void QelEngine::allocateResource(const QString&, qint64, const QString&, const OptionalText&) {}
void QelEngine::toggleTurnaroundEquipment(qint64, const QString&) {}
void QelEngine::updateTurnaroundProgress(qint64, const TurnaroundProgress&) {}
void QelEngine::reconcileBag(const QString&, const QString&) {}
void QelEngine::updateFboStatus(qint64, const QString&, const OptionalText&) {}
void QelEngine::updateRampTaskStatus(qint64, const QString&) {}
void QelEngine::logIncident(const QString&, const QString&, const QString&, const QString&) {}
void QelEngine::generateInvoice(const QString&, const QString&, const QString&, double, double) {}
} // namespace qel
