#pragma once

// What went wrong with the backend, said to the user in the display language: the cause of a
// failed request, and which part of the data load failed.

#include "services/qel_engine.h"

#include <QString>

namespace qel {

// One sentence for the cause, e.g. "The server's certificate is not trusted.".
QString failureCauseText(const backend::BackendFailure& failure, const QString& languageCode);

// The line for a data load that failed in part: "Flights could not be loaded: <cause>" for one
// part, "The airport's data could not be loaded: <cause of the first>" for several. Empty when
// nothing failed.
QString dataLoadFailureText(const QList<DataLoadFailure>& failures, const QString& languageCode);

} // namespace qel
