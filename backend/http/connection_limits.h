#pragma once

// What one server instance allows its clients: time-outs, the number of connections and the
// memory that connections may hold. Every value is a command-line option (see README.md).

#include <QHostAddress>
#include <QList>
#include <QtGlobal>

namespace qel::backend {

struct ConnectionLimits {
    // A connection with no request under way closes after this long; so does one whose unsent
    // answers the client has stopped reading.
    int idleTimeoutMs = 30'000;
    // From the first byte of a request to the end of its head (request line and header fields).
    int headTimeoutMs = 10'000;
    // From the end of a request's head to the end of its body.
    int bodyTimeoutMs = 30'000;
    // Connections open at once; one more is refused with 503.
    int maxConnections = 512;
    // Connections open at once from one client address (clientAddressKey()), so that one client
    // holding idle connections cannot take all of maxConnections from everyone else. Behind a
    // reverse proxy every connection comes from the proxy: there it is set to maxConnections.
    int maxConnectionsPerAddress = 64;
    // A connection is not read while more than this many bytes of its answers are unsent, so a
    // client that sends without reading cannot make the server buffer without bound.
    qint64 maxUnsentBytes = 1024 * 1024;
    // The bodies being received, together. Bodies up to kUncountedBodyBytes are not counted
    // (each connection may hold that much, as it may hold a request head).
    qint64 maxPendingBodyBytes = 64 * 1024 * 1024;
    // Reverse proxies whose X-Real-IP header names the client (nginx: proxy_set_header X-Real-IP
    // $remote_addr). Behind one, every connection comes from the proxy; the sign-in slow-down
    // must count each client of its own, or one stranger's failed guesses would slow everyone
    // down. From any other peer the header is ignored: a client cannot choose its address.
    QList<QHostAddress> trustedProxies;

    static constexpr qint64 kUncountedBodyBytes = 16 * 1024;
};

// The shared allowance for bodies being received. Used on the server's thread only.
class BodyBudget {
public:
    explicit BodyBudget(qint64 total) : m_total(total) {}

    // Takes `bytes` from the allowance; false (and nothing taken) when not that much is left.
    bool reserve(qint64 bytes) {
        if (bytes > m_total - m_reserved)
            return false;
        m_reserved += bytes;
        return true;
    }
    void release(qint64 bytes) { m_reserved -= bytes; }
    qint64 reserved() const { return m_reserved; }

private:
    qint64 m_total;
    qint64 m_reserved = 0;
};

} // namespace qel::backend
