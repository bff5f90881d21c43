#pragma once

// QLabel aligns plain text by the direction of the text itself, so an English text on a
// right-to-left screen would sit at the left edge of its label while everything around it is
// mirrored. A label passed here aligns to the start of its own layout direction instead, and
// follows it when the direction changes (the shell switches it with the display language).
// Centred labels are left as they are.

class QLabel;

namespace qel {

void alignToReadingDirection(QLabel* label);

} // namespace qel
