#pragma once

#include "services/qel_engine.h"

#include <QString>

namespace qel::tools {

// Runs the "look under real use" tour into `folder` (see look_tour.cpp); 0 when every
// picture was written.
int runLookTour(const QString& folder, EngineServices services);

} // namespace qel::tools
