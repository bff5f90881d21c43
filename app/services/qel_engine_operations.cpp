#include "services/qel_engine.h"

#include <QSet>

#include <algorithm>
#include <limits>

// Operations on the operational lists. They work in memory only; a later data load may
// replace the lists and with them every change made here.
//
// Lookups take the first record in list order whose key matches; keys need not be unique.
// A key that matches nothing changes nothing and notifies nobody, so screens do not
// rebuild for a no-op.

namespace qel {

namespace {

// The position of the first record of `list` with the given id, or -1. Searched without
// touching the list, which a non-const look-up would copy if a view still shared it.
template <typename Record> qsizetype indexById(const QList<Record>& list, qint64 id) {
    const auto found =
        std::find_if(list.cbegin(), list.cend(), [id](const Record& record) { return record.id == id; });
    return found == list.cend() ? -1 : found - list.cbegin();
}

// One above the largest id in `list`, 1 when it is empty. Ids from the backend need not be
// 1..n, so the list length is no safe choice.
template <typename Record> qint64 nextId(const QList<Record>& list) {
    qint64 largest = 0;
    for (const Record& record : list) {
        largest = std::max(largest, record.id);
    }
    if (largest < std::numeric_limits<qint64>::max()) {
        return largest + 1;
    }
    // Only reachable with hostile data: take the smallest positive id not in use instead.
    QSet<qint64> used;
    for (const Record& record : list) {
        used.insert(record.id);
    }
    qint64 id = 1;
    while (used.contains(id)) {
        ++id;
    }
    return id;
}

qint64 clampPercent(qint64 value) {
    return std::clamp<qint64>(value, 0, 100);
}

// Generated numbers end in the number of records already listed plus 1000.
QString sequenceNumber(qsizetype count) {
    return QString::number(static_cast<qint64>(count) + 1000);
}

constexpr double kLandingFeePerTonne = 8.5;
constexpr double kParkingFeePerHour = 125.0;
constexpr double kAerobridgeFee = 250.0;
constexpr double kPassengerServiceFee = 15.0;
constexpr double kGroundHandlingFee = 950.0;
constexpr double kWidebodyMtowTonnes = 200.0;
constexpr qint64 kPaymentTermSeconds = 30 * 24 * 3600;

} // namespace

// ---- Flights, resources, turnarounds -------------------------------------------------------

void QelEngine::updateFlightStatus(qint64 id, const QString& status) {
    const qsizetype index = indexById(flights, id);
    if (index < 0) {
        return;
    }
    flights[index].status = status;
    _journal.flights.changed(index);
    notifyListeners();
}

void QelEngine::addFlight(const FlightRecord& record) {
    flights.prepend(record);
    _journal.flights.reshaped();
    notifyListeners();
}

// A known kind with an id that no resource of that kind has changes nothing and, like every
// other lookup of the engine, notifies nobody. A kind the engine does not know still
// notifies (the screens only pass the four kinds, so this is a harmless rebuild).
void QelEngine::allocateResource(const QString& status, qint64 id, const QString& kind,
                                 const OptionalText& flightNumber) {
    auto allocate = [&](auto& list, ListJournal& journal, auto apply) {
        const qsizetype index = indexById(list, id);
        if (index < 0) {
            return false;
        }
        auto& resource = list[index];
        resource.status = status;
        apply(resource);
        journal.changed(index);
        return true;
    };
    auto setFlight = [&](auto& resource) { resource.flightNumber = flightNumber; };

    bool found = true;
    if (kind == QLatin1String("stand")) {
        found = allocate(stands, _journal.stands, setFlight);
    } else if (kind == QLatin1String("gate")) {
        found = allocate(gates, _journal.gates, setFlight);
    } else if (kind == QLatin1String("counter")) {
        // A counter belongs to an airline, not to a flight.
        found = allocate(counters, _journal.counters, [](ResourceCounter&) {});
    } else if (kind == QLatin1String("carousel")) {
        found = allocate(carousels, _journal.carousels, setFlight);
    }
    if (!found) {
        return;
    }
    notifyListeners();
}

void QelEngine::toggleTurnaroundEquipment(qint64 id, const QString& equipment) {
    const qsizetype index = indexById(turnarounds, id);
    if (index < 0) {
        return;
    }
    TurnaroundMilestone* turnaround = &turnarounds[index];
    const QString name = equipment.toUpper();
    bool* flag = nullptr;
    if (name == QLatin1String("CHOCKS")) {
        flag = &turnaround->chocksOn;
    } else if (name == QLatin1String("GPU")) {
        flag = &turnaround->gpuConnected;
    } else if (name == QLatin1String("PBB")) {
        flag = &turnaround->pbbConnected;
    } else if (name == QLatin1String("CARGO")) {
        flag = &turnaround->cargoDoorsOpen;
    } else if (name == QLatin1String("PCA")) {
        flag = &turnaround->pcaConnected;
    }
    if (flag) {
        *flag = !*flag;
    }
    _journal.turnarounds.changed(index);
    notifyListeners();
}

// Only the given values change; the status does not (push-back readiness is the
// simulation's call).
void QelEngine::updateTurnaroundProgress(qint64 id, const TurnaroundProgress& progress) {
    const qsizetype index = indexById(turnarounds, id);
    if (index < 0) {
        return;
    }
    TurnaroundMilestone* turnaround = &turnarounds[index];
    auto apply = [](qint64& field, const std::optional<qint64>& value) {
        if (value) {
            field = clampPercent(*value);
        }
    };
    apply(turnaround->deboarding, progress.deboarding);
    apply(turnaround->cleaning, progress.cleaning);
    apply(turnaround->catering, progress.catering);
    apply(turnaround->fueling, progress.fueling);
    apply(turnaround->boarding, progress.boarding);
    _journal.turnarounds.changed(index);
    notifyListeners();
}

// ---- Baggage, FBO, ramp, incidents, billing ------------------------------------------------

void QelEngine::reconcileBag(const QString& bagTag, const QString& uldContainer) {
    const auto found = std::find_if(bags.cbegin(), bags.cend(),
                                    [&bagTag](const BrsBag& bag) { return bag.bagTag == bagTag; });
    if (found == bags.cend()) {
        return;
    }
    const qsizetype index = found - bags.cbegin();
    BrsBag& bag = bags[index];
    bag.status = QStringLiteral("LOADED_RAMP");
    if (!uldContainer.isEmpty()) {
        bag.uldContainer = uldContainer;
    }
    bag.authorizedToLoad = true;
    _journal.bags.changed(index);
    notifyListeners();
}

void QelEngine::updateFboStatus(qint64 id, const QString& status, const OptionalText& fuelStatus) {
    const qsizetype index = indexById(fboMovements, id);
    if (index < 0) {
        return;
    }
    FboMovement& movement = fboMovements[index];
    movement.status = status;
    if (fuelStatus) {
        movement.fuelStatus = *fuelStatus;
    }
    _journal.fboMovements.changed(index);
    notifyListeners();
}

void QelEngine::updateRampTaskStatus(qint64 id, const QString& status) {
    const qsizetype index = indexById(rampTasks, id);
    if (index < 0) {
        return;
    }
    rampTasks[index].status = status;
    _journal.rampTasks.changed(index);
    notifyListeners();
}

qint64 QelEngine::addFboMovement(FboMovement movement) {
    movement.id = nextId(fboMovements);
    fboMovements.append(std::move(movement));
    _journal.fboMovements.reshaped();
    notifyListeners();
    return fboMovements.constLast().id;
}

qint64 QelEngine::addRampTask(RampServiceTask task) {
    task.id = nextId(rampTasks);
    rampTasks.append(std::move(task));
    _journal.rampTasks.reshaped();
    notifyListeners();
    return rampTasks.constLast().id;
}

void QelEngine::markInvoiceDispatched(const QString& invoiceNumber) {
    const auto found =
        std::find_if(invoices.cbegin(), invoices.cend(),
                     [&invoiceNumber](const BillingInvoice& i) { return i.invoiceNumber == invoiceNumber; });
    if (found == invoices.cend()) {
        return;
    }
    const qsizetype index = found - invoices.cbegin();
    invoices[index].status = QStringLiteral("DISPATCHED");
    _journal.invoices.changed(index);
    notifyListeners();
}

void QelEngine::logIncident(const QString& title, const QString& severity, const QString& location,
                            const QString& description) {
    const QString year = QString::number(now().toLocalTime().date().year());
    const QString number =
        QStringLiteral("INC-") + year + QLatin1Char('-') + sequenceNumber(incidents.size());
    incidents.prepend(AoccIncident{number, title, severity, location, description});
    _journal.incidents.reshaped();
    notifyListeners();
}

void QelEngine::generateInvoice(const QString& aircraftType, const QString& airlineCode,
                                const QString& airlineName, double mtowTonnes, double parkingHours) {
    const QDateTime issued = now().toLocalTime();
    // Wide-bodies (above 200 t) are billed for 300 passengers, everything else (and an
    // unreadable mass, for which the comparison is false) for 150.
    const double passengers = mtowTonnes > kWidebodyMtowTonnes ? 300.0 : 150.0;
    const QString number = QStringLiteral("INV-") + airport.iataCode + QLatin1Char('-') +
                           QString::number(issued.date().year()) + QLatin1Char('-') +
                           sequenceNumber(invoices.size());

    const double landingFee = kLandingFeePerTonne * mtowTonnes;
    const double parkingFee = parkingHours * kParkingFeePerHour;
    const double passengerServiceFee = passengers * kPassengerServiceFee;
    // Summed in this order so that the total is reproducible to the last bit.
    const double total = landingFee + parkingFee + kAerobridgeFee + passengerServiceFee + kGroundHandlingFee;
    const QString dueDate =
        issued.addSecs(kPaymentTermSeconds).toLocalTime().toString(QStringLiteral("yyyy-MM-dd"));

    invoices.prepend(BillingInvoice{number, airlineCode, airlineName, aircraftType, mtowTonnes, landingFee,
                                    parkingFee, kAerobridgeFee, total, QStringLiteral("ISSUED"), dueDate});
    _journal.invoices.reshaped();
    notifyListeners();
}

} // namespace qel
