#pragma once

#include "commands/command_line.h"

namespace qel::backend {

// Each returns the process exit code. runServe needs a running QCoreApplication event loop
// and returns when it quits.
int runServe(const ServeOptions& options);
int runSeed(const SeedOptions& options);
int runMakeCert(const MakeCertOptions& options);

} // namespace qel::backend
