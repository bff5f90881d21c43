// What the costliest answers the size limit lets through take from the client: the peak memory
// (VmHWM) of a data load of each, with the limits halvern is built with, beside its floor.
//
// Each answer is served from a scripted server in this process on 127.0.0.1; each load runs in
// a process of its own (this program, started again), so that one answer's memory, held by the
// allocator after it is freed, does not count for the next:
//   load   the engine's data load (fetchAllDataFromBackend) with the build's request limits;
//          the endpoint of the case answers, the other five say no
//   floor  the same bytes received by the same transport and kept, not read (backend::fetch)
// Printed: the peak of each process, the load's beside its floor and the 1 GiB target, and what
// came of the load (records taken, or the failure it logged). A load process is also bounded in
// address space, so that a bound that fails ends its process rather than the machine.
//
// First, what keeping count costs: readDataAnswer on 100,000 flights with the build's limits
// beside the same reading without limits (medians of alternating runs).
//
// Run: bench_answer_bounds            (Linux: reads /proc/self/status)
//      taskset -c 0,1 bench_answer_bounds   on two cores

#include "build_config.h"
#include "models/iso_date_time.h"
#include "services/backend_client.h"
#include "services/data_answer.h"
#include "services/qel_engine.h"
#include "support/fixture_http_server.h"
#include "support/memory_stores.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace qel;

namespace {

const QByteArray kApi = QByteArrayLiteral("/backend/api");
const QByteArray kFlightsPath = QByteArrayLiteral("/aodb/flights.php");
const QByteArray kResourcesPath = QByteArrayLiteral("/rms/resources.php");
constexpr qint64 kMiB = 1024 * 1024;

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

// ---- The answers -----------------------------------------------------------------------------

QByteArray envelope(const QByteArray& data) {
    return R"({"success":true,"data":)" + data + '}';
}

// The elements made by `element(i)`, at most `most`, joined by commas, as many as fit `bytes`.
QByteArray elements(qint64 most, qint64 bytes, const std::function<QByteArray(qint64)>& element) {
    QByteArray out;
    out.reserve(bytes + 64);
    for (qint64 i = 0; i < most; ++i) {
        const QByteArray next = element(i);
        if (out.size() + next.size() + 1 > bytes)
            break;
        if (i > 0)
            out += ',';
        out += next;
    }
    return out;
}

// A success answer with one list under "data", the whole at most `bytes` long.
QByteArray listOf(const QByteArray& key, qint64 most, qint64 bytes,
                  const std::function<QByteArray(qint64)>& element) {
    const QByteArray head = R"({"success":true,"data":{")" + key + R"(":[)";
    return head + elements(most, bytes - head.size() - 3, element) + "]}}";
}

// A flight as the reference backend writes it, its values varied by `i`.
QByteArray realFlight(qint64 i) {
    const QByteArray n = QByteArray::number(i);
    const QByteArray minute = QByteArray::number(i % 60).rightJustified(2, '0');
    const QByteArray hour = QByteArray::number(i / 60 % 24).rightJustified(2, '0');
    return R"({"id":)" + QByteArray::number(i + 1) + R"(,"dataid":"APT-DXB-9021","flight_number":"QX )" + n +
           R"(","airline_code":"QX","airline_name":"Corvane Air","flight_type":"DEPARTURE","origin_iata":"DXB",)"
           R"("origin_name":"Dubai","destination_iata":"LHR","destination_name":"London Heathrow",)"
           R"("scheduled_time":"2026-12-15 )" +
           hour + ':' + minute + R"(:00","estimated_time":"2026-12-15T)" + hour + ':' + minute +
           R"(:00Z","actual_time":null,"aircraft_type":"B777-300ER","registration":"A6-E)" + n +
           R"(","mtow_tonnes":"351.5","stand_code":"A)" + QByteArray::number(i % 40) +
           R"(","gate_code":"A-)" + QByteArray::number(i % 30) +
           R"(","carousel_code":null,"runway":"30R","pax_booked":)" + QByteArray::number(300 + i % 100) +
           R"(,"pax_boarded":)" + QByteArray::number(i % 300) +
           R"(,"baggage_pieces":12,"status":"BOARDING","delay_reason":null})";
}

// A flight of every text a record keeps, each short and met nowhere else: as much memory as
// a few bytes of answer can make.
QByteArray distinctTextsFlight(qint64 i) {
    static const char* const kKeys[] = {
        "flight_number",    "airline_name",     "flight_type",   "origin_iata",  "origin_name",
        "destination_iata", "destination_name", "aircraft_type", "registration", "stand_code",
        "gate_code",        "carousel_code",    "status"};
    QByteArray out = "{";
    int k = 0;
    for (const char* key : kKeys) {
        if (k > 0)
            out += ',';
        out += '"' + QByteArray(key) + R"(":")" + QByteArray::number(i * 13 + k++, 36) + '"';
    }
    return out + '}';
}

struct Case {
    const char* name;
    QByteArray path;
    QByteArray contentType;
    std::function<QByteArray()> make;
};

QList<Case> cases() {
    const qint64 cap = build::kAnswerMaxBytes;
    const QByteArray json = "application/json";
    const qint64 most = build::kAnswerMaxRecords;
    return {
        {"a season: 100,000 real flights", kFlightsPath, json,
         [=] { return listOf("flights", 100'000, cap, realFlight); }},
        {"real flights up to the size limit", kFlightsPath, json,
         [=] { return listOf("flights", cap, cap, realFlight); }},
        {"empty objects up to the size limit", kFlightsPath, json,
         [=] { return listOf("flights", cap, cap, [](qint64) { return QByteArray("{}"); }); }},
        {"the most empty flights, then 1,1,1... to the limit", kFlightsPath, json,
         [=] {
             QByteArray body = R"({"success":true,"data":{"flights":[)" +
                               elements(most, cap, [](qint64) { return QByteArray("{}"); }) +
                               R"(],"more":[1)";
             while (body.size() + 8 < cap)
                 body += ",1";
             return body + "]}}";
         }},
        {"the most flights, every text distinct", kFlightsPath, json,
         [=] { return listOf("flights", most, cap, distinctTextsFlight); }},
        {"flights of 1,000-character texts", kFlightsPath, json,
         [=] {
             return listOf("flights", most, cap, [](qint64 i) {
                 return R"({"flight_number":")" + QByteArray(1000, char('a' + i % 26)) + R"("})";
             });
         }},
        {"four resource lists of the most empty records", kResourcesPath, json,
         [=] {
             QByteArray data = "{";
             for (const char* key : {"stands", "gates", "counters", "carousels"}) {
                 if (data.size() > 1)
                     data += ',';
                 data += '"' + QByteArray(key) + R"(":[{})" + QByteArray(",{}").repeated(most - 1) + ']';
             }
             return envelope(data + '}');
         }},
        {"one element of many members up to the limit", kFlightsPath, json,
         [=] {
             QByteArray body = R"({"success":true,"data":{"flights":[{"id":1)";
             while (body.size() + 16 < cap)
                 body += R"(,"a":1)";
             return body + "}]}}";
         }},
        {"escaped keys outside the lists up to the limit", kFlightsPath, json,
         [=] {
             QByteArray body = R"({"success":true,"data":{"flights":[]},"more":{"\u0061":1)";
             while (body.size() + 16 < cap)
                 body += R"(,"\u0061":1)";
             return body + "}}";
         }},
        {"Qt's reader: a byte order mark, empty objects to the limit", kFlightsPath, json,
         [=] {
             return "\xEF\xBB\xBF" + listOf("flights", cap, cap - 3, [](qint64) { return QByteArray("{}"); });
         }},
        {"Qt's reader: a byte order mark, 100,000 real flights", kFlightsPath, json,
         [=] { return "\xEF\xBB\xBF" + listOf("flights", 100'000, cap - 3, realFlight); }},
        {"Qt's reader: ISO-8859-1, 60,000 real flights", kFlightsPath, "application/json; charset=ISO-8859-1",
         [=] { return listOf("flights", 60'000, cap, realFlight); }},
    };
}

// ---- One load, in a process of its own ------------------------------------------------------

// `--load|--floor <origin> <path>`: prints "<peak kB> <resident kB before> <outcome>".
int runOne(const QString& mode, const QString& origin, const QString& path) {
    // A bound that fails ends this process, not the machine.
    const rlimit addressSpace{8LL * 1024 * kMiB, 8LL * 1024 * kMiB};
    setrlimit(RLIMIT_AS, &addressSpace);
    const QString base = origin + QString::fromLatin1(kApi);
    const QString url = base + path;
    test::TestEngine test = test::makeTestEngine({}, base);
    QelEngine& engine = *test.engine;
    engine.transport(); // made before the measurement, as in the program
    const qint64 before = statusKb("VmRSS:");
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return 2;
    clear.close();
    QString outcome;
    if (mode == QLatin1String("--floor")) {
        backend::RawAnswer answer =
            QCoro::waitFor(backend::fetch(engine.transport(), "GET", url, {}, {}, engine.requestLimits()));
        outcome = QStringLiteral("%1 bytes received").arg(answer.body.size());
    } else {
        // Only what the load takes is counted.
        engine.flights.clear();
        engine.stands.clear();
        engine.gates.clear();
        engine.counters.clear();
        engine.carousels.clear();
        QCoro::waitFor(engine.fetchAllDataFromBackend());
        const qsizetype records = engine.flights.size() + engine.stands.size() + engine.gates.size() +
                                  engine.counters.size() + engine.carousels.size();
        outcome = QStringLiteral("%1 records taken").arg(records);
        for (const DataLoadFailure& failure : std::as_const(engine.dataLoadFailures)) {
            if (!failure.failure.detail.isEmpty())
                outcome = QStringLiteral("refused: ") + failure.failure.detail;
        }
    }
    const qint64 peak = statusKb("VmHWM:");
    std::printf("%lld %lld %s\n", static_cast<long long>(peak), static_cast<long long>(before),
                qPrintable(outcome));
    return 0;
}

struct Measured {
    qint64 peakKb = -1;
    QString outcome;
};

// Runs this program with `mode` against the server, serving meanwhile; bounded to two minutes.
Measured measure(const QString& mode, const QString& origin, const QByteArray& path) {
    QProcess child;
    QEventLoop loop;
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&child, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(120'000, &loop, [&child] { child.kill(); });
    child.start(QCoreApplication::applicationFilePath(), {mode, origin, QString::fromLatin1(path)});
    loop.exec();
    child.waitForFinished(5000);
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    Measured measured;
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || fields.size() < 3) {
        measured.outcome = QStringLiteral("the process failed: ") +
                           QString::fromUtf8(child.readAllStandardError().right(200));
        return measured;
    }
    measured.peakKb = fields.at(0).toLongLong();
    measured.outcome = QString::fromUtf8(fields.mid(2).join(' '));
    return measured;
}

// Reading 100,000 flights with the build's limits, beside the same without any.
void summariseCounting() {
    QByteArray body = listOf("flights", 100'000, build::kAnswerMaxBytes, realFlight);
    body.reserve(body.size() + backend::kAnswerPadding); // as an answer received has

    const QList<backend::ListRequest> lists{{QLatin1StringView("flights"), backend::RecordKind::Flight}};
    const backend::RequestLimits bounded{
        {}, {}, 0, qsizetype(build::kAnswerMaxRecords), build::kAnswerMaxMemory};
    const QDateTime now = QDateTime::currentDateTime();
    const auto read = [&](const backend::RequestLimits& limits) {
        QElapsedTimer clock;
        clock.start();
        const backend::DataAnswer answer =
            backend::readDataAnswer(body, "application/json", lists, now, limits);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (!answer.readFast || !answer.failure.isEmpty())
            std::printf("  (not read by the fast reader: %s)\n", qPrintable(answer.failure));
        return ms;
    };
    constexpr int kRounds = 9;
    std::vector<double> floors;
    std::vector<double> counted;
    read({});
    for (int round = 0; round < kRounds; ++round) {
        floors.push_back(read({}));
        counted.push_back(read(bounded));
    }
    std::sort(floors.begin(), floors.end());
    std::sort(counted.begin(), counted.end());
    const double floor = floors[kRounds / 2];
    const double limited = counted[kRounds / 2];
    std::printf("Reading 100,000 flights (%.1f MB), medians of %d alternating runs:\n",
                double(body.size()) / kMiB, kRounds);
    std::printf("  floor   without limits       %7.1f ms\n", floor);
    std::printf("  counted the build's limits   %7.1f ms   %.2fx the floor\n\n", limited, limited / floor);
}

} // namespace

int main(int argc, char** argv) {
    // As the application's process starts (prepareProcess).
    qel::readSystemTimeZoneOnce();
    QCoreApplication app(argc, argv);
    if (argc == 4)
        return runOne(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                      QString::fromLocal8Bit(argv[3]));

    summariseCounting();
    std::printf(
        "Peak memory of a data load (VmHWM of its process), limits: %lld MiB an answer, %lld records a "
        "list, %lld MiB reading it\n",
        build::kAnswerMaxBytes / kMiB, build::kAnswerMaxRecords, build::kAnswerMaxMemory / kMiB);
    std::printf("  floor: the same bytes received and kept, not read. Target: the load at most 1024 MB.\n\n");
    qint64 worstKb = 0;
    for (const Case& c : cases()) {
        test::FixtureHttpServer server;
        if (!server.listen()) {
            std::printf("cannot listen on 127.0.0.1\n");
            return 1;
        }
        qint64 bytes = 0;
        {
            QByteArray body = c.make();
            bytes = body.size();
            server.setResponse(kApi + c.path,
                               test::CannedResponse::json(std::move(body), 200, c.contentType));
        }
        const Measured floor = measure(QStringLiteral("--floor"), server.origin(), c.path);
        const Measured load = measure(QStringLiteral("--load"), server.origin(), c.path);
        worstKb = std::max(worstKb, load.peakKb);
        std::printf("%s (%.1f MB):\n", c.name, double(bytes) / kMiB);
        std::printf("  load  %7.1f MB   floor %7.1f MB   %.2fx the floor   %s\n", double(load.peakKb) / 1024,
                    double(floor.peakKb) / 1024,
                    double(load.peakKb) / double(std::max<qint64>(floor.peakKb, 1)),
                    qPrintable(load.outcome.left(110)));
    }
    std::printf("\nThe costliest load: %.1f MB at its peak (target <= 1024 MB)\n", double(worstKb) / 1024);
    return 0;
}
