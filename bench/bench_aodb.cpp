// Cost of the flight operations screen on a large airport (10,000 flights), measured against
// one frame at 60 Hz (16.7 ms):
//   - refresh after an engine notification: one status change, or one simulation tick (which
//     boards passengers on every boarding flight, a seventh of the list), then refresh() as
//     the shell calls it;
//   - the paint that follows: the whole screen rendered into an image (1280 x 720);
//   - refresh after a filter change: typing into the search field, switching the type.
//
// Run (headless): QT_QPA_PLATFORM=offscreen bench_aodb [--benchmark_filter=...]

#include "services/qel_engine.h"
#include "support/memory_stores.h"
#include "theme/app_theme.h"
#include "views/aodb/aodb_view.h"
#include "widgets/segmented_selector.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <memory>

using namespace qel;

namespace {

constexpr qint64 kFlights = 10'000;
const QSize kViewSize(1280, 720);
const QStringList kStatuses = {QStringLiteral("DELAYED"), QStringLiteral("BOARDING")};

// The seeded flights repeated to kFlights entries with ids 1..kFlights, on screen.
struct LargeAirportScreen {
    test::TestEngine test = test::makeTestEngine();
    QelEngine& engine = *test.engine;
    QWidget window;
    AodbView* view = nullptr;
    QImage frame{kViewSize, QImage::Format_ARGB32_Premultiplied};

    LargeAirportScreen() {
        const QList<FlightRecord> seed = engine.flights;
        QList<FlightRecord> flights;
        flights.reserve(kFlights);
        for (qint64 id = 1; id <= kFlights; ++id) {
            FlightRecord flight = seed.at((id - 1) % seed.size());
            flight.id = id;
            flight.flightNumber = QStringLiteral("%1 %2").arg(flight.flightNumber.left(2)).arg(id);
            // Boarding flights never fill up, so every tick changes the same flights.
            if (flight.status == QLatin1String("BOARDING"))
                flight.paxBooked = 1'000'000'000;
            flights.append(flight);
        }
        engine.flights = std::move(flights);
        engine.isSimulationActive = true;
        window.resize(kViewSize);
        view = new AodbView(engine, &window);
        view->resize(kViewSize);
        window.show();
        QApplication::processEvents();
        paint();
    }

    // One engine change as the simulation or another screen makes it (the flight in the
    // middle of the list, so the lookup pays half a scan).
    void changeStatus(std::size_t iteration) {
        engine.updateFlightStatus(kFlights / 2, kStatuses.at(static_cast<qsizetype>(iteration % 2)));
    }

    void paint() { view->render(&frame); }
};

// Built on first use, destroyed before the application object.
std::unique_ptr<LargeAirportScreen> sharedScreen;

LargeAirportScreen& screen() {
    if (!sharedScreen)
        sharedScreen = std::make_unique<LargeAirportScreen>();
    return *sharedScreen;
}

void BM_RefreshAfterStatusChange(benchmark::State& state) {
    LargeAirportScreen& s = screen();
    std::size_t i = 0;
    for (auto _ : state) {
        s.changeStatus(i++);
        s.view->refresh();
    }
    s.paint();
}
BENCHMARK(BM_RefreshAfterStatusChange)->Unit(benchmark::kMillisecond);

void BM_RefreshAfterSimulationTick(benchmark::State& state) {
    LargeAirportScreen& s = screen();
    for (auto _ : state) {
        s.engine.runSimulationStep();
        s.view->refresh();
    }
    s.paint();
}
BENCHMARK(BM_RefreshAfterSimulationTick)->Unit(benchmark::kMillisecond);

void BM_PaintAfterRefresh(benchmark::State& state) {
    LargeAirportScreen& s = screen();
    std::size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.changeStatus(i++);
        s.view->refresh();
        state.ResumeTiming();
        s.paint();
    }
}
BENCHMARK(BM_PaintAfterRefresh)->Unit(benchmark::kMillisecond);

void BM_RefreshAndPaint(benchmark::State& state) {
    LargeAirportScreen& s = screen();
    std::size_t i = 0;
    for (auto _ : state) {
        s.changeStatus(i++);
        s.view->refresh();
        s.paint();
    }
}
BENCHMARK(BM_RefreshAndPaint)->Unit(benchmark::kMillisecond);

// Typing one more letter (or deleting it): every flight is searched.
void BM_SearchKeystroke(benchmark::State& state) {
    LargeAirportScreen& s = screen();
    const QStringList texts = {QStringLiteral("du"), QStringLiteral("dub")};
    std::size_t i = 0;
    for (auto _ : state)
        s.view->searchField()->setText(texts.at(static_cast<qsizetype>(i++ % 2)));
    s.view->searchField()->clear();
    s.paint();
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

// All flights <-> arrivals only: the row count changes by thousands.
void BM_TypeSwitch(benchmark::State& state) {
    LargeAirportScreen& s = screen();
    const QStringList types = {QStringLiteral("ARRIVAL"), QStringLiteral("ALL")};
    std::size_t i = 0;
    for (auto _ : state)
        s.view->typeSelector()->setSelectedValue(types.at(static_cast<qsizetype>(i++ % 2)));
    s.view->typeSelector()->setSelectedValue(QStringLiteral("ALL"));
    s.paint();
}
BENCHMARK(BM_TypeSwitch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppTheme::install(app);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sharedScreen.reset();
    return 0;
}
