// Sign-in and the six-list load against the reference backend under a bounded concurrent load on
// loopback, for each store layout an operator can run:
//
//   sqlite        one instance over an SQLite file (the embedded default)
//   postgresql x1 one instance over a PostgreSQL database
//   postgresql x2 two instances over the same PostgreSQL database, connections spread over both
//                 as a reverse proxy would
//
// Workloads, each driven by kConnections keep-alive connections that send one request at a time:
//
//   floor         GET of an unknown endpoint: the server's static 404 answer, no database work;
//                 what the same server and the same client cost without the store
//   sign-in       POST /auth/login.php (users seeded with the fast test hash, so the figure is the
//                 store's and the session's cost, not Argon2's)
//   six lists     the six GETs the client sends after signing in, one after the other; latency
//                 is that of the whole load
//
// Each figure is printed beside the floor measured in the same run on the same layout, with
// their ratio; the machine is shared, so the ratio is the figure to compare. Every run is bounded
// in count (kUnits) and time (kTimeLimitMs) and sends traffic to 127.0.0.1 only.
//
// PostgreSQL: QEL_TEST_PG_ENV names the env file of a running test server
// (scripts/pg-test-cluster); without it the benchmark starts one of its own and stops it.
//
// Run: bench_backend_load

#include "support/backend_process.h"
#include "support/test_database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

using namespace qel::test;

namespace {

constexpr int kConnections = 16;
constexpr int kTimeLimitMs = 30'000;
constexpr const char* kPassword = "Bench-Pass-5520";

struct Result {
    qint64 units = 0;
    qint64 failures = 0;
    double seconds = 0;
    double p99Ms = 0;
    double perSecond() const { return seconds > 0 ? double(units) / seconds : 0; }
};

// One keep-alive connection that sends the requests of a unit one after the other and starts the
// next unit when the last answer is in.
class LoadConnection : public QObject {
public:
    LoadConnection(quint16 port, QList<QByteArray> unit, int expectedStatus, qint64* remaining,
                   std::vector<qint64>* latencies, qint64* failures, std::function<void()> done)
        : m_unit(std::move(unit)), m_expectedStatus(expectedStatus), m_remaining(remaining),
          m_latencies(latencies), m_failures(failures), m_done(std::move(done)) {
        connect(&m_socket, &QTcpSocket::connected, this, &LoadConnection::beginUnit);
        connect(&m_socket, &QTcpSocket::readyRead, this, &LoadConnection::read);
        connect(&m_socket, &QTcpSocket::errorOccurred, this, [this] { finish(); });
        m_socket.connectToHost(QHostAddress::LocalHost, port);
    }

private:
    void beginUnit() {
        if (*m_remaining <= 0)
            return finish();
        --*m_remaining;
        m_next = 0;
        m_timer.start();
        m_socket.write(m_unit[0]);
    }

    void read() {
        m_buffer += m_socket.readAll();
        for (;;) {
            const qsizetype headEnd = m_buffer.indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            const QByteArray head = m_buffer.left(headEnd);
            qsizetype length = 0;
            for (const QByteArray& line : head.split('\n'))
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            if (m_buffer.size() < headEnd + 4 + length)
                return;
            const int status = head.mid(9, 3).toInt();
            if (status != m_expectedStatus)
                ++*m_failures;
            m_buffer.remove(0, headEnd + 4 + length);
            if (++m_next < m_unit.size()) {
                m_socket.write(m_unit[m_next]);
                continue;
            }
            m_latencies->push_back(m_timer.nsecsElapsed());
            beginUnit();
        }
    }

    void finish() {
        if (m_finished)
            return;
        m_finished = true;
        m_socket.disconnectFromHost();
        m_done();
    }

    QTcpSocket m_socket;
    QList<QByteArray> m_unit;
    int m_expectedStatus;
    qint64* m_remaining;
    std::vector<qint64>* m_latencies;
    qint64* m_failures;
    std::function<void()> m_done;
    QByteArray m_buffer;
    QElapsedTimer m_timer;
    int m_next = 0;
    bool m_finished = false;
};

Result runLoad(const QList<quint16>& ports, const QList<QByteArray>& unit, int expectedStatus, qint64 units) {
    qint64 remaining = units;
    std::vector<qint64> latencies;
    latencies.reserve(size_t(units));
    Result result;
    QEventLoop loop;
    int open = kConnections;
    QElapsedTimer wall;
    wall.start();
    std::vector<std::unique_ptr<LoadConnection>> connections;
    for (int i = 0; i < kConnections; ++i)
        connections.push_back(std::make_unique<LoadConnection>(ports[i % ports.size()], unit, expectedStatus,
                                                               &remaining, &latencies, &result.failures, [&] {
                                                                   if (--open == 0)
                                                                       loop.quit();
                                                               }));
    QTimer::singleShot(kTimeLimitMs, &loop, [&] {
        remaining = 0; // the connections stop after their current unit
        QTimer::singleShot(5'000, &loop, &QEventLoop::quit);
    });
    loop.exec();
    result.seconds = double(wall.nsecsElapsed()) / 1e9;
    result.units = qint64(latencies.size());
    if (!latencies.empty()) {
        std::sort(latencies.begin(), latencies.end());
        result.p99Ms = double(latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)]) / 1e6;
    }
    return result;
}

QByteArray get(const QByteArray& path, const QByteArray& token = {}) {
    QByteArray request = "GET /backend/api" + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!token.isEmpty())
        request += "Authorization: Bearer " + token + "\r\nX-Data-Id: APT-DXB-9021\r\n";
    return request + "\r\n";
}

QByteArray signInRequest() {
    const QByteArray body = "{\"username\":\"ops_duty\",\"password\":\"" + QByteArray(kPassword) + "\"}";
    return "POST /backend/api/auth/login.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
           "application/json\r\n"
           "Content-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray tokenFrom(quint16 port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(10'000))
        return {};
    socket.write(signInRequest());
    QByteArray answer;
    while (!answer.contains("}}") && socket.waitForReadyRead(10'000))
        answer += socket.readAll();
    const QJsonObject body = QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4)).object();
    return body.value("data").toObject().value("token").toString().toUtf8();
}

// A PostgreSQL server of our own when none was given; stopped by the destructor.
class OwnPostgres {
public:
    bool start(QString* error) {
        if (!qEnvironmentVariableIsEmpty("QEL_TEST_PG_ENV"))
            return true;
        m_started = run("start", error);
        if (m_started)
            qputenv("QEL_TEST_PG_ENV", m_state.filePath("env").toUtf8());
        return m_started;
    }
    ~OwnPostgres() {
        if (m_started)
            run("stop", nullptr);
    }

private:
    bool run(const char* command, QString* error) {
        QProcess script;
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start("bash", {QStringLiteral(QEL_SOURCE_DIR "/scripts/pg-test-cluster"),
                              QString::fromLatin1(command), m_state.path()});
        const bool ok = script.waitForFinished(120'000) && script.exitCode() == 0;
        if (!ok && error)
            *error = QString::fromUtf8(script.readAll());
        return ok;
    }
    QTemporaryDir m_state;
    bool m_started = false;
};

struct Layout {
    const char* name;
    TestStore store;
    int instances;
};

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    OwnPostgres postgres;
    QString error;
    if (!postgres.start(&error)) {
        out << "cannot start PostgreSQL: " << error << Qt::endl;
        return 1;
    }

    const Layout layouts[] = {{"sqlite", TestStore::Sqlite, 1},
                              {"postgresql x1", TestStore::PostgreSql, 1},
                              {"postgresql x2", TestStore::PostgreSql, 2}};
    out << "connections: " << kConnections << ", requests on 127.0.0.1, at most " << kTimeLimitMs / 1000
        << " s per run\n"
        << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
               .arg("layout", -14)
               .arg("workload", -10)
               .arg("per s", 9)
               .arg("p99 ms", 8)
               .arg("floor/s", 9)
               .arg("rate/floor", 11)
        << Qt::flush;

    int failed = 0;
    for (const Layout& layout : layouts) {
        auto database = std::make_shared<TestDatabase>(layout.store);
        std::vector<std::unique_ptr<BackendProcess>> servers;
        QList<quint16> ports;
        for (int i = 0; i < layout.instances; ++i) {
            servers.push_back(std::make_unique<BackendProcess>(defaultBackendExecutable(), database));
            BackendProcess& server = *servers.back();
            if (i == 0) {
                BackendSeedOptions seed{QString::fromLatin1(kPassword)};
                seed.syntheticFlights = 500;
                seed.syntheticBags = 500;
                seed.syntheticInvoices = 100;
                if (!server.seed(seed)) {
                    out << layout.name << ": seed failed: " << server.commandOutput() << Qt::endl;
                    return 1;
                }
            }
            BackendStartOptions options;
            options.https = false;
            if (!server.start(options)) {
                out << layout.name << ": start failed: " << server.output() << Qt::endl;
                return 1;
            }
            ports << server.httpPort();
        }
        const QByteArray token = tokenFrom(ports.first());
        QList<QByteArray> lists;
        for (const char* path : {"/aodb/flights.php", "/rms/resources.php", "/billing/invoices.php",
                                 "/brs/bags.php", "/fbo/movements.php", "/ramp/dispatch.php"})
            lists << get(path, token);

        struct Workload {
            const char* name;
            QList<QByteArray> unit;
            int status;
            qint64 units;
        };
        const Workload workloads[] = {{"floor", {get("/no-such-endpoint")}, 404, 20'000},
                                      {"sign-in", {signInRequest()}, 200, 5'000},
                                      {"six lists", lists, 200, 1'000}};
        double floorRate = 0;
        for (const Workload& workload : workloads) {
            runLoad(ports, workload.unit, workload.status, kConnections * 4); // warm-up
            const Result result = runLoad(ports, workload.unit, workload.status, workload.units);
            if (floorRate == 0)
                floorRate = result.perSecond();
            failed += int(result.failures);
            out << QStringLiteral("%1 %2 %3 %4 %5 %6%7\n")
                       .arg(QString::fromLatin1(layout.name), -14)
                       .arg(QString::fromLatin1(workload.name), -10)
                       .arg(result.perSecond(), 9, 'f', 0)
                       .arg(result.p99Ms, 8, 'f', 2)
                       .arg(floorRate, 9, 'f', 0)
                       .arg(result.perSecond() / floorRate, 11, 'f', 3)
                       .arg(result.failures ? QStringLiteral("  (%1 failed)").arg(result.failures)
                                            : QString())
                << Qt::flush;
        }
    }
    return failed == 0 ? 0 : 1;
}
