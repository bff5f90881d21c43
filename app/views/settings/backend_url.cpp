/*
 * Turns the verdict on a backend base URL into the text the user reads; only the NotAUrl text has
 * a part filled in, the build's example address.
 */
#include "views/settings/backend_url.h"

#include "build_config.h"

namespace qel {

QString backendUrlProblem(BackendUrlVerdict verdict) {
    switch (verdict) {
    case BackendUrlVerdict::Acceptable:
        return {};
    case BackendUrlVerdict::NotAUrl:
        return QStringLiteral("Backend API URL not saved: enter a full web address such as %1")
            .arg(QString::fromUtf8(build::kBackendUrlExample));
    case BackendUrlVerdict::Unencrypted:
        return QStringLiteral("Backend API URL not saved: plain http:// would send passwords and session "
                              "tokens unencrypted. Use https:// (http:// is accepted only for localhost, "
                              "127.0.0.1 or ::1).");
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

} // namespace qel
