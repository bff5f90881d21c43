// Cost of the engine's in-memory operations on a large airport: one simulation tick and
// each list operation, with 10,000 flights, 1,000 turnarounds and 1,000 records in each of
// the other lists. Lookups use the id of the LAST record, so they pay the full scan.
//
// Run: bench_engine [--benchmark_filter=...]

#include "models/iso_date_time.h"
#include "services/qel_engine.h"
#include "support/memory_stores.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <limits>

using namespace qel;

namespace {

// Times single engine calls with Google Benchmark on lists of known size. Each case builds its own
// LargeAirport before its timed loop and then repeats one call on it, so changes pile up across
// the iterations of a run but don't leak into another case. The ids run from 1 to the list's size,
// which is why the size constants below are also passed as the id of the last record. Cases that
// lengthen a list call trimFront after each insert.
constexpr qint64 kFlights = 10'000;
constexpr qint64 kTurnarounds = 1'000;
constexpr qint64 kOtherRecords = 1'000;

// Each list grown from its seeded records to `count` entries with ids 1..count; the
// flights all board with a booked count that is never reached, so every tick writes every
// flight.
struct LargeAirport {
    // Must stay declared before engine: members are initialised in declaration order, and the
    // reference binds to the object that test holds.
    test::TestEngine test = test::makeTestEngine();
    QelEngine& engine = *test.engine;

    LargeAirport() {
        engine.flights = grow(engine.flights, kFlights, [](FlightRecord& flight, qint64 id) {
            flight.id = id;
            flight.flightNumber = QStringLiteral("QL %1").arg(id);
            flight.status = QStringLiteral("BOARDING");
            // Half the maximum keeps the count out of reach and still leaves headroom: twice this
            // value fits in a qint64.
            flight.paxBooked = std::numeric_limits<qint64>::max() / 2;
        });
        engine.turnarounds = grow(engine.turnarounds, kTurnarounds, [](TurnaroundMilestone& t, qint64 id) {
            t.id = id;
            // Spread the progress so the three branches of a tick all occur.
            t.catering = id % 101;
            // Both values stay within 0..100. As 7 and 101 share no factor, boarding also takes
            // each value once per 101 ids, but out of step with catering: id 20 gives catering 20
            // and boarding 140 % 101 = 39.
            t.boarding = (id * 7) % 101;
        });
        engine.stands = grow(engine.stands, kOtherRecords, [](ResourceStand& s, qint64 id) { s.id = id; });
        engine.bags = grow(engine.bags, kOtherRecords, [](BrsBag& b, qint64 id) {
            // Pads the id with zeros to ten digits, so bag 1000 gets "0000001000". Tags are unique
            // and equally long, so an equality test can't settle on length alone and has to
            // compare characters.
            b.bagTag = QStringLiteral("%1").arg(id, 10, 10, QLatin1Char('0'));
        });
        engine.fboMovements =
            grow(engine.fboMovements, kOtherRecords, [](FboMovement& m, qint64 id) { m.id = id; });
        engine.rampTasks =
            grow(engine.rampTasks, kOtherRecords, [](RampServiceTask& r, qint64 id) { r.id = id; });
        engine.isSimulationActive = true;
        // One listener, as in the application (the root widget).
        engine.addListener(&engine, [] { benchmark::ClobberMemory(); });
    }

    // Builds a separate list and only reads the seed, so a caller can pass an engine list and
    // assign the result back to it. The set callback must give each record its own id or tag,
    // because the copies otherwise repeat the seed's.
    template <typename Record, typename Set>
    static QList<Record> grow(const QList<Record>& seed, qint64 count, Set set) {
        QList<Record> list;
        list.reserve(count);
        for (qint64 id = 1; id <= count; ++id) {
            // Cycles through the seed: with three seeded records, id 4 copies index 0 again. The
            // seed must not be empty, since its size is the divisor.
            Record record = seed.at((id - 1) % seed.size());
            set(record, id);
            list.append(record);
        }
        return list;
    }
};

// Operations that insert at the front grow the list; now and then (outside the timing) it is
// cut back so that its size stays between n and 2n.
template <typename Record> void trimFront(benchmark::State& state, QList<Record>& list, qsizetype base) {
    // Waiting for twice the base keeps pauses rare: with a base of 10,000, the cut comes at 20,000
    // entries and the next one 10,000 inserts later. A list that starts shorter than base just
    // grows until it reaches that limit.
    if (list.size() >= 2 * base) {
        state.PauseTiming();
        // Drops entries from the front, where the new ones went in, and keeps the last base
        // entries.
        list.remove(0, list.size() - base);
        state.ResumeTiming();
    }
}

void BM_SimulationTick(benchmark::State& state) {
    LargeAirport airport;
    for (auto _ : state) {
        airport.engine.runSimulationStep();
    }
    state.counters["flights"] = static_cast<double>(airport.engine.flights.size());
}
BENCHMARK(BM_SimulationTick)->Unit(benchmark::kMicrosecond);

void BM_UpdateFlightStatus(benchmark::State& state) {
    LargeAirport airport;
    // The statuses alternate, starting with DELAYED because the flights start as BOARDING, so even
    // the first call asks for a different status.
    const QString statuses[] = {QStringLiteral("DELAYED"), QStringLiteral("BOARDING")};
    int i = 0;
    for (auto _ : state) {
        airport.engine.updateFlightStatus(kFlights, statuses[i++ & 1]);
    }
}
BENCHMARK(BM_UpdateFlightStatus)->Unit(benchmark::kMicrosecond);

void BM_UpdateFlightStatusUnknownId(benchmark::State& state) {
    LargeAirport airport;
    const QString status = QStringLiteral("DELAYED");
    for (auto _ : state) {
        // Ids start at 1, so -1 matches no flight; this is the lookup that fails, to set beside
        // BM_UpdateFlightStatus.
        airport.engine.updateFlightStatus(-1, status);
    }
}
BENCHMARK(BM_UpdateFlightStatusUnknownId)->Unit(benchmark::kMicrosecond);

void BM_AddFlight(benchmark::State& state) {
    LargeAirport airport;
    // A copy, not a reference: inserting into the list can move its elements and would leave a
    // reference dangling.
    const FlightRecord record = airport.engine.flights.first();
    for (auto _ : state) {
        airport.engine.addFlight(record);
        trimFront(state, airport.engine.flights, kFlights);
    }
}
BENCHMARK(BM_AddFlight)->Unit(benchmark::kMicrosecond);

void BM_AllocateStand(benchmark::State& state) {
    LargeAirport airport;
    const QString stand = QStringLiteral("stand");
    const QString statuses[] = {QStringLiteral("OCCUPIED"), QStringLiteral("AVAILABLE")};
    const OptionalText flight = QStringLiteral("QL 1");
    int i = 0;
    for (auto _ : state) {
        airport.engine.allocateResource(statuses[i++ & 1], kOtherRecords, stand, flight);
    }
}
BENCHMARK(BM_AllocateStand)->Unit(benchmark::kMicrosecond);

void BM_ToggleTurnaroundEquipment(benchmark::State& state) {
    LargeAirport airport;
    const QString gpu = QStringLiteral("gpu");
    for (auto _ : state) {
        airport.engine.toggleTurnaroundEquipment(kTurnarounds, gpu);
    }
}
BENCHMARK(BM_ToggleTurnaroundEquipment)->Unit(benchmark::kMicrosecond);

void BM_UpdateTurnaroundProgress(benchmark::State& state) {
    LargeAirport airport;
    const TurnaroundProgress progress{10, 20, 30, 40, 50};
    for (auto _ : state) {
        airport.engine.updateTurnaroundProgress(kTurnarounds, progress);
    }
}
BENCHMARK(BM_UpdateTurnaroundProgress)->Unit(benchmark::kMicrosecond);

void BM_ReconcileBag(benchmark::State& state) {
    LargeAirport airport;
    // Bags are looked up by tag, not by a numeric id, so the last one's tag is read once before
    // timing.
    const QString tag = airport.engine.bags.last().bagTag;
    const QString uld = QStringLiteral("AKE-10492");
    for (auto _ : state) {
        airport.engine.reconcileBag(tag, uld);
    }
}
BENCHMARK(BM_ReconcileBag)->Unit(benchmark::kMicrosecond);

void BM_UpdateFboStatus(benchmark::State& state) {
    LargeAirport airport;
    const QString status = QStringLiteral("SERVICING");
    const OptionalText fuel = QStringLiteral("FUELED");
    for (auto _ : state) {
        airport.engine.updateFboStatus(kOtherRecords, status, fuel);
    }
}
BENCHMARK(BM_UpdateFboStatus)->Unit(benchmark::kMicrosecond);

void BM_UpdateRampTaskStatus(benchmark::State& state) {
    LargeAirport airport;
    const QString status = QStringLiteral("IN_PROGRESS");
    for (auto _ : state) {
        airport.engine.updateRampTaskStatus(kOtherRecords, status);
    }
}
BENCHMARK(BM_UpdateRampTaskStatus)->Unit(benchmark::kMicrosecond);

void BM_LogIncident(benchmark::State& state) {
    LargeAirport airport;
    const QString title = QStringLiteral("FOD on taxiway K");
    const QString severity = QStringLiteral("LOW");
    const QString location = QStringLiteral("Taxiway K");
    const QString description = QStringLiteral("Sweep requested.");
    for (auto _ : state) {
        airport.engine.logIncident(title, severity, location, description);
        // The first cut comes at 2,000 incidents and goes back to 1,000.
        trimFront(state, airport.engine.incidents, kOtherRecords);
    }
}
BENCHMARK(BM_LogIncident)->Unit(benchmark::kMicrosecond);

void BM_GenerateInvoice(benchmark::State& state) {
    LargeAirport airport;
    const QString type = QStringLiteral("A380-800");
    const QString code = QStringLiteral("EK");
    const QString name = QStringLiteral("Emirates");
    for (auto _ : state) {
        airport.engine.generateInvoice(type, code, name, 575.0, 7.0);
        trimFront(state, airport.engine.invoices, kOtherRecords);
    }
}
BENCHMARK(BM_GenerateInvoice)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // As the application's process starts (prepareProcess).
    qel::readSystemTimeZoneOnce();
    QCoreApplication application(argc, argv);
    // Takes the benchmark flags out of argv, so the check that follows sees only what is left over
    // and ends the run with 1 before anything is timed.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // The airports are local to the cases, so they are gone before the application object is
    // destroyed.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
