// Cost of the flight information boards on a large airport (10,000 flights, half of them
// departures), against one frame at 60 Hz (16.7 ms):
//   - one rotation step of the operator's board: the six-second timer fires (the board
//     re-reads the engine and changes language), then the whole screen is painted (1280 x 720);
//   - one rotation step of the kiosk at 1920 x 1080 (every third step also flips the type,
//     which lists the other half of the flights);
//   - an engine change (one status) followed by the board's refresh and paint;
//   - a change of type on the board (departures <-> arrivals) and its paint.
// Each figure is printed beside two floors measured in the same run, painting a blank widget of
// the same size and drawing the visible rows' texts straight onto an image with QPainter, and
// beside the frame budget. The machine is shared: compare the processor time (cpu_ms) with the
// floors, as the wall-clock time includes waiting for the processor.
//
// Run (headless): QT_QPA_PLATFORM=offscreen bench_fids [--benchmark_filter=...]

#include "models/iso_date_time.h"
#include "services/qel_engine.h"
#include "support/memory_stores.h"
#include "theme/app_theme.h"
#include "views/fids/fids_board.h"
#include "views/fids/fids_board_delegate.h"
#include "views/fids/fids_board_model.h"
#include "views/fids/fids_kiosk_screen.h"
#include "views/fids/fids_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

using namespace qel;

namespace {

constexpr qint64 kFlights = 10'000;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;
const QSize kBoardSize(1280, 720);
const QSize kKioskSize(1920, 1080);

double cpuMsSince(std::clock_t start) {
    return static_cast<double>(std::clock() - start) * 1000.0 / CLOCKS_PER_SEC;
}

// The median processor time of painting a blank widget of `size` into an image: the floor of any frame.
double blankFrameMs(const QSize& size) {
    QWidget blank;
    blank.setAttribute(Qt::WA_StyledBackground);
    blank.setStyleSheet(QStringLiteral("background: #000000;"));
    blank.resize(size);
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> times;
    for (int i = 0; i < 41; ++i) {
        const std::clock_t start = std::clock();
        blank.render(&frame);
        times.push_back(cpuMsSince(start));
    }
    std::nth_element(times.begin(), times.begin() + 20, times.end());
    return times.at(20);
}

// The median processor time of drawing the texts of the rows a board shows straight onto a black image
// of `size` with QPainter, in the board's fonts and columns: the floor of any board that shows
// these texts, without widgets, styles or a model/view.
double rawTextFrameMs(const FidsBoard& board, const QSize& size) {
    const FidsBoardModel& model = *board.model();
    const FidsBoardDelegate& delegate = *board.delegate();
    const fids::FidsBoardStyle& style = board.style();
    const int rows = qMin(model.rowCount(), size.height() / style.rowHeight + 1);
    QStringList texts;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < FidsBoardModel::ColumnCount; ++column)
            texts.append(model.index(row, column).data().toString());
    }
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> times;
    for (int i = 0; i < 41; ++i) {
        const std::clock_t start = std::clock();
        frame.fill(Qt::black);
        QPainter painter(&frame);
        painter.setPen(Qt::white);
        for (int row = 0; row < rows; ++row) {
            int x = 0;
            for (int column = 0; column < FidsBoardModel::ColumnCount; ++column) {
                painter.setFont(delegate.cellFont(column));
                painter.drawText(x, row * style.rowHeight + style.rowHeight / 2,
                                 texts.at(row * FidsBoardModel::ColumnCount + column));
                x += column < FidsBoardModel::StatusColumn ? style.columnWidth(column) : 0;
            }
        }
        painter.end();
        times.push_back(cpuMsSince(start));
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
    double boardBlankMs = blankFrameMs(kBoardSize);
    double kioskBlankMs = blankFrameMs(kKioskSize);
    double boardTextMs = 0;
    double kioskTextMs = 0;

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
        boardTextMs = rawTextFrameMs(*view->board(), kBoardSize);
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
            kioskTextMs = rawTextFrameMs(*kiosk->board(), kKioskSize);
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

struct Floors {
    double blankMs;
    double textMs;
};

// Runs `body` once per iteration and reports its mean (wall clock and processor time of this
// process) beside the two floors and the frame budget.
template <typename Body> void measure(benchmark::State& state, Floors floors, Body body) {
    QElapsedTimer total;
    total.start();
    const std::clock_t cpuStart = std::clock();
    for (auto _ : state)
        body();
    const double iterations = static_cast<double>(state.iterations());
    const double meanMs = static_cast<double>(total.nsecsElapsed()) / 1e6 / iterations;
    const double cpuMs = cpuMsSince(cpuStart) / iterations;
    state.counters["wall_ms"] = meanMs;
    state.counters["cpu_ms"] = cpuMs;
    state.counters["blank_floor_ms"] = floors.blankMs;
    state.counters["text_floor_ms"] = floors.textMs;
    state.counters["cpu_x_blank_floor"] = cpuMs / floors.blankMs;
    state.counters["cpu_x_text_floor"] = floors.textMs > 0 ? cpuMs / floors.textMs : 0;
    state.counters["budget_ms"] = kFrameBudgetMs;
    state.counters["cpu_x_budget"] = cpuMs / kFrameBudgetMs;
}

void BM_BoardRotationStep(benchmark::State& state) {
    LargeAirportBoard& b = board();
    measure(state, Floors{b.boardBlankMs, b.boardTextMs}, [&] {
        step(b.view->rotationTimer());
        b.paintBoard();
    });
}
BENCHMARK(BM_BoardRotationStep)->Unit(benchmark::kMillisecond);

// The same step split in two: the rebuild alone, and the paint alone.
void BM_BoardRotationRebuildOnly(benchmark::State& state) {
    LargeAirportBoard& b = board();
    measure(state, Floors{b.boardBlankMs, b.boardTextMs}, [&] { step(b.view->rotationTimer()); });
}
BENCHMARK(BM_BoardRotationRebuildOnly)->Unit(benchmark::kMillisecond);

void BM_BoardPaintOnly(benchmark::State& state) {
    LargeAirportBoard& b = board();
    measure(state, Floors{b.boardBlankMs, b.boardTextMs}, [&] { b.paintBoard(); });
}
BENCHMARK(BM_BoardPaintOnly)->Unit(benchmark::kMillisecond);

void BM_KioskRotationStep(benchmark::State& state) {
    LargeAirportBoard& b = board();
    FidsKioskScreen& kiosk = b.openKiosk();
    measure(state, Floors{b.kioskBlankMs, b.kioskTextMs}, [&] {
        step(kiosk.rotationTimer());
        b.paintKiosk();
    });
}
BENCHMARK(BM_KioskRotationStep)->Unit(benchmark::kMillisecond);

void BM_KioskTypeFlipStep(benchmark::State& state) {
    LargeAirportBoard& b = board();
    FidsKioskScreen& kiosk = b.openKiosk();
    // Only the steps that flip the type: two plain steps are taken outside the timing.
    measure(state, Floors{b.kioskBlankMs, b.kioskTextMs}, [&] {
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
    measure(state, Floors{b.boardBlankMs, b.boardTextMs}, [&] {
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
    measure(state, Floors{b.boardBlankMs, b.boardTextMs}, [&] {
        b.view->selectType(types.at(static_cast<qsizetype>(i++ % 2)));
        b.paintBoard();
    });
}
BENCHMARK(BM_BoardTypeSwitch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // As the application's process starts (prepareProcess).
    qel::readSystemTimeZoneOnce();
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
