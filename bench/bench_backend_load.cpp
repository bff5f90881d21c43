// Sign-in and the six-list load against the reference backend under a bounded concurrent load on
// loopback, for each store layout an operator can run:
//
//   sqlite         one instance over an SQLite file (the embedded default)
//   postgresql-x1  one instance over a PostgreSQL database
//   postgresql-x2  two instances over the same PostgreSQL database, connections spread over both
//                  as a reverse proxy would
//
// and for two sizes of airport: 500 generated flights, and 100,000 (an answer of about 58 MB).
// Workloads, each driven by keep-alive connections that send one request at a time:
//
//   sign-in       POST /auth/login.php (users seeded with the fast test hash, so the figure is the
//                 store's and the session's cost, not Argon2's)
//   six lists     the six GETs the client sends after signing in, one after the other; latency
//                 is that of the whole load
//
// Each workload's floor is the same answers, recorded from the server beforehand, given again by
// backend_answer_replay: the backend's own HTTP server (same connection handling, parsing,
// logging and writing) without routing, sessions or the store, over as many instances and
// connections. So floor/rate is what building the answers costs. The benchmark checks that the
// floor gives the recorded bytes exactly. Each figure is printed beside its floor measured in
// the same run, with their ratio; the machine is shared, so the ratio is the figure to compare.
// Every run is bounded in count and time (kTimeLimitMs) and sends traffic to 127.0.0.1 only.
//
// PostgreSQL: QEL_TEST_PG_ENV names the env file of a running test server
// (scripts/pg-test-cluster); without it the benchmark starts one of its own and stops it.
// QEL_BENCH_BACKEND names another qel-backend executable to measure (an older build, say).
//
// Run: bench_backend_load [sqlite] [postgresql-x1] [postgresql-x2]   (default: all three)

#include "support/backend_process.h"
#include "support/test_database.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace qel::test;

namespace {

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
// next unit when the last answer is in. Answers are checked for their status and then skipped,
// not kept: the client's own cost stays small beside the server's.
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
        for (;;) {
            if (m_inBody) {
                const qint64 skipped =
                    m_socket.read(m_scratch, std::min(m_bodyLeft, qint64(sizeof m_scratch)));
                if (skipped <= 0)
                    return;
                m_bodyLeft -= skipped;
                if (m_bodyLeft == 0)
                    answered();
                continue;
            }
            if (!m_socket.canReadLine())
                return;
            const QByteArray line = m_socket.readLine();
            if (m_status == 0) {
                m_status = line.mid(9, 3).toInt();
            } else if (line == "\r\n") {
                m_inBody = true;
                if (m_bodyLeft == 0)
                    answered();
            } else if (line.toLower().startsWith("content-length:")) {
                m_bodyLeft = line.mid(15).trimmed().toLongLong();
            }
        }
    }

    void answered() {
        if (m_status != m_expectedStatus)
            ++*m_failures;
        m_status = 0;
        m_bodyLeft = 0;
        m_inBody = false;
        if (++m_next < m_unit.size()) {
            m_socket.write(m_unit[m_next]);
            return;
        }
        m_latencies->push_back(m_timer.nsecsElapsed());
        beginUnit();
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
    QElapsedTimer m_timer;
    char m_scratch[64 * 1024]; // where bodies are read to be dropped
    int m_status = 0;          // of the answer being read; 0 before its status line
    bool m_inBody = false;     // its head has been read
    qint64 m_bodyLeft = 0;     // body bytes of it still to come
    int m_next = 0;
    bool m_finished = false;
};

Result runLoad(const QList<quint16>& ports, int connectionCount, const QList<QByteArray>& unit,
               int expectedStatus, qint64 units) {
    qint64 remaining = units;
    std::vector<qint64> latencies;
    latencies.reserve(size_t(units));
    Result result;
    QEventLoop loop;
    int open = connectionCount;
    QElapsedTimer wall;
    wall.start();
    std::vector<std::unique_ptr<LoadConnection>> connections;
    for (int i = 0; i < connectionCount; ++i)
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

// "<method> <path>" of a request, as the replaying floor looks answers up.
QByteArray requestKey(const QByteArray& request) {
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    return words.value(0) + ' ' + words.value(1);
}

// Sends one request on a new connection and gives the whole answer (head and body), or an
// empty array when none came within the time limit.
QByteArray exchange(quint16 port, const QByteArray& request) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(10'000))
        return {};
    socket.write(request);
    QByteArray answer;
    QElapsedTimer clock;
    clock.start();
    qsizetype expected = -1;
    while (clock.elapsed() < 60'000 && (expected < 0 || answer.size() < expected)) {
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(10'000))
            break;
        answer += socket.readAll();
        const qsizetype headEnd = answer.indexOf("\r\n\r\n");
        if (expected < 0 && headEnd >= 0) {
            static const QRegularExpression length(QStringLiteral("\r\ncontent-length: *(\\d+)"),
                                                   QRegularExpression::CaseInsensitiveOption);
            const auto match = length.match(QString::fromLatin1(answer.left(headEnd + 2)));
            expected = headEnd + 4 + (match.hasMatch() ? match.captured(1).toLongLong() : 0);
        }
    }
    return expected >= 0 && answer.size() == expected ? answer : QByteArray();
}

QByteArray tokenFrom(const QByteArray& signInAnswer) {
    const QJsonObject body =
        QJsonDocument::fromJson(signInAnswer.mid(signInAnswer.indexOf("\r\n\r\n") + 4)).object();
    return body.value("data").toObject().value("token").toString().toUtf8();
}

// The floor's server, backend_answer_replay, giving the answers in `recorded` again.
class ReplayProcess {
public:
    bool start(const QList<QPair<QByteArray, QByteArray>>& recorded, QString* error) {
        QFile file(m_directory.filePath(QStringLiteral("answers")));
        if (!file.open(QIODevice::WriteOnly)) {
            *error = file.errorString();
            return false;
        }
        QDataStream stream(&file);
        stream << recorded;
        file.close();
        QEventLoop loop;
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &loop, [this, &loop] {
            m_output += m_process.readAllStandardOutput();
            static const QRegularExpression listening(QStringLiteral("LISTENING http=(\\d+)"));
            const auto match = listening.match(QString::fromUtf8(m_output));
            if (match.hasMatch()) {
                m_port = quint16(match.captured(1).toUInt());
                loop.quit();
            }
        });
        // Its request log is read as the server's is, and dropped.
        QObject::connect(&m_process, &QProcess::readyReadStandardError, &m_process,
                         [this] { m_process.readAllStandardError(); });
        QObject::connect(&m_process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&m_process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        QTimer::singleShot(BackendProcess::kStartTimeoutMs, &loop, &QEventLoop::quit);
        m_process.start(QStringLiteral(QEL_ANSWER_REPLAY_PATH), {file.fileName()});
        loop.exec();
        if (m_port == 0)
            *error = QStringLiteral("backend_answer_replay did not start: ") + m_process.errorString() +
                     QString::fromUtf8(m_output);
        return m_port != 0;
    }
    ~ReplayProcess() {
        m_process.terminate();
        if (!m_process.waitForFinished(5'000))
            m_process.kill();
        m_process.waitForFinished(5'000);
    }
    quint16 port() const { return m_port; }

private:
    QTemporaryDir m_directory;
    QProcess m_process;
    QByteArray m_output;
    quint16 m_port = 0;
};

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

// An airport size. A load at 100,000 flights is about 58 MB of answers, so fewer connections
// (each may hold one answer at both ends) and fewer loads.
struct Scale {
    qint64 flights;
    int connections;
    qint64 signIns; // 0: sign-in is not measured at this size (it does not depend on it)
    qint64 loads;
};

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString backend = qEnvironmentVariable("QEL_BENCH_BACKEND", defaultBackendExecutable());

    const Layout allLayouts[] = {{"sqlite", TestStore::Sqlite, 1},
                                 {"postgresql-x1", TestStore::PostgreSql, 1},
                                 {"postgresql-x2", TestStore::PostgreSql, 2}};
    QList<Layout> layouts;
    const QStringList wanted = app.arguments().mid(1);
    for (const Layout& layout : allLayouts)
        if (wanted.isEmpty() || wanted.contains(QLatin1String(layout.name)))
            layouts << layout;
    if (layouts.isEmpty() || layouts.size() < wanted.size()) {
        out << "usage: bench_backend_load [sqlite] [postgresql-x1] [postgresql-x2]" << Qt::endl;
        return 2;
    }
    OwnPostgres postgres;
    QString error;
    const bool needsPostgres = std::any_of(layouts.begin(), layouts.end(),
                                           [](const Layout& l) { return l.store == TestStore::PostgreSql; });
    if (needsPostgres && !postgres.start(&error)) {
        out << "cannot start PostgreSQL: " << error << Qt::endl;
        return 1;
    }

    const Scale scales[] = {{500, 16, 5'000, 1'000}, {100'000, 4, 0, 40}};
    out << "server: " << backend << "\nrequests on 127.0.0.1, at most " << kTimeLimitMs / 1000
        << " s per run; floor: the same answers replayed by the backend's HTTP server\n"
        << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9\n")
               .arg("layout", -14)
               .arg("flights", 7)
               .arg("conns", 5)
               .arg("workload", -10)
               .arg("per s", 9)
               .arg("p99 ms", 9)
               .arg("floor/s", 9)
               .arg("floor p99", 9)
               .arg("rate/floor", 10)
        << Qt::flush;

    int failed = 0;
    for (const Layout& layout : std::as_const(layouts)) {
        for (const Scale& scale : scales) {
            auto database = std::make_shared<TestDatabase>(layout.store);
            std::vector<std::unique_ptr<BackendProcess>> servers;
            QList<quint16> ports;
            for (int i = 0; i < layout.instances; ++i) {
                servers.push_back(std::make_unique<BackendProcess>(backend, database));
                BackendProcess& server = *servers.back();
                if (i == 0) {
                    BackendSeedOptions seed{QString::fromLatin1(kPassword)};
                    seed.syntheticFlights = scale.flights;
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

            // One answer of each request, recorded for the floor.
            const QByteArray signIn = signInRequest();
            QList<QPair<QByteArray, QByteArray>> recorded{
                {requestKey(signIn), exchange(ports.first(), signIn)}};
            const QByteArray token = tokenFrom(recorded.first().second);
            QList<QByteArray> lists;
            for (const char* path : {"/aodb/flights.php", "/rms/resources.php", "/billing/invoices.php",
                                     "/brs/bags.php", "/fbo/movements.php", "/ramp/dispatch.php"}) {
                lists << get(path, token);
                recorded.append({requestKey(lists.last()), exchange(ports.first(), lists.last())});
            }
            for (const auto& [request, answer] : std::as_const(recorded)) {
                if (!answer.startsWith("HTTP/1.1 200 ")) {
                    out << layout.name << ": " << request << " answered " << answer.left(200) << Qt::endl;
                    return 1;
                }
            }

            std::vector<std::unique_ptr<ReplayProcess>> replays;
            QList<quint16> floorPorts;
            for (int i = 0; i < layout.instances; ++i) {
                replays.push_back(std::make_unique<ReplayProcess>());
                if (!replays.back()->start(recorded, &error)) {
                    out << layout.name << ": " << error << Qt::endl;
                    return 1;
                }
                floorPorts << replays.back()->port();
            }
            // The floor must give exactly the recorded bytes, or it measures something else.
            const QList<QByteArray> requests = QList<QByteArray>{signIn} + lists; // as recorded
            for (qsizetype i = 0; i < requests.size(); ++i) {
                for (const quint16 port : std::as_const(floorPorts)) {
                    if (exchange(port, requests[i]) != recorded[i].second) {
                        out << layout.name << ": the floor's answer to " << recorded[i].first
                            << " differs from the recorded one" << Qt::endl;
                        return 1;
                    }
                }
            }

            struct Workload {
                const char* name;
                QList<QByteArray> unit;
                qint64 units;
            };
            QList<Workload> workloads;
            if (scale.signIns > 0)
                workloads.append({"sign-in", {signIn}, scale.signIns});
            workloads.append({"six lists", lists, scale.loads});
            for (const Workload& workload : std::as_const(workloads)) {
                const qint64 warmUp = scale.connections * 2;
                runLoad(floorPorts, scale.connections, workload.unit, 200, warmUp);
                const Result floor =
                    runLoad(floorPorts, scale.connections, workload.unit, 200, workload.units);
                runLoad(ports, scale.connections, workload.unit, 200, warmUp);
                const Result result = runLoad(ports, scale.connections, workload.unit, 200, workload.units);
                failed += int(result.failures + floor.failures);
                out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9%10\n")
                           .arg(QString::fromLatin1(layout.name), -14)
                           .arg(scale.flights, 7)
                           .arg(scale.connections, 5)
                           .arg(QString::fromLatin1(workload.name), -10)
                           .arg(result.perSecond(), 9, 'f', 1)
                           .arg(result.p99Ms, 9, 'f', 2)
                           .arg(floor.perSecond(), 9, 'f', 1)
                           .arg(floor.p99Ms, 9, 'f', 2)
                           .arg(floor.perSecond() > 0 ? result.perSecond() / floor.perSecond() : 0, 10, 'f',
                                3)
                           .arg(result.failures + floor.failures
                                    ? QStringLiteral("  (%1 failed, %2 on the floor)")
                                          .arg(result.failures + floor.failures)
                                          .arg(floor.failures)
                                    : QString())
                    << Qt::flush;
            }
        }
    }
    return failed == 0 ? 0 : 1;
}
