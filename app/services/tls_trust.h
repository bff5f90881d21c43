#pragma once

// TLS settings of backend requests. Peers are always verified against the platform's
// trusted root certificates; a deployment may add its own CA certificates (for example a
// company CA or the CA of a test server) by naming a PEM file in the environment variable
// QEL_EXTRA_CA_FILE. Nothing here can switch verification off.

#include <QSslConfiguration>

namespace qel::backend {

inline constexpr char kExtraCaFileVariable[] = "QEL_EXTRA_CA_FILE";

// The configuration for one request. Throws GatewayError when QEL_EXTRA_CA_FILE names a
// file that cannot be read or holds no PEM certificate: a deployment that asked for an
// extra trust anchor must not silently run without it.
QSslConfiguration backendTlsConfiguration();

} // namespace qel::backend
