#pragma once

namespace qel::backend {

// Makes SIGINT and SIGTERM end the event loop (QCoreApplication::quit) instead of killing the
// process, so that the database is closed normally. Does nothing where there are no such
// signals.
void quitOnTerminationSignals();

} // namespace qel::backend
