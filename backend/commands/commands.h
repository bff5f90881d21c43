#pragma once

#include "commands/command_line.h"

namespace qel::backend {

// Each returns the process exit code. runServe needs a running QCoreApplication event loop
// and returns when it quits.
int runServe(const ServeOptions& options);
int runSeed(const SeedOptions& options);
int runMakeCert(const MakeCertOptions& options);
// The operator's account commands; exit code 3 when the request is refused (an unknown user,
// a taken username, a password too short, ...).
int runUser(const UserOptions& options);
int runAirport(const AirportOptions& options);

} // namespace qel::backend
