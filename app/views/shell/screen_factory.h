#pragma once

// The ten screens of the shell, by index: 0 AOCC, 1 AODB, 2 RMS, 3 FIDS, 4 A-CDM,
// 5 Billing, 6 BRS, 7 FBO, 8 Ramp, 9 Settings.

class QWidget;

namespace qel {

class EngineView;
class QelEngine;

// A new view of the screen at `index` (0 to roles::kScreenCount - 1), configured with the
// engine; nullptr for any other index.
EngineView* createScreen(int index, QelEngine& engine, QWidget* parent);

} // namespace qel
