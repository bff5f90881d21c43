#pragma once

#include <QIcon>

class QWidget;

namespace halvern {

// The application icon for windows and the task bar: the logo rendered at build time at
// each size of the Windows icon (16 to 256 pixels), from the same source.
QIcon applicationIcon();

// Gives the application, and so every window without an icon of its own, the logo once
// `window`'s first frame is drawn (call it before showing the window). A window that takes an
// icon on X11 reads and converts every one of its sizes for the window manager: a tenth of the
// start-up's work, which the first frame does not need.
void setApplicationIconAfterFirstFrame(QWidget& window);

} // namespace halvern
