// Ingest of a large flights answer (100,000 flights): answer bytes to records, the user-interface
// thread during a load, and the memory a load takes.
//
// First a summary, measured side by side in this run, each figure beside its floor:
//   - answer bytes to records: readDataAnswer (what the worker thread runs) against a raw
//     simdjson parse of the same bytes (DOM, parser reused), medians of alternating runs, and
//     QJsonDocument + fromJson for comparison; also a season's worth of distinct local times;
//   - a sign-in with its data load against the reference server (a separate process) seeded
//     with 100,000 flights: the longest gap of a 1 ms heartbeat timer on the user-interface
//     thread, and the peak memory the load added (VmHWM) against the flights answer's size.
// Then the Google Benchmark cases:
//   IngestFlightsOverSocket   first answer byte sent -> engine.flights replaced (scripted server
//                             on 127.0.0.1 in this process)
//   IngestFlightsFromReference the whole six-request load against the reference server
//   RawSimdjsonParse          the floor: simdjson's DOM parse of the bytes
//   ReadFlightsAnswer         readDataAnswer on the bytes
//   ReadSeasonAnswer          the same on a season's answer (nearly every local time distinct)
//   ParseJsonOnly, DecodeAndParse, ReadFlightRecords   the former path: QJsonDocument, fromJson
//
// Bytes per second are answer bytes (MB/s in Google Benchmark's units: 1 MB = 2^20 bytes).
//
// Run: bench_ingest [--benchmark_filter=...]   (Linux: the memory figure reads /proc/self)

#include "models/iso_date_time.h"
#include "heartbeat.h"
#include "services/backend_client.h"
#include "services/data_answer.h"
#include "services/qel_engine.h"
#include "support/fixture_http_server.h"
#include "support/memory_stores.h"
#if defined(QEL_BACKEND_SERVER_PATH) && __has_include("support/backend_process.h")
#include "support/backend_process.h"
#define QEL_BENCH_REFERENCE 1
#endif

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace qel;

namespace {

constexpr qint64 kFlights = 100'000;
const QByteArray kApi = QByteArrayLiteral("/backend/api");
const QList<backend::ListRequest> kFlightList = {{QLatin1StringView("flights"), backend::RecordKind::Flight}};

// A flights answer with every key the backend sends, values varied per flight. Scheduled times
// are local (no zone): on one day at whole minutes, or, with `season`, spread over half a year
// at whole minutes, so that nearly every one is a different local time.
QByteArray flightsAnswer(qint64 count, bool season = false) {
    static const char* const kStatuses[] = {"SCHEDULED", "BOARDING", "DELAYED", "LANDED", "DEPARTED"};
    QByteArray out;
    out.reserve(count * 620 + backend::kAnswerPadding);
    out += R"({"success":true,"data":{"flights":[)";
    const QDate firstDay(2026, 10, 1);
    for (qint64 i = 0; i < count; ++i) {
        if (i > 0) {
            out += ',';
        }
        const bool departure = i % 2 == 0;
        const QByteArray n = QByteArray::number(i);
        const qint64 minuteOfSeason = season ? (i * 131) % (182 * 24 * 60) : i % (24 * 60);
        const QByteArray day =
            firstDay.addDays(season ? minuteOfSeason / (24 * 60) : 75).toString(Qt::ISODate).toLatin1();
        const QByteArray minute = QByteArray::number(minuteOfSeason % 60).rightJustified(2, '0');
        const QByteArray hour = QByteArray::number(minuteOfSeason / 60 % 24).rightJustified(2, '0');
        out += R"({"id":)" + QByteArray::number(i + 1) + R"(,"dataid":"APT-DXB-9021","flight_number":"QX )" +
               n + R"(","airline_code":"QX","airline_name":"Corvane Air","flight_type":")" +
               (departure ? "DEPARTURE" : "ARRIVAL") + R"(","origin_iata":")" + (departure ? "DXB" : "LHR") +
               R"(","origin_name":")" + (departure ? "Dubai" : "London Heathrow") +
               R"(","destination_iata":")" + (departure ? "LHR" : "DXB") + R"(","destination_name":")" +
               (departure ? "London Heathrow" : "Dubai") + R"(","scheduled_time":")" + day + ' ' + hour +
               ':' + minute + R"(:00","estimated_time":")" + day + 'T' + hour + ':' + minute +
               R"(:00Z","actual_time":null,"aircraft_type":"B777-300ER","registration":"A6-E)" + n +
               R"(","mtow_tonnes":"351.5","stand_code":"A)" + QByteArray::number(i % 40) +
               R"(","gate_code":"A-)" + QByteArray::number(i % 30) +
               R"(","carousel_code":null,"runway":"30R","pax_booked":)" + QByteArray::number(300 + i % 100) +
               R"(,"pax_boarded":)" + QByteArray::number(i % 300) + R"(,"baggage_pieces":)" +
               QByteArray::number(i % 500) + R"(,"status":")" + kStatuses[i % 5] +
               R"(","delay_reason":null})";
    }
    out += "]}}";
    return out;
}

const QByteArray& answerBytes() {
    static const QByteArray bytes = flightsAnswer(kFlights);
    return bytes;
}

const QByteArray& seasonAnswerBytes() {
    static const QByteArray bytes = flightsAnswer(kFlights, true);
    return bytes;
}

// ---- Measuring ---------------------------------------------------------------------------

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

double millisecondsOf(const std::function<void()>& work) {
    QElapsedTimer clock;
    clock.start();
    work();
    return double(clock.nsecsElapsed()) / 1e6;
}

// A line of /proc/self/status in kB ("VmRSS:", "VmHWM:"); -1 where there is none.
qint64 statusKb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Makes VmHWM start again from the current resident size.
bool resetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// ---- Summary -----------------------------------------------------------------------------

double rawSimdjsonParse(simdjson::dom::parser& parser, const QByteArray& bytes) {
    return millisecondsOf([&] {
        simdjson::dom::element root;
        if (parser.parse(bytes.constData(), size_t(bytes.size()), false).get(root))
            std::printf("  (simdjson refused the answer)\n");
    });
}

double readAnswer(const QByteArray& bytes, qsizetype* flights = nullptr) {
    const QDateTime now = QDateTime::currentDateTime();
    backend::DataAnswer answer;
    const double ms = millisecondsOf(
        [&] { answer = backend::readDataAnswer(bytes, "application/json", kFlightList, now); });
    if (!answer.readFast || !answer.failure.isEmpty() || answer.lists.isEmpty())
        std::printf("  (the answer was not read by the fast reader: %s)\n", qPrintable(answer.failure));
    if (flights && !answer.lists.isEmpty())
        *flights = std::get<QList<FlightRecord>>(answer.lists.first().records).size();
    return ms;
}

void summariseReading(const char* name, const QByteArray& bytes) {
    constexpr int kRounds = 7;
    simdjson::dom::parser parser;
    rawSimdjsonParse(parser, bytes); // the parser's buffers, once
    std::vector<double> floors;
    std::vector<double> readers;
    qsizetype flights = 0;
    for (int round = 0; round < kRounds; ++round) {
        floors.push_back(rawSimdjsonParse(parser, bytes));
        readers.push_back(readAnswer(bytes, &flights));
    }
    const double floor = median(floors);
    const double reader = median(readers);
    std::printf("%s (%lld flights read, %.1f MB), medians of %d alternating runs:\n", name,
                static_cast<long long>(flights), double(bytes.size()) / (1024.0 * 1024.0), kRounds);
    std::printf("  floor   raw simdjson parse (DOM, parser reused)   %8.1f ms\n", floor);
    std::printf(
        "  reader  readDataAnswer, bytes to records          %8.1f ms   %.2fx the floor (target <= 4x)\n",
        reader, reader / floor);
}

void summariseQtReading(const QByteArray& bytes) {
    const QDateTime now = QDateTime::currentDateTime();
    const double ms = millisecondsOf([&] {
        const backend::DataAnswer answer =
            backend::readDataAnswerWithQt(bytes, "application/json", kFlightList, now);
        benchmark::DoNotOptimize(answer);
    });
    std::printf("  former  QJsonDocument + fromJson (one run)        %8.1f ms\n", ms);
}

#ifdef QEL_BENCH_REFERENCE
void summariseLoadFromReference() {
    test::BackendProcess server(test::defaultBackendExecutable());
    test::BackendSeedOptions seed;
    seed.syntheticFlights = kFlights;
    if (!server.seed(seed) || !server.start()) {
        std::printf("Load from the reference server: not available (%s)\n",
                    qPrintable(server.commandOutput() + server.output()));
        return;
    }
    test::TestEngine test = test::makeTestEngine({}, server.httpBaseUrl().toString());
    QelEngine& engine = *test.engine;

    Heartbeat heartbeat;
    const qint64 residentBefore = statusKb("VmRSS:");
    const bool peakReset = resetPeakMemory();
    heartbeat.start();
    QElapsedTimer clock;
    clock.start();
    const LoginResult login =
        QCoro::waitFor(engine.loginOnBackend(QStringLiteral("admin"), seed.adminPassword, false));
    const double signInMs = double(clock.nsecsElapsed()) / 1e6;
    const double longestGap = heartbeat.stop();
    const qint64 peak = statusKb("VmHWM:");
    if (!login.success || engine.flights.size() < kFlights) {
        std::printf("Load from the reference server: the sign-in or its load failed\n");
        return;
    }

    // The size of the flights answer, fetched once after the measurement.
    qint64 bytes = 0;
    {
        QNetworkRequest request(QUrl(server.httpBaseUrl().toString() + QStringLiteral("/aodb/flights.php")));
        request.setRawHeader("X-Data-Id", engine.airport.dataId.toUtf8());
        request.setRawHeader("Authorization", "Bearer " + engine.token.toUtf8());
        QNetworkReply* reply = engine.network()->get(request);
        QCoro::waitFor(qCoro(reply).waitForFinished());
        bytes = reply->readAll().size();
        reply->deleteLater();
    }
    const double answerMb = double(bytes) / (1024.0 * 1024.0);
    std::printf(
        "Sign-in with its data load from the reference server (%lld flights, flights answer %.1f MB):\n",
        static_cast<long long>(engine.flights.size()), answerMb);
    std::printf("  sign-in and six requests                          %8.1f ms\n", signInMs);
    std::printf(
        "  longest gap of a 1 ms heartbeat on the UI thread  %8.1f ms   (floor 1 ms; target <= 16 ms)\n",
        longestGap);
    if (peakReset && residentBefore >= 0 && peak >= 0) {
        const double addedMb = double(peak - residentBefore) / 1024.0;
        std::printf("  peak memory added by the load                     %8.1f MB   %.2fx the answer (target "
                    "<= 2.5x)\n",
                    addedMb, addedMb / answerMb);
    } else {
        std::printf("  peak memory: not measurable here (no /proc/self)\n");
    }
}
#endif

// ---- Google Benchmark cases ----------------------------------------------------------------

void IngestFlightsOverSocket(benchmark::State& state) {
    test::FixtureHttpServer server;
    if (!server.listen()) {
        state.SkipWithError("cannot listen on 127.0.0.1");
        return;
    }
    server.setResponse(kApi + "/aodb/flights.php", test::CannedResponse::json(answerBytes()));
    test::TestEngine test = test::makeTestEngine({}, server.origin() + QString::fromLatin1(kApi));
    QelEngine& engine = *test.engine;

    // The server answers the flights request as soon as it is recorded; the engine sends the
    // resources request right after replacing the flights.
    QElapsedTimer clock;
    qint64 answerStarts = -1;
    qint64 listReplaced = -1;
    QObject::connect(&server, &test::FixtureHttpServer::requestReceived, &server,
                     [&](const test::RecordedRequest& request) {
                         if (request.path.endsWith("/aodb/flights.php")) {
                             answerStarts = clock.nsecsElapsed();
                         } else if (request.path.endsWith("/rms/resources.php")) {
                             listReplaced = clock.nsecsElapsed();
                         }
                     });
    for (auto _ : state) {
        engine.flights.clear();
        answerStarts = listReplaced = -1;
        clock.start();
        QCoro::waitFor(engine.fetchAllDataFromBackend());
        if (answerStarts < 0 || listReplaced < 0 || engine.flights.size() != kFlights) {
            state.SkipWithError("the flights answer was not ingested");
            return;
        }
        state.SetIterationTime(double(listReplaced - answerStarts) / 1e9);
    }
    state.SetBytesProcessed(state.iterations() * answerBytes().size());
    state.counters["flights"] = double(engine.flights.size());
}
BENCHMARK(IngestFlightsOverSocket)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

#ifdef QEL_BENCH_REFERENCE
// Against the reference server (a separate process answering from its database) only the
// whole data load is visible from outside: six requests, of which the flights answer is all
// but a few kilobytes. The span includes the server's own work.
void IngestFlightsFromReference(benchmark::State& state) {
    test::BackendProcess server(test::defaultBackendExecutable());
    test::BackendSeedOptions seed;
    seed.syntheticFlights = kFlights;
    if (!server.seed(seed) || !server.start()) {
        state.SkipWithError(qPrintable(QStringLiteral("reference server not available: ") +
                                       server.commandOutput() + server.output()));
        return;
    }
    test::TestEngine test = test::makeTestEngine({}, server.httpBaseUrl().toString());
    QelEngine& engine = *test.engine;
    const LoginResult login =
        QCoro::waitFor(engine.loginOnBackend(QStringLiteral("admin"), seed.adminPassword, false));
    const qint64 loaded = engine.flights.size();
    if (!login.success || loaded < kFlights) {
        state.SkipWithError("sign-in and first load on the reference server failed");
        return;
    }
    QElapsedTimer clock;
    for (auto _ : state) {
        engine.flights.clear();
        clock.start();
        QCoro::waitFor(engine.fetchAllDataFromBackend());
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (engine.flights.size() != loaded) {
            state.SkipWithError("the flights answer was not ingested");
            return;
        }
    }
    state.counters["flights"] = double(loaded);
}
BENCHMARK(IngestFlightsFromReference)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

void RawSimdjsonParse(benchmark::State& state) {
    const QByteArray& bytes = answerBytes();
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(bytes.constData(), size_t(bytes.size()), false).get(root)) {
            state.SkipWithError("parse failed");
            return;
        }
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(RawSimdjsonParse)->Unit(benchmark::kMillisecond)->Iterations(5);

void readFlights(benchmark::State& state, const QByteArray& bytes) {
    const QDateTime now = QDateTime::currentDateTime();
    for (auto _ : state) {
        backend::DataAnswer answer = backend::readDataAnswer(bytes, "application/json", kFlightList, now);
        if (!answer.readFast) {
            state.SkipWithError("not read by the fast reader");
            return;
        }
        benchmark::DoNotOptimize(answer);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
void ReadFlightsAnswer(benchmark::State& state) {
    readFlights(state, answerBytes());
}
BENCHMARK(ReadFlightsAnswer)->Unit(benchmark::kMillisecond)->Iterations(5);

void ReadSeasonAnswer(benchmark::State& state) {
    readFlights(state, seasonAnswerBytes());
}
BENCHMARK(ReadSeasonAnswer)->Unit(benchmark::kMillisecond)->Iterations(5);

void ParseJsonOnly(benchmark::State& state) {
    const QByteArray& bytes = answerBytes();
    for (auto _ : state) {
        QJsonParseError error{};
        QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        benchmark::DoNotOptimize(document);
        if (error.error != QJsonParseError::NoError) {
            state.SkipWithError("parse failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(ParseJsonOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

void DecodeAndParse(benchmark::State& state) {
    const QByteArray& bytes = answerBytes();
    for (auto _ : state) {
        QJsonDocument document = backend::parseBody(bytes, QByteArrayLiteral("application/json"));
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(DecodeAndParse)->Unit(benchmark::kMillisecond)->Iterations(3);

void ReadFlightRecords(benchmark::State& state) {
    const QJsonArray flights =
        QJsonDocument::fromJson(answerBytes()).object().value("data").toObject().value("flights").toArray();
    const QDateTime now = QDateTime::currentDateTime();
    for (auto _ : state) {
        QList<FlightRecord> records;
        records.reserve(flights.size());
        for (const QJsonValue& element : flights) {
            records.append(FlightRecord::fromJson(element.toObject(), now));
        }
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(state.iterations() * answerBytes().size());
    state.counters["flights"] = double(flights.size());
}
BENCHMARK(ReadFlightRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    // As the application's process starts (prepareProcess).
    qel::readSystemTimeZoneOnce();
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    const bool summary = !qEnvironmentVariableIsSet("QEL_BENCH_NO_SUMMARY");
    if (summary) {
        std::printf("simdjson kernel: %s\n", simdjson::get_active_implementation()->name().data());
#ifdef QEL_BENCH_REFERENCE
        summariseLoadFromReference();
#endif
        summariseReading("Answer bytes to records, one day of local times", answerBytes());
        summariseQtReading(answerBytes());
        summariseReading("Answer bytes to records, a season of distinct local times", seasonAnswerBytes());
        std::fflush(stdout);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
