#pragma once

// How a request reaches the backend, behind an interface of its own.
//
// The network stack (Qt Network with its TLS, Kerberos and proxy libraries, and QCoro's network
// part) is ten shared libraries. Loaded with the program, they would lengthen every start,
// although the sign-in screen needs none of them until the user signs in. The application
// therefore opens them with a library of its own (network/) when the first request is made.
// Tests, tools and benchmarks have the same transport built in.
//
// Nothing crosses between the two libraries but this interface and the plain values below. An
// exception does not: a failure comes back as text in an Exchange, and fetch() (backend_client.h)
// throws it on this side as a GatewayError.

#include "services/request_limits.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

class QNetworkAccessManager;

namespace qel::backend {

// Raw request headers, sent in this order.
using Headers = QList<std::pair<QByteArray, QByteArray>>;

// An answer as received: its body (followed by at least kAnswerPadding spare bytes, so that it
// can be parsed in place) and its Content-Type header.
struct RawAnswer {
    QByteArray body;
    QByteArray contentType;
};
inline constexpr qsizetype kAnswerPadding = 64;

// What one request gave: the answer whatever its HTTP status, or why there is none (no HTTP
// answer, a limit reached, an address that is no http(s) URL, a header that would add lines).
struct Exchange {
    RawAnswer answer;
    std::optional<QString> failure;
};

// The environment variable that names a PEM file of CA certificates trusted beside the
// platform's own (network/tls_trust.h).
inline constexpr char kExtraCaFileVariable[] = "QEL_EXTRA_CA_FILE";

// Raised whenever the interface below changes, so that an application library never uses a
// network library from another build.
inline constexpr int kTransportInterfaceVersion = 1;

class Transport {
public:
    Transport() = default;
    virtual ~Transport() = default;
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    // Sends one request (GET when `method` is "GET", POST otherwise). The body of the answer is
    // read as it arrives, into one buffer sized from its Content-Length, within `limits`.
    virtual QCoro::Task<Exchange> exchange(QByteArray method, QString url, Headers headers, QByteArray body,
                                           RequestLimits limits) = 0;

    // Ends every request in flight: each one's coroutine resumes with a failure and finishes.
    virtual void abortAll() = 0;

    // The manager the requests go through: its signals tell of each request's end and of each
    // TLS handshake. Null when the network library could not be opened.
    virtual QNetworkAccessManager* manager() = 0;
};

// A transport for this program. Never null: when the network library cannot be opened, every
// request of the transport returned fails, naming the library and why.
std::unique_ptr<Transport> openTransport();

} // namespace qel::backend
