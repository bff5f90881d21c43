// In progress: replaced by the live simulation.
#include "services/qel_engine.h"
#include <QTimer>
namespace qel {
void QelEngine::toggleSimulation(bool) {}
void QelEngine::_startLiveSimulationLoop() {
    if (!_simulationTimer) {
        _simulationTimer = new QTimer(this);
    }
}
void QelEngine::runSimulationStep() {}
bool QelEngine::isSimulationTimerRunning() const { return _simulationTimer && _simulationTimer->isActive(); }
} // namespace qel
