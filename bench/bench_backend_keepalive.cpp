// Answers on a kept-alive plain-HTTP connection: one client sends a request, reads the whole
// answer, sends the next, on one connection, as the desktop client's data load does. The first
// answer of a connection is left out (it pays for the connection); the figure is the time from
// sending a request to having read its answer, for the second and later ones.
//
// Floor: a minimal epoll responder on 127.0.0.1, in a process of its own like the server, that
// answers every request with the very bytes the reference server sent for it (captured first),
// one write per answer, on the same kind of reused connection, read by the same client code.
// What the server adds beyond that
// is its own work; a fixed wait per answer (a delayed acknowledgement waited out because an answer
// went out in two pieces) shows as tens of milliseconds against a floor of tens of microseconds.
//
// Requests (the demonstration airport):
//   unknown endpoint   the server's static 404 answer: HTTP handling only
//   ramp tasks         GET /ramp/dispatch.php with a token: a session lookup and a small list
//   flights            GET /aodb/flights.php, about 4 KB
//   resources          GET /rms/resources.php, four lists, about 4.5 KB
//
// QEL_BENCH_SERVER names another build of the server to measure (say, the one before a change);
// by default it is the one built with this tree.
//
// Every loop is bounded in count (kAnswers per connection, kConnections connections) and time
// (kTimeLimitMs per run), and all traffic goes to 127.0.0.1. Run it on all cores and on two:
//
//   bench_backend_keepalive
//   taskset -c 0,1 bench_backend_keepalive

#include "support/backend_process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace qel::test;

namespace {

constexpr int kConnections = 5;
constexpr int kAnswers = 400; // per connection; the first is not counted
constexpr int kTimeLimitMs = 20'000;
constexpr const char* kPassword = "Bench-Pass-7316";

using Clock = std::chrono::steady_clock;

struct Figures {
    std::vector<double> micros; // second and later answers
    int failures = 0;
    double median() const { return at(50); }
    double p90() const { return at(90); }
    double at(int percent) const {
        if (micros.empty())
            return 0;
        std::vector<double> sorted = micros;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, sorted.size() * size_t(percent) / 100)];
    }
};

int connectTo(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads one whole answer (head and Content-Length body) into `answer`; false on a closed or
// broken connection. `buffer` keeps bytes of a following answer.
bool readAnswer(int fd, QByteArray& buffer, QByteArray* answer) {
    char chunk[65536];
    for (;;) {
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd >= 0) {
            qsizetype length = 0;
            const qsizetype at = buffer.left(headEnd).toLower().indexOf("content-length:");
            if (at >= 0)
                length = buffer.mid(at + 15, buffer.indexOf('\r', at) - at - 15).trimmed().toLongLong();
            if (buffer.size() >= headEnd + 4 + length) {
                *answer = buffer.left(headEnd + 4 + length);
                buffer.remove(0, headEnd + 4 + length);
                return true;
            }
        }
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got <= 0)
            return false;
        buffer.append(chunk, got);
    }
}

bool sendAll(int fd, const QByteArray& bytes) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// kConnections connections one after the other, kAnswers answers each.
Figures measure(quint16 port, const QByteArray& request, const QByteArray& expectedStatusLine) {
    Figures figures;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kTimeLimitMs);
    for (int c = 0; c < kConnections && Clock::now() < deadline; ++c) {
        const int fd = connectTo(port);
        if (fd < 0) {
            ++figures.failures;
            continue;
        }
        QByteArray buffer;
        QByteArray answer;
        for (int i = 0; i < kAnswers && Clock::now() < deadline; ++i) {
            const auto start = Clock::now();
            if (!sendAll(fd, request) || !readAnswer(fd, buffer, &answer)) {
                ++figures.failures;
                break;
            }
            const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            if (!answer.startsWith(expectedStatusLine))
                ++figures.failures;
            if (i > 0)
                figures.micros.push_back(micros);
        }
        ::close(fd);
    }
    return figures;
}

// The floor: answers each complete request head with the answer recorded for that request.
// It runs in a process of its own, as the server does, so that both pay the same for being
// woken up on another core; the child allocates nothing (it is forked from a threaded process).
class EpollResponder {
public:
    explicit EpollResponder(const QList<QPair<QByteArray, QByteArray>>& answers) {
        for (const auto& [request, answer] : answers)
            m_answers.push_back({request.toStdString(), answer.toStdString()});
        m_buffers.resize(kMaxDescriptors);
    }
    ~EpollResponder() {
        if (m_child > 0) {
            ::kill(m_child, SIGTERM);
            ::waitpid(m_child, nullptr, 0);
        }
        if (m_listener >= 0)
            ::close(m_listener);
    }

    quint16 start() {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 ||
            ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 64) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return 0;
        m_child = ::fork();
        if (m_child < 0)
            return 0;
        if (m_child == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            run();
            ::_exit(0);
        }
        return ntohs(address.sin_port);
    }

private:
    static constexpr int kMaxDescriptors = 256;
    static constexpr size_t kBufferBytes = 16 * 1024;
    struct Buffer {
        char data[kBufferBytes];
        size_t length = 0;
    };

    [[noreturn]] void run() {
        const int epoll = ::epoll_create1(EPOLL_CLOEXEC);
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = m_listener;
        ::epoll_ctl(epoll, EPOLL_CTL_ADD, m_listener, &event);
        epoll_event events[64];
        for (;;) {
            const int ready = ::epoll_wait(epoll, events, 64, -1);
            for (int e = 0; e < ready; ++e) {
                const int fd = events[e].data.fd;
                if (fd != m_listener) {
                    serve(epoll, fd);
                    continue;
                }
                // Blocking: a write takes the whole answer at once; reads happen only when
                // epoll says there is something to read.
                const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
                if (client < 0)
                    continue;
                if (client >= kMaxDescriptors) {
                    ::close(client);
                    continue;
                }
                const int one = 1;
                ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                event.events = EPOLLIN;
                event.data.fd = client;
                ::epoll_ctl(epoll, EPOLL_CTL_ADD, client, &event);
                m_buffers[size_t(client)].length = 0;
            }
        }
    }

    void serve(int epoll, int fd) {
        Buffer& buffer = m_buffers[size_t(fd)];
        const ssize_t got = ::read(fd, buffer.data + buffer.length, kBufferBytes - buffer.length);
        if (got <= 0) {
            ::epoll_ctl(epoll, EPOLL_CTL_DEL, fd, nullptr);
            ::close(fd);
            return;
        }
        buffer.length += size_t(got);
        for (;;) {
            const void* end = ::memmem(buffer.data, buffer.length, "\r\n\r\n", 4);
            if (!end)
                return;
            const size_t headLength = size_t(static_cast<const char*>(end) - buffer.data) + 4;
            for (const auto& [request, answer] : m_answers) {
                if (request.size() != headLength || std::memcmp(request.data(), buffer.data, headLength) != 0)
                    continue;
                for (size_t sent = 0; sent < answer.size();) {
                    const ssize_t n = ::send(fd, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0)
                        return;
                    sent += size_t(n);
                }
                break;
            }
            buffer.length -= headLength;
            std::memmove(buffer.data, buffer.data + headLength, buffer.length);
        }
    }

    std::vector<std::pair<std::string, std::string>> m_answers;
    std::vector<Buffer> m_buffers;
    int m_listener = -1;
    pid_t m_child = -1;
};

// Runs `work` on a thread of its own while this thread's event loop keeps reading the server's
// output (a server whose log pipe fills up stops answering).
template <typename Work> auto offTheEventLoop(Work work) {
    decltype(work()) result;
    std::atomic<bool> done{false};
    std::thread thread([&] {
        result = work();
        done = true;
    });
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done)
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    thread.join();
    return result;
}

QByteArray get(const QByteArray& path, const QByteArray& token = {}) {
    QByteArray request = "GET /backend/api" + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!token.isEmpty())
        request += "Authorization: Bearer " + token + "\r\nX-Data-Id: APT-DXB-9021\r\n";
    return request + "\r\n";
}

QByteArray signInToken(quint16 port) {
    const QByteArray body = "{\"username\":\"ramp_supv\",\"password\":\"" + QByteArray(kPassword) + "\"}";
    const QByteArray request =
        "POST /backend/api/auth/login.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
        "application/json\r\nContent-Length: " +
        QByteArray::number(body.size()) + "\r\n\r\n" + body;
    const int fd = connectTo(port);
    QByteArray buffer;
    QByteArray answer;
    const bool ok = fd >= 0 && sendAll(fd, request) && readAnswer(fd, buffer, &answer);
    if (fd >= 0)
        ::close(fd);
    if (!ok)
        return {};
    const QJsonObject envelope = QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4)).object();
    return envelope.value("data").toObject().value("token").toString().toLatin1();
}

// The server's answer to `request` as the second answer on a kept-alive connection.
QByteArray recordedAnswer(quint16 port, const QByteArray& request) {
    const int fd = connectTo(port);
    QByteArray buffer;
    QByteArray answer;
    bool ok = fd >= 0;
    for (int i = 0; ok && i < 2; ++i)
        ok = sendAll(fd, request) && readAnswer(fd, buffer, &answer);
    if (fd >= 0)
        ::close(fd);
    return ok ? answer : QByteArray();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    BackendProcess server(qEnvironmentVariable("QEL_BENCH_SERVER", defaultBackendExecutable()));
    if (!server.seed(BackendSeedOptions{QString::fromLatin1(kPassword)})) {
        out << "seed failed: " << server.commandOutput() << Qt::endl;
        return 1;
    }
    BackendStartOptions options;
    options.https = false;
    if (!server.start(options)) {
        out << "start failed: " << server.output() << Qt::endl;
        return 1;
    }
    const quint16 port = server.httpPort();
    const QByteArray token = offTheEventLoop([&] { return signInToken(port); });
    if (token.isEmpty()) {
        out << "sign-in failed: " << server.output().right(2000) << Qt::endl;
        return 1;
    }

    struct Case {
        const char* name;
        QByteArray request;
        QByteArray statusLine;
    };
    const Case cases[] = {{"unknown endpoint", get("/no-such-endpoint"), "HTTP/1.1 404 "},
                          {"ramp tasks", get("/ramp/dispatch.php", token), "HTTP/1.1 200 "},
                          {"flights", get("/aodb/flights.php", token), "HTTP/1.1 200 "},
                          {"resources", get("/rms/resources.php", token), "HTTP/1.1 200 "}};
    QList<QPair<QByteArray, QByteArray>> answers;
    for (const Case& c : cases) {
        const QByteArray answer = offTheEventLoop([&] { return recordedAnswer(port, c.request); });
        if (!answer.startsWith(c.statusLine)) {
            out << c.name << ": unexpected answer: " << answer.left(200) << Qt::endl;
            return 1;
        }
        answers.append({c.request, answer});
    }
    EpollResponder floor(answers);
    const quint16 floorPort = floor.start();
    if (floorPort == 0) {
        out << "the floor responder did not start" << Qt::endl;
        return 1;
    }

    out << "one connection at a time, " << kConnections << " connections x " << kAnswers
        << " answers; figures for the 2nd and later answers of a connection, microseconds\n"
        << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
               .arg("request", -18)
               .arg("bytes", 6)
               .arg("median", 8)
               .arg("p90", 8)
               .arg("floor med", 10)
               .arg("floor p90", 10)
               .arg("median/floor", 13)
        << Qt::flush;
    int failures = 0;
    for (const auto& c : cases) {
        const QByteArray answer = answers.at(int(&c - cases)).second;
        // Floor and server alternate, three times each, so that a passing disturbance of the
        // machine weighs on both; the best of the three runs of each counts.
        Figures ours;
        Figures base;
        for (int round = 0; round < 3; ++round) {
            Figures a = offTheEventLoop([&] { return measure(port, c.request, c.statusLine); });
            Figures b = offTheEventLoop([&] { return measure(floorPort, c.request, c.statusLine); });
            failures += a.failures + b.failures;
            if (ours.micros.empty() || a.median() < ours.median())
                ours = std::move(a);
            if (base.micros.empty() || b.median() < base.median())
                base = std::move(b);
        }
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                   .arg(QString::fromLatin1(c.name), -18)
                   .arg(answer.size(), 6)
                   .arg(ours.median(), 8, 'f', 1)
                   .arg(ours.p90(), 8, 'f', 1)
                   .arg(base.median(), 10, 'f', 1)
                   .arg(base.p90(), 10, 'f', 1)
                   .arg(base.median() > 0 ? ours.median() / base.median() : 0.0, 13, 'f', 2)
            << Qt::flush;
    }
    if (failures)
        out << failures << " requests failed" << Qt::endl;
    return failures == 0 ? 0 : 1;
}
