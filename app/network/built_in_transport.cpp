// The transport of programs that have the network stack linked in: tests, tools, benchmarks.
// The application opens it from the network library instead (network_loader/).

#include "network/network_transport.h"

namespace qel::backend {

std::unique_ptr<Transport> openTransport() {
    return std::make_unique<NetworkTransport>();
}

} // namespace qel::backend
