// Ingest of a large flights answer (100,000 flights) by the engine's data load, served over a
// real local socket, beside the cost of merely parsing the same bytes as JSON.
//
//   IngestFlightsOverSocket   first answer byte sent -> engine.flights replaced (the scripted
//                             server on 127.0.0.1 in this process; the time is taken from the
//                             moment the server starts writing the answer to the moment the
//                             engine sends its next request, which it does right after
//                             replacing the list)
//   IngestFlightsFromReference the whole six-request load against the reference backend server
//                             (a separate process) seeded with 100,000 synthetic flights, when
//                             that server is built
//   ParseJsonOnly             QJsonDocument::fromJson on the same bytes
//   DecodeAndParse            charset check + parse, as the gateway does it
//   ReadFlightRecords         FlightRecord::fromJson for every element of a parsed answer
//
// Bytes per second are answer bytes (MB/s in Google Benchmark's units: 1 MB = 2^20 bytes).
//
// Run: bench_ingest [--benchmark_filter=...]

#include "services/backend_client.h"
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
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace qel;

namespace {

constexpr qint64 kFlights = 100'000;
const QByteArray kApi = QByteArrayLiteral("/backend/api");

// A flights answer with every key the backend sends, values varied per flight.
QByteArray flightsAnswer(qint64 count) {
    static const char* const kStatuses[] = {"SCHEDULED", "BOARDING", "DELAYED", "LANDED", "DEPARTED"};
    QByteArray out;
    out.reserve(count * 620);
    out += R"({"success":true,"data":{"flights":[)";
    for (qint64 i = 0; i < count; ++i) {
        if (i > 0) {
            out += ',';
        }
        const bool departure = i % 2 == 0;
        const QByteArray n = QByteArray::number(i);
        const QByteArray minute = QByteArray::number(i % 60).rightJustified(2, '0');
        const QByteArray hour = QByteArray::number(i / 60 % 24).rightJustified(2, '0');
        out += R"({"id":)" + QByteArray::number(i + 1) + R"(,"dataid":"APT-DXB-9021","flight_number":"QX )" +
               n + R"(","airline_code":"QX","airline_name":"Corvane Air","flight_type":")" +
               (departure ? "DEPARTURE" : "ARRIVAL") + R"(","origin_iata":")" + (departure ? "DXB" : "LHR") +
               R"(","origin_name":")" + (departure ? "Dubai" : "London Heathrow") +
               R"(","destination_iata":")" + (departure ? "LHR" : "DXB") + R"(","destination_name":")" +
               (departure ? "London Heathrow" : "Dubai") + R"(","scheduled_time":"2026-12-15 )" + hour + ':' +
               minute + R"(:00","estimated_time":"2026-12-15T)" + hour + ':' + minute +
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
    // The size of the flights answer, fetched once outside the timing.
    qint64 bytes = 0;
    {
        QNetworkRequest request(QUrl(server.httpBaseUrl().toString() + QStringLiteral("/aodb/flights.php")));
        request.setRawHeader("X-Data-Id", engine.airport.dataId.toUtf8());
        request.setRawHeader("Authorization", "Bearer " + engine.token.toUtf8());
        QNetworkReply* reply = engine.network().get(request);
        QCoro::waitFor(qCoro(reply).waitForFinished());
        bytes = reply->readAll().size();
        reply->deleteLater();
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
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["flights"] = double(loaded);
}
BENCHMARK(IngestFlightsFromReference)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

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
BENCHMARK(ParseJsonOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

void DecodeAndParse(benchmark::State& state) {
    const QByteArray& bytes = answerBytes();
    for (auto _ : state) {
        QJsonDocument document = backend::parseBody(bytes, QByteArrayLiteral("application/json"));
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(DecodeAndParse)->Unit(benchmark::kMillisecond)->Iterations(5);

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
BENCHMARK(ReadFlightRecords)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    std::printf("flights answer: %lld flights, %.1f MB\n", static_cast<long long>(kFlights),
                double(answerBytes().size()) / (1024.0 * 1024.0));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
