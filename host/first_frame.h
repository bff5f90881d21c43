#pragma once

#include <functional>

class QWidget;

namespace halvern {

// Calls `done` once, from the event loop, after the top-level `window` has been shown and
// its first frame drawn (the first expose of its native window has been handled, which
// paints and flushes the whole window). Call it before showing the window.
void onFirstFrame(QWidget& window, std::function<void()> done);

} // namespace halvern
