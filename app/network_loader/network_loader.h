#pragma once

// Opens the network library (libqel_network, built from network/) when the application makes
// its first request, and takes its transport from it. The library is looked for in the folder
// of the code that asks (the application's library), and nowhere else: a library of the same
// name elsewhere on the system may be of another build, or not ours at all.

#include "services/transport.h"

#include <QString>

namespace qel::backend {

// The name of the network library's file (libqel_network.so, qel_network.dll).
QString networkLibraryFileName();

// The transport of the network library in `folder`. Never null: when the library is missing,
// cannot be loaded, or is of another build, every request of the transport returned fails with
// a text that says so. Does not keep what it finds; openTransport() opens the library once.
std::unique_ptr<Transport> openTransportIn(const QString& folder);

} // namespace qel::backend
