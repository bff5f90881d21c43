#pragma once

// The plain values of one request to the backend and its answer, as NetworkTransport
// (network/network_transport.h) sends and receives them. A failure comes back as text in an
// Exchange; fetch() (backend_client.h) throws it as a GatewayError.

#include "services/request_limits.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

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

class NetworkTransport;

} // namespace qel::backend
