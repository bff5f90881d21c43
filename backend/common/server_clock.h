#pragma once

#include <QDateTime>

namespace qel::backend {

// The server's notion of now, in seconds since 1970 UTC. The offset exists so that tests can
// move a server past its tokens' expiry without waiting.
struct ServerClock {
    qint64 offsetSeconds = 0;

    qint64 now() const { return QDateTime::currentSecsSinceEpoch() + offsetSeconds; }
};

} // namespace qel::backend
