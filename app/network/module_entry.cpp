// The one function the network library (libqel_network) exports. The application's library
// finds it by name when it opens this library (network_loader/network_loader.cpp).

#include "network/network_transport.h"

#if defined(_WIN32)
#define QEL_NETWORK_EXPORT __declspec(dllexport)
#else
#define QEL_NETWORK_EXPORT __attribute__((visibility("default")))
#endif

// A new transport, owned by the caller; null when the caller was built against another version
// of the interface.
extern "C" QEL_NETWORK_EXPORT qel::backend::Transport* qelOpenNetworkTransport(int interfaceVersion) {
    if (interfaceVersion != qel::backend::kTransportInterfaceVersion)
        return nullptr;
    return new qel::backend::NetworkTransport;
}
