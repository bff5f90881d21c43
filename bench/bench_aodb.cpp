// Cost of the flight operations screen on a large airport, at 10,000 and at 100,000 flights,
// measured against one frame at 60 Hz (16.7 ms) and the 6 ms a one-record change may take:
//   - refresh after an engine notification: one status change; a simulation tick that moves a
//     few flights; a tick that moves a seventh of them (every boarding flight); then refresh()
//     as the shell calls it;
//   - the paint that follows: the whole screen rendered into an image (1280 x 720);
//   - refresh after a filter change: typing into the search field, switching the type.
//
// First a summary, medians of alternating runs in this run, beside a floor: a plain QTableView
// over a minimal model told that one row changed, then painted (what any table must do to show
// one changed row), and the ratio of the 100,000-flight figure to the 10,000-flight one (a
// refresh that does not grow with the list stays near 1).
//
// Run (headless): QT_QPA_PLATFORM=offscreen bench_aodb [--benchmark_filter=...]

#include "models/iso_date_time.h"
#include "services/qel_engine.h"
#include "support/memory_stores.h"
#include "theme/app_theme.h"
#include "views/aodb/aodb_view.h"
#include "widgets/segmented_selector.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

using namespace qel;

namespace {

const QSize kViewSize(1280, 720);
const QStringList kStatuses = {QStringLiteral("DELAYED"), QStringLiteral("BOARDING")};

// The seeded flights repeated to `count` entries with ids 1..count, on screen. With `fewBoarding`
// only a handful of flights board (a tick moves those); otherwise every seventh one does.
struct LargeAirportScreen {
    test::TestEngine test = test::makeTestEngine();
    QelEngine& engine = *test.engine;
    QWidget window;
    AodbView* view = nullptr;
    QImage frame{kViewSize, QImage::Format_ARGB32_Premultiplied};
    qint64 count;

    LargeAirportScreen(qint64 flightCount, bool fewBoarding) : count(flightCount) {
        const QList<FlightRecord> seed = engine.flights;
        QList<FlightRecord> flights;
        flights.reserve(count);
        for (qint64 id = 1; id <= count; ++id) {
            FlightRecord flight = seed.at((id - 1) % seed.size());
            flight.id = id;
            flight.flightNumber = QStringLiteral("%1 %2").arg(flight.flightNumber.left(2)).arg(id);
            if (flight.status == QLatin1String("BOARDING")) {
                if (fewBoarding && id % (count / 5) != 0)
                    flight.status = QStringLiteral("SCHEDULED");
                else
                    flight.paxBooked = 1'000'000'000; // never fills up: every tick moves it
            }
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

    // One engine change as another screen makes it (the flight in the middle of the list, so
    // the look-up pays half a scan).
    void changeStatus(std::size_t iteration) {
        engine.updateFlightStatus(count / 2, kStatuses.at(static_cast<qsizetype>(iteration % 2)));
    }

    void paint() { view->render(&frame); }
};

// Screens by (flights, few boarding), built on first use, destroyed before the application.
std::map<std::pair<qint64, bool>, std::unique_ptr<LargeAirportScreen>> screens;

LargeAirportScreen& screen(qint64 count, bool fewBoarding = false) {
    auto& slot = screens[{count, fewBoarding}];
    if (!slot)
        slot = std::make_unique<LargeAirportScreen>(count, fewBoarding);
    return *slot;
}

// ---- Floor: a plain table told that one row changed, then painted ----------------------------

class MinimalModel : public QAbstractTableModel {
public:
    explicit MinimalModel(int rows) : _rows(rows) {}
    int rowCount(const QModelIndex& = {}) const override { return _rows; }
    int columnCount(const QModelIndex& = {}) const override { return 10; }
    QVariant data(const QModelIndex& index, int role) const override {
        return role == Qt::DisplayRole ? QVariant(index.row() * 10 + index.column()) : QVariant();
    }
    void touch(int row) { emit dataChanged(index(row, 0), index(row, 9)); }

private:
    int _rows;
};

struct Floor {
    MinimalModel model;
    QTableView view;
    QImage frame{kViewSize, QImage::Format_ARGB32_Premultiplied};
    explicit Floor(int rows) : model(rows) {
        view.setModel(&model);
        view.resize(kViewSize);
        view.show();
        QApplication::processEvents();
    }
};

// ---- Summary -----------------------------------------------------------------------------

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

double milliseconds(const std::function<void()>& work) {
    QElapsedTimer clock;
    clock.start();
    work();
    return double(clock.nsecsElapsed()) / 1e6;
}

void summarise() {
    constexpr int kRounds = 31;
    constexpr qint64 kSizes[] = {10'000, 100'000};
    Floor floor(100'000);
    struct Figures {
        std::vector<double> status, statusAndPaint, fewTick, heavyTick;
    };
    std::map<qint64, Figures> figures;
    std::vector<double> floorTimes;
    for (int round = 0; round < kRounds; ++round) {
        floorTimes.push_back(milliseconds([&] {
            floor.model.touch(round % 100'000);
            floor.view.render(&floor.frame);
        }));
        for (const qint64 size : kSizes) {
            LargeAirportScreen& s = screen(size);
            Figures& f = figures[size];
            f.status.push_back(milliseconds([&] {
                s.changeStatus(std::size_t(round));
                s.view->refresh();
            }));
            f.statusAndPaint.push_back(milliseconds([&] {
                s.changeStatus(std::size_t(round) + 1);
                s.view->refresh();
                s.paint();
            }));
            LargeAirportScreen& few = screen(size, true);
            f.fewTick.push_back(milliseconds([&] {
                few.engine.runSimulationStep();
                few.view->refresh();
            }));
            if (round < 7) {
                f.heavyTick.push_back(milliseconds([&] {
                    s.engine.runSimulationStep();
                    s.view->refresh();
                }));
            }
        }
    }
    const double floorMs = median(floorTimes);
    std::printf("Flight operations screen, medians of %d alternating runs (target: a one-record change "
                "refreshes in <= 6 ms at 100,000 flights)\n",
                kRounds);
    std::printf("  floor: plain QTableView, one row announced and the view painted   %7.3f ms\n", floorMs);
    const auto line = [&](const char* what, std::vector<double> Figures::*series) {
        const double small = median(figures[10'000].*series);
        const double large = median(figures[100'000].*series);
        std::printf("  %-44s 10k %7.3f ms   100k %7.3f ms   100k/10k %5.2f   100k/floor %6.1f\n", what, small,
                    large, large / small, large / floorMs);
    };
    line("status change, refresh", &Figures::status);
    line("status change, refresh and paint", &Figures::statusAndPaint);
    line("tick moving five flights, refresh", &Figures::fewTick);
    line("tick moving a seventh of them, refresh", &Figures::heavyTick);
    // Selecting the screen builds it anew (its filters reset): every flight is filtered and copied.
    for (const qint64 size : kSizes) {
        LargeAirportScreen& s = screen(size);
        std::vector<double> opens;
        for (int round = 0; round < 5; ++round) {
            opens.push_back(milliseconds([&] {
                AodbView view(s.engine, &s.window);
                view.resize(kViewSize);
            }));
        }
        std::printf("  opening the screen (built and filled)        %s %7.3f ms\n",
                    size == 10'000 ? "10k " : "100k", median(opens));
    }
    std::fflush(stdout);
}

// ---- Google Benchmark cases ----------------------------------------------------------------

void BM_RefreshAfterStatusChange(benchmark::State& state) {
    LargeAirportScreen& s = screen(state.range(0));
    std::size_t i = 0;
    for (auto _ : state) {
        s.changeStatus(i++);
        s.view->refresh();
    }
    s.paint();
}
BENCHMARK(BM_RefreshAfterStatusChange)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_RefreshAfterSimulationTick(benchmark::State& state) {
    LargeAirportScreen& s = screen(state.range(0));
    for (auto _ : state) {
        s.engine.runSimulationStep();
        s.view->refresh();
    }
    s.paint();
}
BENCHMARK(BM_RefreshAfterSimulationTick)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_PaintAfterRefresh(benchmark::State& state) {
    LargeAirportScreen& s = screen(state.range(0));
    std::size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.changeStatus(i++);
        s.view->refresh();
        state.ResumeTiming();
        s.paint();
    }
}
BENCHMARK(BM_PaintAfterRefresh)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Typing one more letter (or deleting it): every flight is searched.
void BM_SearchKeystroke(benchmark::State& state) {
    LargeAirportScreen& s = screen(state.range(0));
    const QStringList texts = {QStringLiteral("du"), QStringLiteral("dub")};
    std::size_t i = 0;
    for (auto _ : state)
        s.view->searchField()->setText(texts.at(static_cast<qsizetype>(i++ % 2)));
    s.view->searchField()->clear();
    s.paint();
}
BENCHMARK(BM_SearchKeystroke)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// All flights <-> arrivals only: the row count changes by thousands.
void BM_TypeSwitch(benchmark::State& state) {
    LargeAirportScreen& s = screen(state.range(0));
    const QStringList types = {QStringLiteral("ARRIVAL"), QStringLiteral("ALL")};
    std::size_t i = 0;
    for (auto _ : state)
        s.view->typeSelector()->setSelectedValue(types.at(static_cast<qsizetype>(i++ % 2)));
    s.view->typeSelector()->setSelectedValue(QStringLiteral("ALL"));
    s.paint();
}
BENCHMARK(BM_TypeSwitch)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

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
    if (!qEnvironmentVariableIsSet("QEL_BENCH_NO_SUMMARY"))
        summarise();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    screens.clear();
    return 0;
}
