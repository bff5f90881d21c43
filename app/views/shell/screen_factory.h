#pragma once

// The ten screens of the shell, by index: 0 AOCC, 1 AODB, 2 RMS, 3 FIDS, 4 A-CDM,
// 5 Billing, 6 BRS, 7 FBO, 8 Ramp, 9 Settings.

class QWidget;

namespace qel {

class EngineView;
class QelEngine;

inline constexpr int kScreenCount = 10;

// A new view of the screen at `index`, configured with the engine.
EngineView* createScreen(int index, QelEngine& engine, QWidget* parent);

} // namespace qel
