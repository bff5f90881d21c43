#include "services/qel_engine.h"

#include <QTimer>

#include <algorithm>

// The live simulation: while it is switched on, every 4 seconds boarding flights fill up and
// close their gates, turnarounds move through catering and boarding to push-back readiness,
// and the wind follows the clock. It is deterministic: fixed increments and the second of
// the current minute, nothing random.

namespace qel {

namespace {

constexpr int kSimulationPeriodMs = 4000;
constexpr qint64 kPassengersPerTick = 2;
constexpr qint64 kBoardingPointsPerTick = 3;
constexpr qint64 kCateringPointsPerTick = 4;
// Boarding starts once catering is this far along.
constexpr qint64 kCateringReadyForBoarding = 80;

qint64 advancePercent(qint64 value, qint64 step) {
    return std::clamp<qint64>(value + step, 0, 100);
}

} // namespace

void QelEngine::_startLiveSimulationLoop() {
    if (!_simulationTimer) {
        _simulationTimer = new QTimer(this);
        _simulationTimer->setInterval(kSimulationPeriodMs);
        connect(_simulationTimer, &QTimer::timeout, this, &QelEngine::runSimulationStep);
    }
    _simulationTimer->stop();
    // A disposed engine never ticks again.
    if (!_disposed) {
        _simulationTimer->start(kSimulationPeriodMs);
    }
}

void QelEngine::toggleSimulation(bool on) {
    isSimulationActive = on;
    if (on) {
        _startLiveSimulationLoop();
    } else {
        if (_simulationTimer) {
            _simulationTimer->stop();
        }
        // Reload in the background; the reload notifies again when it ends. A task that is
        // dropped keeps running and frees itself when it completes.
        [[maybe_unused]] QCoro::Task<> reload = fetchFromBackend();
    }
    notifyListeners();
}

void QelEngine::runSimulationStep() {
    if (!isSimulationActive || _disposed) {
        return;
    }

    // Scanned read-only; only the flights that board are written (so a list still shared with
    // a view is copied only when something changes) and recorded.
    QList<qsizetype> boarded;
    for (qsizetype index = 0; index < flights.size(); ++index) {
        const FlightRecord& flight = flights.at(index);
        if (flight.status != QLatin1String("BOARDING") || flight.paxBoarded >= flight.paxBooked) {
            continue;
        }
        // A negative booked count leaves no valid range to fill; such a flight is left as it
        // is rather than given a passenger count outside 0..booked.
        if (flight.paxBooked < 0) {
            continue;
        }
        FlightRecord& boarding = flights[index];
        boarding.paxBoarded =
            std::clamp<qint64>(boarding.paxBoarded + kPassengersPerTick, 0, boarding.paxBooked);
        if (boarding.paxBoarded >= boarding.paxBooked) {
            boarding.status = QStringLiteral("GATE CLOSED");
        }
        boarded.append(index);
    }
    if (!boarded.isEmpty()) {
        _journal.flights.changed(std::move(boarded));
    }

    QList<qsizetype> progressed;
    for (qsizetype index = 0; index < turnarounds.size(); ++index) {
        const TurnaroundMilestone& current = turnarounds.at(index);
        if (current.boarding < 100 && current.catering >= kCateringReadyForBoarding) {
            TurnaroundMilestone& turnaround = turnarounds[index];
            turnaround.boarding = advancePercent(turnaround.boarding, kBoardingPointsPerTick);
            if (turnaround.boarding == 100) {
                turnaround.status = QStringLiteral("READY_PUSHBACK");
            }
            progressed.append(index);
        } else if (current.catering < 100) {
            const qint64 catering = advancePercent(current.catering, kCateringPointsPerTick);
            turnarounds[index].catering = catering; // `current` is not used past this write
            progressed.append(index);
        }
    }
    if (!progressed.isEmpty()) {
        _journal.turnarounds.changed(std::move(progressed));
    }

    windSpeedKts = 8.0 + static_cast<double>(now().toLocalTime().time().second() % 5);

    notifyListeners();
}

bool QelEngine::isSimulationTimerRunning() const {
    return _simulationTimer && _simulationTimer->isActive();
}

} // namespace qel
