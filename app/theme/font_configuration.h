#pragma once

// The system's font configuration, read ahead of its first use.
//
// On Linux, Qt's first font look-up makes fontconfig read its configuration files and the
// caches of every installed font; that is about a tenth of the work before the sign-in
// screen's first frame. Nothing in that work depends on the Qt application object, so it
// can run on a thread of its own while the application object is made, and the first font
// look-up then finds it done. Where fonts come from elsewhere (Windows), both calls do
// nothing.

namespace qel {

// Starts reading the font configuration on a thread of its own. Call it once, before the
// Qt application object is made; a second call does nothing.
void startReadingFontConfiguration();

// Waits until the reading started above is done (at once if it is, or was never started).
// Call it before the first font is used: fontconfig would otherwise read everything a
// second time on the calling thread, alongside.
void finishReadingFontConfiguration();

} // namespace qel
