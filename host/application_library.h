#pragma once

// The application library's entry points. On Windows halvern loads the library at start from
// its data folder (data\app.dll, as the installation lays it out); elsewhere the library is
// linked and found through the executable's run path.

#include "main.h"

namespace halvern {

// The entry points, or null when the library cannot be loaded (the user has been told why).
const qel::ApplicationEntry* loadApplication();

} // namespace halvern
