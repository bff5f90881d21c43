/*
 * Changes two process-wide settings on Linux; on other systems the function compiles to an empty
 * body.
 */
#include "common/core_dumps.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#include <sys/resource.h>
#endif

namespace qel::backend {

void disableCoreDumps() {
#ifdef Q_OS_LINUX
    const struct rlimit none = {0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
}

} // namespace qel::backend
