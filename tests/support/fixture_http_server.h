#pragma once

// A tiny scripted HTTP/1.1 server on 127.0.0.1 for gateway tests: it replays canned
// answers per path and records every request it received, in order. It can serve plain
// HTTP or TLS (with a certificate from TestCertificates).

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <QString>

#include <memory>
#include <utility>

class QTcpServer;
class QTcpSocket;

namespace qel::test {

struct CannedResponse {
    int status = 200;
    QByteArray reason = "OK";
    // Sent as given, in order; Content-Length is added unless present.
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Answer this long after the request arrived (simulates a slow backend).
    int delayMs = 0;
    // Close the connection without answering at all.
    bool dropConnection = false;
    // Keep the connection open and never answer (a backend that hangs).
    bool neverAnswer = false;
    // Write the answer's body one byte every this many milliseconds (a backend that drips);
    // with dripHead, its head too.
    int dripIntervalMs = 0;
    bool dripHead = false;
    // Send no Content-Length: the body ends when the server closes the connection.
    bool closeDelimited = false;

    // A JSON answer: `body` as it is, Content-Type as given (default "application/json").
    static CannedResponse json(QByteArray body, int status = 200,
                               QByteArray contentType = QByteArrayLiteral("application/json"));
};

struct RecordedRequest {
    QByteArray method;
    QByteArray path;
    QList<std::pair<QByteArray, QByteArray>> headers; // as received, in order
    QByteArray body;
    // How many answers the server had completely written when this request arrived.
    int answersSentBefore = 0;

    // The value of the first header named `name` (case-insensitive); empty when absent.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
};

class FixtureHttpServer : public QObject {
    Q_OBJECT

public:
    explicit FixtureHttpServer(QObject* parent = nullptr);
    ~FixtureHttpServer() override;

    // Listens on 127.0.0.1 on a free port, plain HTTP. False when listening failed.
    bool listen();
    // Listens on 127.0.0.1 on a free port, TLS with the given server configuration.
    bool listenTls(const QSslConfiguration& configuration);

    quint16 port() const;
    // "http://127.0.0.1:<port>" or "https://127.0.0.1:<port>".
    QString origin() const;

    // The answer for requests to `path` (the request target, e.g. "/backend/api/auth/login.php").
    // Paths without an answer get a 404 with a JSON refusal.
    void setResponse(const QByteArray& path, CannedResponse response);

    QList<RecordedRequest> requests;
    int connectionsAccepted = 0; // connections taken (for TLS: each after its own handshake)
    int answersSent = 0;         // answers written
    int answersAttempted = 0;    // answers that came due, written or not (the client may be gone)

signals:
    // Emitted after a request was recorded and before it is answered.
    void requestReceived(const qel::test::RecordedRequest& request);

private:
    void _accept();
    void _read(QTcpSocket* socket);
    void _answer(QTcpSocket* socket, const QByteArray& path);

    std::unique_ptr<QTcpServer> _server;
    bool _tls = false;
    QHash<QByteArray, CannedResponse> _responses;
    QHash<QTcpSocket*, QByteArray> _buffers;
};

} // namespace qel::test
