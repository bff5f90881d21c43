#pragma once

#include <QString>

namespace qel::backend {

// One line on standard error with a timestamp. Never pass secrets (passwords, tokens, bodies).
void serverLog(const QString& line);

} // namespace qel::backend
