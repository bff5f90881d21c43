#pragma once

// One client connection (plain or TLS): reads requests, hands them to the handler one at a
// time and writes the answers in order. Deletes itself when the connection ends.
//
// It reads only while it has room: not while a request is being handled, not while more than
// ConnectionLimits::maxUnsentBytes of answers wait to be sent, and a body over the uncounted
// size only once the shared BodyBudget has room for it. What it does not read stays in the
// socket, so TCP slows the client down. Each phase of a request has its deadline (see
// ConnectionLimits).

#include "http/connection_limits.h"
#include "http/http_handler.h"
#include "http/http_request_parser.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QTcpSocket;

namespace qel::backend {

class HttpConnection : public QObject {
    Q_OBJECT
public:
    HttpConnection(QTcpSocket* socket, HttpHandler& handler, const HttpLimits& httpLimits,
                   const ConnectionLimits& limits, BodyBudget& bodyBudget, QObject* parent = nullptr);
    ~HttpConnection() override;

private:
    enum class Phase {
        Idle,     // waiting for the next request
        Head,     // part of a request head has arrived
        Body,     // the head is complete, the body is arriving
        Handling, // the handler has the request
        Sending,  // reading paused until the client reads its answers
        Closing,  // the last answer is being written
    };

    void onReadyRead();
    void onBytesWritten();
    void serve();
    bool admitBody();
    bool readChunk();
    void dispatch(HttpRequest request);
    void answer(quint64 requestId, const QByteArray& target, const HttpResponse& response,
                bool requestKeepAlive);
    void send(const QByteArray& target, const HttpResponse& response, bool keepAlive);
    void refuse(int status, const QByteArray& message, qint64 announcedBodyBytes = 0);
    void closeAfterWriting();
    void releaseBody();
    qint64 unsentBytes() const;
    Phase currentPhase() const;
    int timeoutOf(Phase phase) const;
    void updateDeadline();
    void deadlinePassed();

    QTcpSocket* m_socket;
    HttpHandler& m_handler;
    const ConnectionLimits& m_limits;
    BodyBudget& m_bodyBudget;
    HttpRequestParser m_parser;
    // The connection's context for `request`: its peer, or the client a trusted proxy names.
    HttpRequestContext contextOf(const HttpRequest& request) const;

    HttpRequestContext m_context;
    QString m_peer;

    QTimer m_deadline;
    QElapsedTimer m_clock;
    Phase m_phase = Phase::Idle;
    qint64 m_phaseStartMs = 0;

    quint64 m_requestId = 0;    // of the request the handler has or last had
    bool m_handling = false;    // the handler has a request and has not answered yet
    bool m_dispatching = false; // inside HttpHandler::handle()
    bool m_closing = false;
    bool m_discarding = false;
    qint64 m_bytesToDiscard = 0; // body of a refused request that the client still sends
    qint64 m_bodyReserved = 0;   // taken from the BodyBudget for the body under way
};

} // namespace qel::backend
