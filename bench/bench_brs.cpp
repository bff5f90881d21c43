// Cost of the baggage reconciliation screen on a day's worth of bags (50,000), measured against
// one frame at 60 Hz (16.7 ms), each beside a floor measured in the same run:
//   - a filter change (flight "ALL" <-> "EK 405", a quarter of the bags): refresh, then the
//     whole screen rendered into an image (1280 x 720, scrolled to the table);
//   - a reconcile ("Ramp Load" on a bag in the middle of the list): the engine operation, the
//     refresh its notification triggers, and the paint;
//   - the same two without the paint, and the paint alone (PaintOnly);
//   floors:
//   - Floor_FilterPass: one bare pass over the bags comparing the flight, counting matches
//     (what any filter must at least do);
//   - Floor_DeepCopy: copying the 50,000 bags once (what any change to a list that a view
//     shares costs the engine);
//   - Floor_PaintBlankPage: rendering a blank widget of the same size into the same image.
//
// Run (headless): QT_QPA_PLATFORM=offscreen bench_brs [--benchmark_filter=...]

#include "models/iso_date_time.h"
#include "services/qel_engine.h"
#include "support/memory_stores.h"
#include "theme/app_theme.h"
#include "views/brs/brs_view.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

using namespace qel;

namespace {

constexpr qsizetype kBags = 50'000;
const QSize kViewSize(1280, 720);
const QStringList kFlights = {QStringLiteral("EK 201"), QStringLiteral("EK 405"), QStringLiteral("SQ 495"),
                              QStringLiteral("QR 1")};
const QStringList kStatuses = {QStringLiteral("CHECKED_IN"), QStringLiteral("SCREENED"),
                               QStringLiteral("SORTED"), QStringLiteral("LOADED_RAMP")};

// The seeded bags repeated to kBags entries with unique tags, flights and statuses in turn,
// on screen with both filters at "ALL", scrolled down to the table, refreshed after every
// engine notification as the shell does.
struct BaggageDayScreen {
    test::TestEngine test = test::makeTestEngine();
    QelEngine& engine = *test.engine;
    QWidget window;
    BrsView* view = nullptr;
    QImage frame{kViewSize, QImage::Format_ARGB32_Premultiplied};
    // Indexes of the checked-in bags in the middle half of the list, reconciled in turn.
    QList<qsizetype> pending;
    qsizetype nextPending = 0;

    BaggageDayScreen() {
        const QList<BrsBag> seed = engine.bags;
        QList<BrsBag> bags;
        bags.reserve(kBags);
        for (qsizetype i = 0; i < kBags; ++i) {
            BrsBag bag = seed.at(i % seed.size());
            bag.bagTag = QStringLiteral("01%1").arg(i, 8, 10, QLatin1Char('0'));
            bag.flightNumber = kFlights.at(i % kFlights.size());
            bag.status = kStatuses.at((i / kFlights.size()) % kStatuses.size());
            bag.authorizedToLoad = bag.status == QLatin1String("LOADED_RAMP");
            bags.append(bag);
            if (bag.status == QLatin1String("CHECKED_IN") && i > kBags / 4 && i < 3 * kBags / 4)
                pending.append(i);
        }
        engine.bags = std::move(bags);
        window.resize(kViewSize);
        view = new BrsView(engine, &window);
        view->resize(kViewSize);
        engine.addListener(view, [this] { view->refresh(); });
        window.show();
        QApplication::processEvents();
        QScrollBar* pageBar = view->page()->verticalScrollBar();
        pageBar->setValue(pageBar->maximum());
        paint();
    }

    void paint() { view->render(&frame); }

    // "Ramp Load" on the next checked-in bag, as its row's button does.
    void reconcileNext() {
        if (nextPending == pending.size())
            restorePending();
        const BrsBag& bag = engine.bags.at(pending.at(nextPending++));
        engine.reconcileBag(bag.bagTag, bag.uldContainer.value_or(QStringLiteral("AKE-10492")));
    }

    // Outside the timing: the reconciled bags checked in again.
    void restorePending() {
        for (const qsizetype i : pending) {
            engine.bags[i].status = QStringLiteral("CHECKED_IN");
            engine.bags[i].authorizedToLoad = false;
        }
        nextPending = 0;
        engine.notifyListeners();
    }

    void setFlightFilter(const QString& flight) {
        QComboBox* box = view->flightFilterBox();
        box->setCurrentIndex(box->findData(flight));
    }
};

std::unique_ptr<BaggageDayScreen> sharedScreen;

BaggageDayScreen& screen() {
    if (!sharedScreen)
        sharedScreen = std::make_unique<BaggageDayScreen>();
    return *sharedScreen;
}

const QStringList kFilterFlights = {QStringLiteral("EK 405"), QStringLiteral("ALL")};

void BM_FilterChangeAndPaint(benchmark::State& state) {
    BaggageDayScreen& s = screen();
    std::size_t i = 0;
    for (auto _ : state) {
        s.setFlightFilter(kFilterFlights.at(static_cast<qsizetype>(i++ % 2)));
        s.paint();
    }
    s.setFlightFilter(QStringLiteral("ALL"));
}
BENCHMARK(BM_FilterChangeAndPaint)->Unit(benchmark::kMillisecond);

void BM_FilterChange(benchmark::State& state) {
    BaggageDayScreen& s = screen();
    std::size_t i = 0;
    for (auto _ : state)
        s.setFlightFilter(kFilterFlights.at(static_cast<qsizetype>(i++ % 2)));
    s.setFlightFilter(QStringLiteral("ALL"));
    s.paint();
}
BENCHMARK(BM_FilterChange)->Unit(benchmark::kMillisecond);

void BM_Floor_FilterPass(benchmark::State& state) {
    BaggageDayScreen& s = screen();
    const QString flight = QStringLiteral("EK 405");
    for (auto _ : state) {
        qsizetype matches = 0;
        for (const BrsBag& bag : s.engine.bags) {
            if (bag.flightNumber == flight)
                ++matches;
        }
        benchmark::DoNotOptimize(matches);
    }
}
BENCHMARK(BM_Floor_FilterPass)->Unit(benchmark::kMillisecond);

void BM_ReconcileAndPaint(benchmark::State& state) {
    BaggageDayScreen& s = screen();
    for (auto _ : state) {
        if (s.nextPending == s.pending.size()) {
            state.PauseTiming();
            s.restorePending();
            state.ResumeTiming();
        }
        s.reconcileNext();
        s.paint();
    }
}
BENCHMARK(BM_ReconcileAndPaint)->Unit(benchmark::kMillisecond);

void BM_Reconcile(benchmark::State& state) {
    BaggageDayScreen& s = screen();
    for (auto _ : state) {
        if (s.nextPending == s.pending.size()) {
            state.PauseTiming();
            s.restorePending();
            state.ResumeTiming();
        }
        s.reconcileNext();
    }
    s.paint();
}
BENCHMARK(BM_Reconcile)->Unit(benchmark::kMillisecond);

void BM_PaintOnly(benchmark::State& state) {
    BaggageDayScreen& s = screen();
    for (auto _ : state)
        s.paint();
}
BENCHMARK(BM_PaintOnly)->Unit(benchmark::kMillisecond);

void BM_Floor_DeepCopy(benchmark::State& state) {
    BaggageDayScreen& s = screen();
    for (auto _ : state) {
        QList<BrsBag> copy = s.engine.bags;
        copy.detach();
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_Floor_DeepCopy)->Unit(benchmark::kMillisecond);

void BM_Floor_PaintBlankPage(benchmark::State& state) {
    BaggageDayScreen& s = screen();
    QWidget blank;
    blank.resize(kViewSize);
    for (auto _ : state)
        blank.render(&s.frame);
}
BENCHMARK(BM_Floor_PaintBlankPage)->Unit(benchmark::kMillisecond);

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
    sharedScreen.reset();
    return 0;
}
