#pragma once

#include <QIcon>

namespace halvern {

// The application icon for windows and the task bar: the logo rendered at build time at
// each size of the Windows icon (16 to 256 pixels), from the same source.
QIcon applicationIcon();

} // namespace halvern
