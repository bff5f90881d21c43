// The reference server under hostile clients, as its own process on 127.0.0.1, spoken to over
// raw sockets: deadlines for slow senders, the connection cap, the shared allowance for bodies,
// back-pressure on clients that do not read, hashing off the server's thread, the slow-down
// after failed sign-ins, and all of them at once. The limits are set small on the command line,
// so that every deadline passes within a second. These behaviours do not depend on the store,
// so the test runs on SQLite only.

#include "support/backend_process.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

using qel::test::BackendProcess;
using qel::test::BackendStartOptions;
using qel::test::defaultBackendExecutable;

namespace {

const QString kPassword = QStringLiteral("Gate-Pass-3958");

QByteArray post(const QByteArray& path, const QByteArray& body, const QByteArray& extraHeaders = {}) {
    return "POST /backend/api" + path + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n" +
           extraHeaders + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray signIn(const QString& username, const QString& password) {
    return post("/auth/login.php", QJsonDocument(QJsonObject{{"username", username}, {"password", password}})
                                       .toJson(QJsonDocument::Compact));
}

const QByteArray kUnknownEndpoint = "GET /backend/api/none.php HTTP/1.1\r\nHost: x\r\n\r\n";

// Under AddressSanitizer a process's resident memory is mostly shadow memory and the quarantine
// of freed blocks, which is not given back: it says nothing about what the server holds.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentMemoryMeaningful = false;
#else
constexpr bool kResidentMemoryMeaningful = true;
#endif
constexpr char kNoMemoryMeasureUnderAsan[] =
    "resident memory is not a measure of the server's buffers under AddressSanitizer";

// Resident memory of a process in KiB, from /proc.
qint64 residentKiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression rss(QStringLiteral("VmRSS:\\s+(\\d+) kB"));
    return rss.match(QString::fromLatin1(status.readAll())).captured(1).toLongLong();
}

// A raw connection that keeps what the server sends, split into answers. Its source address
// may be another loopback address than 127.0.0.1 (the whole of 127/8 is loopback), so that the
// server sees another client; the server is always reached at 127.0.0.1.
class Client {
public:
    explicit Client(quint16 port, const QHostAddress& from = {}) {
        if (!from.isNull())
            socket.bind(from);
        socket.connectToHost(QHostAddress::LocalHost, port);
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
    }
    bool connected() {
        return socket.state() == QAbstractSocket::ConnectedState || socket.waitForConnected(5'000);
    }
    void send(const QByteArray& bytes) { socket.write(bytes); }
    bool closedByServer() const { return socket.state() == QAbstractSocket::UnconnectedState; }
    // Status codes of the complete answers received so far, in order.
    QList<int> statuses() const {
        static const QRegularExpression line(QStringLiteral("HTTP/1\\.1 (\\d{3}) "));
        QList<int> found;
        auto it = line.globalMatch(QString::fromLatin1(received));
        while (it.hasNext())
            found << it.next().captured(1).toInt();
        return found;
    }

    QTcpSocket socket;
    QByteArray received;
};

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    return QTest::qWaitFor(condition, timeoutMs);
}

} // namespace

class TestBackendLimits : public QObject {
    Q_OBJECT

private:
    // A seeded server with these extra options, plain HTTP only.
    std::unique_ptr<BackendProcess> startServer(const QStringList& arguments, bool fastHash = true,
                                                const QString& failureDelayMax = QStringLiteral("0")) {
        auto server = std::make_unique<BackendProcess>(defaultBackendExecutable());
        if (!server->seed({kPassword}))
            qWarning("%s", qPrintable(server->commandOutput()));
        BackendStartOptions options;
        options.https = false;
        options.fastHash = fastHash;
        options.failureDelayMax = failureDelayMax;
        options.extraArguments = arguments;
        if (!server->start(options))
            qWarning("%s", qPrintable(server->output()));
        return server;
    }

private slots:
    void slowRequestsAreCutOff_data() {
        QTest::addColumn<QByteArray>("complete");
        QTest::addColumn<int>("sentAtOnce");

        // The head arrives one byte per 50 ms: 1.5 s for all of it, against a 0.5 s deadline.
        QTest::newRow("head dripping") << QByteArray(kUnknownEndpoint) << 0;
        // The head at once, then the body one byte per 50 ms.
        const QByteArray withBody = post("/auth/login.php", QByteArray(40, ' ') + "{}");
        QTest::newRow("body dripping") << withBody << int(withBody.indexOf("\r\n\r\n") + 4);
    }

    void slowRequestsAreCutOff() {
        QFETCH(QByteArray, complete);
        QFETCH(int, sentAtOnce);
        auto server = startServer({"--head-timeout", "0.5", "--body-timeout", "0.5", "--idle-timeout", "5"});
        QVERIFY(server->isRunning());

        Client client(server->httpPort());
        QVERIFY(client.connected());
        client.send(complete.left(sentAtOnce));
        qsizetype sent = sentAtOnce;
        QTimer drip;
        QObject::connect(&drip, &QTimer::timeout, [&] {
            if (sent < complete.size() && !client.closedByServer())
                client.send(complete.mid(sent++, 1));
        });
        drip.start(50);
        QElapsedTimer elapsed;
        elapsed.start();
        QVERIFY2(waitUntil([&] { return client.closedByServer(); }, 5'000), client.received.constData());
        QCOMPARE(client.statuses(), QList<int>{408});
        QVERIFY2(client.received.contains("\"success\":false"), client.received.constData());
        QVERIFY2(client.received.contains("Connection: close"), client.received.constData());
        QVERIFY2(sent < complete.size(), "the whole request went through");
        QVERIFY(elapsed.elapsed() >= 400);
    }

    void idleAndStalledConnectionsClose() {
        auto server = startServer({"--idle-timeout", "0.5", "--max-unsent-bytes", "4096"});
        // Nothing sent at all: closed without an answer.
        Client silent(server->httpPort());
        QVERIFY(silent.connected());
        // An answer the client never reads, beyond the unsent bound: closed as well.
        Client stalled(server->httpPort());
        QVERIFY(stalled.connected());
        stalled.socket.setReadBufferSize(1);
        QObject::disconnect(&stalled.socket, &QTcpSocket::readyRead, nullptr, nullptr);
        // Far more answers (23 MB) than the kernel's socket buffers hold.
        QByteArray batch;
        for (int i = 0; i < 1'000; ++i)
            batch += kUnknownEndpoint;
        for (int i = 0; i < 100; ++i)
            stalled.send(batch);
        QVERIFY(waitUntil([&] { return silent.closedByServer(); }, 5'000));
        QVERIFY(silent.received.isEmpty());
        // The stalled client does not read, so it cannot see the close itself; the server says.
        QVERIFY2(waitUntil([&] { return server->output().contains("its answers were not read"); }, 5'000),
                 qPrintable(server->output().right(500)));
        // Others are still served.
        Client next(server->httpPort());
        QVERIFY(next.connected());
        next.send(kUnknownEndpoint);
        QVERIFY(waitUntil([&] { return next.statuses().size() == 1; }, 5'000));
        QCOMPARE(next.statuses().front(), 404);
    }

    void connectionsBeyondTheCapAreRefusedWithAnAnswer() {
        auto server = startServer({"--max-connections", "4"});
        std::vector<std::unique_ptr<Client>> held;
        for (int i = 0; i < 4; ++i) {
            held.push_back(std::make_unique<Client>(server->httpPort()));
            QVERIFY(held.back()->connected());
            held.back()->send(kUnknownEndpoint); // answered: the server has taken the connection
            QVERIFY(waitUntil([&] { return held.back()->statuses().size() == 1; }, 5'000));
        }
        Client refused(server->httpPort());
        QVERIFY(refused.connected());
        QVERIFY(waitUntil([&] { return refused.closedByServer(); }, 5'000));
        QCOMPARE(refused.statuses(), QList<int>{503});
        QVERIFY2(refused.received.contains("too many connections"), refused.received.constData());
        QVERIFY(refused.received.contains("Retry-After: 1"));

        // One of them leaves: a new client gets in.
        held.front()->socket.disconnectFromHost();
        QVERIFY(waitUntil(
            [&] {
                Client next(server->httpPort());
                next.connected();
                next.send(kUnknownEndpoint);
                waitUntil([&] { return !next.statuses().isEmpty(); }, 2'000);
                return next.statuses() == QList<int>{404};
            },
            10'000));
    }

    void oneAddressCannotTakeEveryConnection() {
        auto server = startServer({"--max-connections", "40", "--max-connections-per-address", "8"});
        QVERIFY(server->isRunning());
        // Thirty idle connections from 127.0.0.1: eight are taken, the others are refused.
        std::vector<std::unique_ptr<Client>> idle;
        for (int i = 0; i < 30; ++i) {
            idle.push_back(std::make_unique<Client>(server->httpPort()));
            QVERIFY(idle.back()->connected());
        }
        auto refused = [&] {
            return std::count_if(idle.begin(), idle.end(), [](const auto& c) { return c->closedByServer(); });
        };
        QVERIFY2(waitUntil([&] { return refused() == 22; }, 5'000), qPrintable(QString::number(refused())));
        for (const auto& client : idle) {
            if (!client->closedByServer())
                continue;
            QCOMPARE(client->statuses(), QList<int>{503});
            QVERIFY2(client->received.contains("Too many connections from your address"),
                     client->received.constData());
            QVERIFY(client->received.contains("Retry-After: 1"));
        }
        // The server says so once, not once per refused connection.
        QCOMPARE(server->output().count(QStringLiteral("--max-connections-per-address")), 1);

        // Other addresses are served meanwhile.
        for (const char* from : {"127.0.0.2", "127.0.0.3"}) {
            Client other(server->httpPort(), QHostAddress(QString::fromLatin1(from)));
            QVERIFY(other.connected());
            QCOMPARE(other.socket.localAddress(), QHostAddress(QString::fromLatin1(from)));
            other.send(kUnknownEndpoint);
            QVERIFY2(waitUntil([&] { return !other.statuses().isEmpty(); }, 5'000), from);
            QCOMPARE(other.statuses(), QList<int>{404});
        }
        // One of the eight leaves: 127.0.0.1 gets a place again.
        const auto held =
            std::find_if(idle.begin(), idle.end(), [](const auto& c) { return !c->closedByServer(); });
        QVERIFY(held != idle.end());
        (*held)->socket.disconnectFromHost();
        QVERIFY(waitUntil(
            [&] {
                Client next(server->httpPort());
                next.connected();
                next.send(kUnknownEndpoint);
                waitUntil([&] { return !next.statuses().isEmpty(); }, 2'000);
                return next.statuses() == QList<int>{404};
            },
            10'000));
    }

    void oneAddressCannotTakeEveryTlsHandshake() {
        auto server = std::make_unique<BackendProcess>(defaultBackendExecutable());
        QVERIFY2(server->seed({kPassword}), qPrintable(server->commandOutput()));
        BackendStartOptions options;
        options.http = false;
        options.extraArguments = {"--max-connections", "40", "--max-connections-per-address", "8",
                                  "--head-timeout",    "30"};
        QVERIFY2(server->start(options), qPrintable(server->output()));
        // Thirty connections from 127.0.0.1 that never start their handshake: the server turns
        // away all but eight of them before any handshake, instead of holding thirty places
        // until the head deadline.
        std::vector<std::unique_ptr<QTcpSocket>> idle;
        for (int i = 0; i < 30; ++i) {
            idle.push_back(std::make_unique<QTcpSocket>());
            idle.back()->connectToHost(QHostAddress::LocalHost, server->httpsPort());
            QVERIFY(idle.back()->waitForConnected(5'000));
        }
        auto closed = [&] {
            return std::count_if(idle.begin(), idle.end(), [](const auto& socket) {
                return socket->state() == QAbstractSocket::UnconnectedState;
            });
        };
        QVERIFY2(waitUntil([&] { return closed() == 22; }, 5'000), qPrintable(QString::number(closed())));

        // A client from another address completes its handshake and is answered.
        QSslSocket other;
        other.setSslConfiguration(server->sslConfiguration());
        other.bind(QHostAddress(QStringLiteral("127.0.0.2")));
        QByteArray received;
        QObject::connect(&other, &QSslSocket::readyRead, [&] { received += other.readAll(); });
        other.connectToHostEncrypted(QStringLiteral("127.0.0.1"), server->httpsPort());
        QVERIFY2(other.waitForEncrypted(5'000), qPrintable(other.errorString()));
        other.write(kUnknownEndpoint);
        QVERIFY2(waitUntil([&] { return received.contains("\r\n\r\n"); }, 5'000), received.constData());
        QVERIFY2(received.startsWith("HTTP/1.1 404 "), received.constData());
        QCOMPARE(closed(), 22);
    }

    void pendingBodiesShareOneAllowance() {
        auto server = startServer({"--max-pending-body-bytes", "100000"});
        const QByteArray body = "{\"username\":\"" + QByteArray(60'000, 'u') + "\",\"password\":\"x\"}";
        const QByteArray request = post("/auth/login.php", body);
        const qsizetype headEnd = request.indexOf("\r\n\r\n") + 4;

        // The first large body takes 60,000 of the 100,000 bytes while it arrives.
        Client first(server->httpPort());
        QVERIFY(first.connected());
        first.send(request.left(headEnd + 1'000));
        QTest::qWait(0);
        // A second one does not fit: refused at once, before its body is held.
        Client second(server->httpPort());
        QVERIFY(second.connected());
        QVERIFY(waitUntil([&] { return first.socket.bytesToWrite() == 0; }, 2'000));
        second.send(request.left(headEnd));
        QVERIFY(waitUntil([&] { return !second.statuses().isEmpty(); }, 5'000));
        QCOMPARE(second.statuses(), QList<int>{503});
        QVERIFY2(second.received.contains("busy receiving"), second.received.constData());
        // Small bodies are not counted: a sign-in still goes through.
        Client small(server->httpPort());
        QVERIFY(small.connected());
        small.send(signIn("admin", kPassword));
        QVERIFY(waitUntil([&] { return !small.statuses().isEmpty(); }, 5'000));
        QCOMPARE(small.statuses(), QList<int>{200});

        // The first body completes and is answered; its allowance is free again.
        first.send(request.mid(headEnd + 1'000));
        QVERIFY(waitUntil([&] { return !first.statuses().isEmpty(); }, 5'000));
        QCOMPARE(first.statuses(), QList<int>{401});
        Client third(server->httpPort());
        QVERIFY(third.connected());
        third.send(request);
        QVERIFY(waitUntil([&] { return !third.statuses().isEmpty(); }, 5'000));
        QCOMPARE(third.statuses(), QList<int>{401});
    }

    void clientThatNeverReadsIsNotBufferedFor() {
        if (!kResidentMemoryMeaningful)
            QSKIP(kNoMemoryMeasureUnderAsan);
        auto server = startServer({"--max-unsent-bytes", "65536", "--idle-timeout", "30"});
        const qint64 before = residentKiB(server->processId());
        QVERIFY(before > 0);

        // 300,000 pipelined requests (24 MB; their answers would be 60 MB), never reading.
        Client flood(server->httpPort());
        QVERIFY(flood.connected());
        flood.socket.setReadBufferSize(1);
        QObject::disconnect(&flood.socket, &QTcpSocket::readyRead, nullptr, nullptr);
        QByteArray batch;
        for (int i = 0; i < 1'000; ++i)
            batch += kUnknownEndpoint;
        for (int i = 0; i < 300; ++i)
            flood.send(batch);
        // The server stops reading: the client cannot get everything out.
        QVERIFY(!waitUntil([&] { return flood.socket.bytesToWrite() == 0; }, 1'500));
        const qint64 during = residentKiB(server->processId());
        qInfo("server RSS: %lld KiB before, %lld KiB with the flood held", before, during);
        QVERIFY2(during - before < 20 * 1024, "the server buffers for a client that does not read");

        // Meanwhile another client is answered promptly.
        Client other(server->httpPort());
        QVERIFY(other.connected());
        QElapsedTimer elapsed;
        elapsed.start();
        other.send(signIn("admin", kPassword));
        QVERIFY(waitUntil([&] { return !other.statuses().isEmpty(); }, 5'000));
        QCOMPARE(other.statuses(), QList<int>{200});
        qInfo("other client answered in %lld ms", elapsed.elapsed());
    }

    void hashingLeavesOtherClientsServed() {
        // Interactive hashing, as in production: every unknown-user sign-in costs a full
        // verification on a worker.
        auto server = startServer({"--hash-threads", "1"}, false);
        QVERIFY(server->isRunning());
        Client flood(server->httpPort());
        QVERIFY(flood.connected());
        QByteArray requests;
        for (int i = 0; i < 20; ++i)
            requests += signIn(QStringLiteral("nobody%1").arg(i), QStringLiteral("Wrong-Pass-1"));
        requests += kUnknownEndpoint + signIn("admin", kPassword);
        flood.send(requests);

        // While the flood's 20 hashes run one after the other, another client is answered:
        // a request that needs no hash, and a registration refused before any hashing.
        Client other(server->httpPort());
        QVERIFY(other.connected());
        QJsonObject taken{{"iata_code", "ZZZ"}, {"name", "Z"},         {"city", "Z"},
                          {"country", "Z"},     {"username", "ADMIN"}, {"password", "Long-Enough-1"}};
        other.send(kUnknownEndpoint + post("/auth/register.php", QJsonDocument(taken).toJson()));
        QVERIFY(waitUntil([&] { return other.statuses().size() == 2; }, 10'000));
        QCOMPARE(other.statuses(), (QList<int>{404, 409}));
        const qsizetype floodAnsweredMeanwhile = flood.statuses().size();

        QVERIFY(waitUntil([&] { return flood.statuses().size() == 22; }, 60'000));
        QVERIFY2(floodAnsweredMeanwhile < 22,
                 qPrintable(QStringLiteral("the other client waited for all %1 of the flood's answers")
                                .arg(floodAnsweredMeanwhile)));
        // The flood's answers came in the order of its requests.
        QList<int> expected(20, 401);
        expected << 404 << 200;
        QCOMPARE(flood.statuses(), expected);
    }

    void fullHashQueueAnswersBusy() {
        auto server = startServer({"--hash-threads", "1", "--hash-queue", "0"}, false);
        std::vector<std::unique_ptr<Client>> clients;
        for (int i = 0; i < 8; ++i) {
            clients.push_back(std::make_unique<Client>(server->httpPort()));
            QVERIFY(clients.back()->connected());
        }
        for (auto& client : clients)
            client->send(signIn("nobody", QStringLiteral("Wrong-Pass-1")));
        int refused = 0;
        int answered = 0;
        for (auto& client : clients) {
            QVERIFY(waitUntil([&] { return !client->statuses().isEmpty(); }, 10'000));
            const int status = client->statuses().front();
            QVERIFY2(status == 401 || status == 503, client->received.constData());
            if (status == 503) {
                QVERIFY(client->received.contains("The server is busy"));
                ++refused;
            } else {
                ++answered;
            }
        }
        QVERIFY(answered >= 1);
        QVERIFY2(refused >= 1, "eight sign-ins at once all found room in a queue of none");
    }

    void failedSignInsSlowDownLaterAttempts() {
        auto server = startServer({}, true, QStringLiteral("0.6"));
        Client client(server->httpPort());
        QVERIFY(client.connected());
        // Three failures cost nothing; the fourth and later make the next attempt wait, even
        // one with the right password, and whatever the letter case of the name.
        for (int i = 0; i < 4; ++i)
            client.send(signIn("admin", QStringLiteral("Wrong-Pass-%1").arg(i)));
        QVERIFY(waitUntil([&] { return client.statuses().size() == 4; }, 10'000));
        QElapsedTimer elapsed;
        elapsed.start();
        client.send(signIn("Admin", kPassword));
        QVERIFY(waitUntil([&] { return client.statuses().size() == 5; }, 10'000));
        QVERIFY2(elapsed.elapsed() >= 500, qPrintable(QString::number(elapsed.elapsed())));
        QCOMPARE(client.statuses().last(), 401); // "Admin" is not "admin" at sign-in

        elapsed.restart();
        client.send(signIn("admin", kPassword));
        QVERIFY(waitUntil([&] { return client.statuses().size() == 6; }, 10'000));
        QVERIFY2(elapsed.elapsed() >= 500, qPrintable(QString::number(elapsed.elapsed())));
        QCOMPARE(client.statuses().last(), 200);
        QVERIFY(server->output().contains("Sign-in refused"));
    }

    // Behind a reverse proxy every connection comes from the proxy: the slow-down counts the
    // client the proxy names (X-Real-IP), if and only if the proxy is a trusted one. Otherwise one
    // stranger's failed guesses would slow every client of the proxy down, or a client could
    // name any address it likes to escape the slow-down.
    void slowDownCountsTheClientATrustedProxyNames_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("from"); // the connection's source address
        QTest::addColumn<bool>("otherClientWaits");
        const QStringList trusted{"--trusted-proxy", "127.0.0.1"};
        QTest::newRow("trusted proxy: another client is not slowed") << trusted << "127.0.0.1" << false;
        QTest::newRow("no trusted proxy: the header is ignored") << QStringList() << "127.0.0.1" << true;
        QTest::newRow("a peer that is not the proxy cannot name itself") << trusted << "127.0.0.2" << true;
    }

    void slowDownCountsTheClientATrustedProxyNames() {
        QFETCH(QStringList, options);
        QFETCH(QString, from);
        QFETCH(bool, otherClientWaits);
        auto server = startServer(options, true, QStringLiteral("0.6"));
        Client proxy(server->httpPort(), QHostAddress(from));
        QVERIFY(proxy.connected());
        const QByteArray guesser = "X-Real-IP: 198.51.100.7\r\n";
        const QByteArray colleague = "X-Real-IP: 198.51.100.8\r\n";
        const auto signInAs = [](const QString& password, const QByteArray& header) {
            return post("/auth/login.php",
                        QJsonDocument(QJsonObject{{"username", "admin"}, {"password", password}})
                            .toJson(QJsonDocument::Compact),
                        header);
        };
        // Past the three free failures, the guesser's next attempt waits.
        for (int i = 0; i < 4; ++i)
            proxy.send(signInAs(QStringLiteral("Wrong-Pass-%1").arg(i), guesser));
        QVERIFY(waitUntil([&] { return proxy.statuses().size() == 4; }, 10'000));

        QElapsedTimer elapsed;
        elapsed.start();
        proxy.send(signInAs(kPassword, colleague));
        QVERIFY(waitUntil([&] { return proxy.statuses().size() == 5; }, 10'000));
        QCOMPARE(proxy.statuses().last(), 200);
        if (otherClientWaits)
            QVERIFY2(elapsed.elapsed() >= 500, qPrintable(QString::number(elapsed.elapsed())));
        else
            QVERIFY2(elapsed.elapsed() < 500, qPrintable(QString::number(elapsed.elapsed())));
    }

    // The issue this guards against: the wait used to be decided when an attempt arrived and
    // failures counted only after hashing, so parallel guesses all went through unslowed, while
    // the user's own sign-in from elsewhere waited out the attacker's penalty.
    void parallelGuessesAreHeldToTheDesignedRate() {
        // Longest wait 2 s: three free attempts, a check 0.5 s and 1.5 s later, then one every 2 s.
        auto server = startServer({"--max-connections-per-address", "100"}, true, QStringLiteral("2"));
        QVERIFY(server->isRunning());
        std::vector<std::unique_ptr<Client>> guessers;
        for (int i = 0; i < 60; ++i) {
            guessers.push_back(std::make_unique<Client>(server->httpPort()));
            QVERIFY(guessers.back()->connected());
        }
        // Each guesser sends its next guess within 50 ms of the answer to its last one, for 4 s
        // and at most 10,000 guesses in all.
        std::vector<int> sent(guessers.size(), 0);
        int total = 0;
        QElapsedTimer attack;
        attack.start();
        auto sendDue = [&] {
            for (size_t i = 0; i < guessers.size() && attack.elapsed() < 4'000 && total < 10'000; ++i) {
                if (guessers[i]->statuses().size() < sent[i])
                    continue;
                guessers[i]->send(signIn("admin", QStringLiteral("Guess-%1").arg(total++)));
                ++sent[i];
            }
        };
        QTimer pace;
        QObject::connect(&pace, &QTimer::timeout, sendDue);
        sendDue();
        pace.start(50);

        // Halfway through, the user signs in from another address, at once.
        QVERIFY(waitUntil([&] { return attack.elapsed() >= 2'000; }, 5'000));
        Client user(server->httpPort(), QHostAddress(QStringLiteral("127.0.0.2")));
        QVERIFY(user.connected());
        QElapsedTimer own;
        own.start();
        user.send(signIn("admin", kPassword));
        QVERIFY(waitUntil([&] { return !user.statuses().isEmpty(); }, 10'000));
        const qint64 ownMs = own.elapsed();
        QCOMPARE(user.statuses(), QList<int>{200});

        QVERIFY(waitUntil([&] { return attack.elapsed() >= 4'000; }, 10'000));
        pace.stop();
        // Every guess is answered, the last admitted ones within the longest wait.
        QVERIFY(waitUntil(
            [&] {
                for (size_t i = 0; i < guessers.size(); ++i)
                    if (guessers[i]->statuses().size() < sent[i])
                        return false;
                return true;
            },
            10'000));
        int checked = 0;
        int refused = 0;
        for (const auto& guesser : guessers)
            for (int status : guesser->statuses()) {
                QVERIFY2(status == 401 || status == 429, qPrintable(QString::number(status)));
                (status == 401 ? checked : refused)++;
            }
        qInfo("%d guesses in 4 s: %d checked, %d refused unchecked; the user's own sign-in took %lld ms",
              total, checked, refused, ownMs);
        // Five at the start (0, 0, 0, 0.5 s, 1.5 s), then one for every 2 s of the attack.
        QVERIFY2(checked >= 5 && checked <= 5 + 2 + 1, qPrintable(QString::number(checked)));
        QVERIFY(refused > 0);
        const auto refusedOne = std::find_if(guessers.begin(), guessers.end(), [](const auto& guesser) {
            return guesser->received.contains("HTTP/1.1 429 ");
        });
        QVERIFY(refusedOne != guessers.end());
        const QByteArray& answers = (*refusedOne)->received;
        const QByteArray refusal = answers.mid(answers.indexOf("HTTP/1.1 429 "), 400);
        QVERIFY2(refusal.contains("\r\nRetry-After: "), refusal.constData());
        QVERIFY2(refusal.contains("Too many failed sign-in attempts; try again in "), refusal.constData());
        // Not slowed by the attacker's failures: a throttled attempt waits 0.5 s to 2 s.
        QVERIFY2(ownMs < 1'500, qPrintable(QString::number(ownMs)));
    }

    // Everything at once for a few seconds: slow senders, held bodies, pipelining clients that
    // never read, and sign-in floods, beside one well-behaved client that signs in and loads its
    // flights again and again. Every loop is bounded in count and time.
    void wellBehavedClientIsServedUnderMixedAttack() {
        // All the attackers come from 127.0.0.1; the cap per address is lifted, so that the other
        // limits are the ones that hold them.
        auto server =
            startServer({"--max-connections", "400", "--max-connections-per-address", "400", "--head-timeout",
                         "1", "--body-timeout", "1", "--idle-timeout", "2", "--max-unsent-bytes", "65536",
                         "--max-pending-body-bytes", "4194304", "--hash-threads", "1"},
                        false);
        QVERIFY(server->isRunning());
        const qint64 pid = server->processId();
        const qint64 baseline = residentKiB(pid);
        std::vector<std::unique_ptr<Client>> attackers;
        auto attacker = [&] {
            attackers.push_back(std::make_unique<Client>(server->httpPort()));
            return attackers.back().get();
        };

        QByteArray pipelined;
        for (int i = 0; i < 1'000; ++i)
            pipelined += kUnknownEndpoint;
        for (int i = 0; i < 5; ++i) {
            Client* flood = attacker();
            flood->socket.setReadBufferSize(1);
            QObject::disconnect(&flood->socket, &QTcpSocket::readyRead, nullptr, nullptr);
            for (int batch = 0; batch < 50; ++batch)
                flood->send(pipelined);
        }
        QByteArray signIns;
        for (int i = 0; i < 30; ++i)
            signIns += signIn(QStringLiteral("guess%1").arg(i), QStringLiteral("Wrong-Pass-1"));
        for (int i = 0; i < 10; ++i)
            attacker()->send(signIns);
        const QByteArray held = post("/auth/login.php", QByteArray(1024 * 1024, ' '));
        for (int i = 0; i < 20; ++i)
            attacker()->send(held.left(held.indexOf("\r\n\r\n") + 4 + 100'000));
        std::vector<Client*> drippers;
        for (int i = 0; i < 150; ++i)
            drippers.push_back(attacker());
        qsizetype dripped = 0;
        QTimer drip;
        QObject::connect(&drip, &QTimer::timeout, [&] {
            const qsizetype at = dripped++ % kUnknownEndpoint.size();
            for (Client* client : drippers)
                if (client->socket.state() == QAbstractSocket::ConnectedState)
                    client->send(kUnknownEndpoint.mid(at, 1));
        });
        drip.start(100);

        // The well-behaved client signs in (its hash waits behind at most one per flooding
        // connection), then loads its flights again and again for three seconds.
        QElapsedTimer running;
        running.start();
        Client good(server->httpPort());
        QVERIFY(good.connected());
        good.send(signIn("ops_duty", kPassword));
        QVERIFY2(waitUntil([&] { return good.statuses().size() == 1; }, 10'000), "sign-in not answered");
        QCOMPARE(good.statuses().front(), 200);
        const qint64 signInMs = running.elapsed();
        const QJsonObject data =
            QJsonDocument::fromJson(good.received.mid(good.received.indexOf("\r\n\r\n") + 4))
                .object()
                .value("data")
                .toObject();
        const QByteArray flights =
            "GET /backend/api/aodb/flights.php HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " +
            data.value("token").toString().toLatin1() +
            "\r\nX-Data-Id: " + data.value("airport").toObject().value("dataid").toString().toLatin1() +
            "\r\n\r\n";
        qint64 slowest = 0;
        qint64 peak = baseline;
        int loads = 0;
        running.restart();
        while (running.elapsed() < 3'000 && loads < 1'000) {
            QElapsedTimer round;
            round.start();
            good.send(flights);
            QVERIFY2(waitUntil([&] { return good.statuses().size() == loads + 2; }, 5'000),
                     "flights not answered");
            QCOMPARE(good.statuses().back(), 200);
            slowest = std::max(slowest, round.elapsed());
            peak = std::max(peak, residentKiB(pid));
            ++loads;
        }
        drip.stop();
        qInfo("sign-in %lld ms; %d flight loads in %lld ms, slowest %lld ms; server RSS %lld KiB before, "
              "peak %lld KiB",
              signInMs, loads, running.elapsed(), slowest, baseline, peak);
        QVERIFY2(signInMs < 5'000, "the sign-in waited too long");
        QVERIFY2(slowest < 2'000, qPrintable(QStringLiteral("a flight load took %1 ms").arg(slowest)));
        if (!kResidentMemoryMeaningful)
            QSKIP(kNoMemoryMeasureUnderAsan);
        // One interactive hash takes 64 MiB while it runs; everything else is bounded and small.
        QVERIFY2(peak - baseline < 110 * 1024, "the attack made the server's memory grow beyond its limits");

        // The attackers leave; the server's memory comes back.
        attackers.clear();
        qint64 after = 0;
        QVERIFY(waitUntil(
            [&] {
                after = residentKiB(pid);
                return after - baseline < 16 * 1024;
            },
            10'000));
        qInfo("server RSS after the attack: %lld KiB", after);
        QVERIFY(server->isRunning());
    }
};

QTEST_GUILESS_MAIN(TestBackendLimits)
#include "tst_backend_limits.moc"
