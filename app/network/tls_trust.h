#pragma once

// TLS settings of backend requests. Peers are always verified against the platform's
// trusted root certificates; a deployment may add its own CA certificates (for example a
// company CA or the CA of a test server) by naming a PEM file: for every user of the computer
// with `ca_file` in the system-wide client.conf, or for one session in the environment variable
// QEL_EXTRA_CA_FILE, which wins. Nothing here can switch verification off.

#include "services/transport.h" // kExtraCaFileVariable

#include <QCoroTask>
#include <QSslConfiguration>

namespace qel::backend {

// The extra CA file named by the installation's settings (client.conf's ca_file; empty: none)
// and the settings file that named it, for messages. Set once at start, before any request, on
// the user-interface thread.
void setConfiguredExtraCaFile(const QString& path, const QString& origin);

// Whether backend requests trust an extra CA file (from the environment or the settings).
bool extraCaFileNamed();

// The configuration for a request. Throws GatewayError when the extra CA file names a file that
// cannot be read or holds no PEM certificate: a deployment that asked for an extra trust anchor
// must not silently run without it.
//
// With an extra CA file, the platform's root certificates have to be listed beside it, and
// reading them takes a good part of a second: they are read once, on a worker thread, and the
// configuration is kept for as long as the file stays the same.
QCoro::Task<QSslConfiguration> backendTlsConfiguration();

// Starts reading the platform's root certificates in the background when an extra CA file is
// set, so that the first request does not wait for them. Harmless to call more than once.
void prepareBackendTls();

} // namespace qel::backend
