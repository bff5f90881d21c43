#pragma once

// The plain values of one request to the backend and its answer, as NetworkTransport
// (network/network_transport.h) sends and receives them. A failure comes back as text in an
// Exchange; fetch() (backend_client.h) throws it as a GatewayError.

#include "services/request_limits.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <exception>
#include <optional>
#include <utility>

namespace qel::backend {

// Why a request to the backend gave nothing usable, in the terms a user can act on. The
// technical text (Qt's error string, the parser's complaint) goes to the log beside it.
enum class FailureCause {
    Unreachable,    // no connection: refused, unknown host, network down, connection reset
    Untrusted,      // the TLS handshake failed: the server's certificate is not trusted
    TimedOut,       // the server went silent, or took longer than the request may
    TooLarge,       // the answer is larger than a request may take
    Unreadable,     // an answer came, but not the data asked for (an HTML error page, broken JSON)
    Refused,        // the backend answered, and said no ("success" is not true)
    InvalidAddress, // the backend address is no http(s) URL
    Cancelled,      // ended on purpose (the user cancelled, the program is closing)
};

// A failed request as the user is told of it: its cause, the HTTP status where an answer came,
// and the technical text the log has.
struct BackendFailure {
    FailureCause cause = FailureCause::Unreachable;
    int httpStatus = 0;
    QString detail;

    // The failure a caught exception stands for (backend_client.cpp).
    static BackendFailure from(const std::exception& failure);
};

// Raw request headers, sent in this order.
using Headers = QList<std::pair<QByteArray, QByteArray>>;

// An answer as received: its body (followed by at least kAnswerPadding spare bytes, so that it
// can be parsed in place) and its Content-Type header.
struct RawAnswer {
    QByteArray body;
    QByteArray contentType;
    int status = 0; // the HTTP status code
};
inline constexpr qsizetype kAnswerPadding = 64;

// What one request gave: the answer whatever its HTTP status, or why there is none (no HTTP
// answer, a limit reached, an address that is no http(s) URL, a header that would add lines).
struct Exchange {
    RawAnswer answer;
    std::optional<QString> failure;
    FailureCause cause = FailureCause::Unreachable; // when there is a failure
};

// The environment variable that names a PEM file of CA certificates trusted beside the
// platform's own (network/tls_trust.h).
inline constexpr char kExtraCaFileVariable[] = "QEL_EXTRA_CA_FILE";

class NetworkTransport;

} // namespace qel::backend
