#pragma once

// Requests to the backend over Qt Network: one QNetworkAccessManager, whose connections are
// kept alive between requests, TLS peers verified as tls_trust.h says.

#include "services/transport.h"

#include <QCoroTask>

#include <memory>

class QNetworkAccessManager;

namespace qel::backend {

// "Corvane-QEL/<version> (<operating system>; Qt <version>)", sent with every request.
QByteArray userAgent();

class NetworkTransport {
public:
    NetworkTransport();
    // Ends the requests still in flight first (abortAll), so that no coroutine is left waiting
    // on a reply that its manager would delete without finishing.
    ~NetworkTransport();
    NetworkTransport(const NetworkTransport&) = delete;
    NetworkTransport& operator=(const NetworkTransport&) = delete;

    // Sends one request (GET when `method` is "GET", POST otherwise). The body of the answer is
    // read as it arrives, into one buffer sized from its Content-Length, within `limits`.
    QCoro::Task<Exchange> exchange(QByteArray method, QString url, Headers headers, QByteArray body,
                                   RequestLimits limits);
    // Ends every request in flight: each one's coroutine resumes with a failure and finishes.
    void abortAll();
    // The manager the requests go through: its signals tell of each request's end and of each
    // TLS handshake.
    QNetworkAccessManager* manager() { return _manager.get(); }

private:
    std::unique_ptr<QNetworkAccessManager> _manager;
};

} // namespace qel::backend
