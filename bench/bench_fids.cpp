// Cost of the flight information boards on a large airport (10,000 flights, half of them
// departures), against one frame at 60 Hz (16.7 ms):
//   - one rotation step of the operator's board: the six-second timer fires (the board
//     re-reads the engine and changes language), then the whole screen is painted (1280 x 720);
//   - one rotation step of the kiosk at 1920 x 1080 (every third step also flips the type,
//     which lists the other half of the flights);
//   - an engine change (one status) followed by the board's refresh and paint;
//   - a change of type on the board (departures <-> arrivals) and its paint.
// Each figure is printed beside its floor, measured in the same run: painting a blank widget
// of the same size (what any frame of that size costs here), and beside the frame budget.
//
// Run (headless): QT_QPA_PLATFORM=offscreen bench_fids [--benchmark_filter=...]

#include "services/qel_engine.h"
#include "support/memory_stores.h"
#include "theme/app_theme.h"
#include "views/fids/fids_board.h"
#include "views/fids/fids_kiosk_screen.h"
#include "views/fids/fids_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace qel;

namespace {

constexpr qint64 kFlights = 10'000;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;
const QSize kBoardSize(1280, 720);
const QSize kKioskSize(1920, 1080);

// The median time of painting a blank widget of `size` into an image: the floor of any frame.
double blankFrameMs(const QSize& size) {
    QWidget blank;
    blank.setAttribute(Qt::WA_StyledBackground);
    blank.setStyleSheet(QStringLiteral("background: #000000;"));
    blank.resize(size);
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> times;
    for (int i = 0; i < 41; ++i) {
        QElapsedTimer timer;
        timer.start();
        blank.render(&frame);
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::nth_element(times.begin(), times.begin() + 20, times.end());
    return times.at(20);
}

struct LargeAirportBoard {
    test::TestEngine test = test::makeTestEngine();
    QelEngine& engine = *test.engine;
    QWidget window;
    FidsView* view = nullptr;
    FidsKioskScreen* kiosk = nullptr;
    QImage boardFrame{kBoardSize, QImage::Format_ARGB32_Premultiplied};
    QImage kioskFrame{kKioskSize, QImage::Format_ARGB32_Premultiplied};
    double boardFloorMs = blankFrameMs(kBoardSize);
    double kioskFloorMs = blankFrameMs(kKioskSize);

    LargeAirportBoard() {
        const QList<FlightRecord> seed = engine.flights;
        QList<FlightRecord> flights;
        flights.reserve(kFlights);
        for (qint64 id = 1; id <= kFlights; ++id) {
            FlightRecord flight = seed.at((id - 1) % seed.size());
            flight.id = id;
            flight.flightNumber = QStringLiteral("%1 %2").arg(flight.flightNumber.left(2)).arg(id);
            flight.flightType = id % 2 ? QStringLiteral("DEPARTURE") : QStringLiteral("ARRIVAL");
            flights.append(flight);
        }
        engine.flights = std::move(flights);
        window.resize(kBoardSize);
        view = new FidsView(engine, &window);
        view->resize(kBoardSize);
        window.show();
        QApplication::processEvents();
        paintBoard();
    }

    void paintBoard() { view->render(&boardFrame); }
    void paintKiosk() { kiosk->render(&kioskFrame); }

    FidsKioskScreen& openKiosk() {
        if (!kiosk) {
            kiosk = view->openKiosk();
            QApplication::processEvents(); // the window's full-screen resize, before sizing the page
            kiosk->resize(kKioskSize);
            QApplication::processEvents();
            paintKiosk();
        }
        return *kiosk;
    }
};

std::unique_ptr<LargeAirportBoard> sharedBoard;

LargeAirportBoard& board() {
    if (!sharedBoard)
        sharedBoard = std::make_unique<LargeAirportBoard>();
    return *sharedBoard;
}

void step(QTimer* timer) {
    QMetaObject::invokeMethod(timer, "timeout");
}

// Runs `body` once per iteration and reports its mean beside the floor and the frame budget.
template <typename Body> void measure(benchmark::State& state, double floorMs, Body body) {
    QElapsedTimer total;
    total.start();
    for (auto _ : state)
        body();
    const double meanMs =
        static_cast<double>(total.nsecsElapsed()) / 1e6 / static_cast<double>(state.iterations());
    state.counters["mean_ms"] = meanMs;
    state.counters["floor_ms"] = floorMs;
    state.counters["x_floor"] = meanMs / floorMs;
    state.counters["budget_ms"] = kFrameBudgetMs;
    state.counters["x_budget"] = meanMs / kFrameBudgetMs;
}

void BM_BoardRotationStep(benchmark::State& state) {
    LargeAirportBoard& b = board();
    measure(state, b.boardFloorMs, [&] {
        step(b.view->rotationTimer());
        b.paintBoard();
    });
}
BENCHMARK(BM_BoardRotationStep)->Unit(benchmark::kMillisecond);

// The same step split in two: the rebuild alone, and the paint alone.
void BM_BoardRotationRebuildOnly(benchmark::State& state) {
    LargeAirportBoard& b = board();
    measure(state, b.boardFloorMs, [&] { step(b.view->rotationTimer()); });
}
BENCHMARK(BM_BoardRotationRebuildOnly)->Unit(benchmark::kMillisecond);

void BM_BoardPaintOnly(benchmark::State& state) {
    LargeAirportBoard& b = board();
    measure(state, b.boardFloorMs, [&] { b.paintBoard(); });
}
BENCHMARK(BM_BoardPaintOnly)->Unit(benchmark::kMillisecond);

void BM_KioskRotationStep(benchmark::State& state) {
    LargeAirportBoard& b = board();
    FidsKioskScreen& kiosk = b.openKiosk();
    measure(state, b.kioskFloorMs, [&] {
        step(kiosk.rotationTimer());
        b.paintKiosk();
    });
}
BENCHMARK(BM_KioskRotationStep)->Unit(benchmark::kMillisecond);

void BM_KioskTypeFlipStep(benchmark::State& state) {
    LargeAirportBoard& b = board();
    FidsKioskScreen& kiosk = b.openKiosk();
    // Only the steps that flip the type: two plain steps are taken outside the timing.
    measure(state, b.kioskFloorMs, [&] {
        state.PauseTiming();
        while ((kiosk.languageIndex() + 1) % FidsKioskScreen::kStepsPerTypeFlip != 0)
            step(kiosk.rotationTimer());
        state.ResumeTiming();
        step(kiosk.rotationTimer());
        b.paintKiosk();
    });
}
BENCHMARK(BM_KioskTypeFlipStep)->Unit(benchmark::kMillisecond);

void BM_BoardEngineChange(benchmark::State& state) {
    LargeAirportBoard& b = board();
    const QStringList statuses = {QStringLiteral("DELAYED"), QStringLiteral("BOARDING")};
    std::size_t i = 0;
    measure(state, b.boardFloorMs, [&] {
        b.engine.updateFlightStatus(kFlights / 2 + 1, statuses.at(static_cast<qsizetype>(i++ % 2)));
        b.view->refresh();
        b.paintBoard();
    });
}
BENCHMARK(BM_BoardEngineChange)->Unit(benchmark::kMillisecond);

void BM_BoardTypeSwitch(benchmark::State& state) {
    LargeAirportBoard& b = board();
    const QStringList types = {QStringLiteral("ARRIVAL"), QStringLiteral("DEPARTURE")};
    std::size_t i = 0;
    measure(state, b.boardFloorMs, [&] {
        b.view->selectType(types.at(static_cast<qsizetype>(i++ % 2)));
        b.paintBoard();
    });
}
BENCHMARK(BM_BoardTypeSwitch)->Unit(benchmark::kMillisecond);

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
    sharedBoard.reset();
    return 0;
}
