#pragma once

// What the settings screen says when it refuses a backend base URL (the rule itself is in
// services/backend_url.h, shared with the installation's configuration).

#include "services/backend_url.h"

#include <QString>

namespace qel {

// The message shown when a URL is refused; empty for an acceptable one.
QString backendUrlProblem(BackendUrlVerdict verdict);

} // namespace qel
