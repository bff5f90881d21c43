/*
 * Advises the Linux kernel to back a large buffer with huge pages, and does nothing elsewhere.
 */
#include "services/large_pages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace qel {

void preferLargePages(void* data, qsizetype bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kLargePage = 2 * 1024 * 1024;
    if (!data || bytes < qsizetype(kLargePage))
        return;
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // madvise needs a page-aligned start, so the start rounds up and the end down, staying inside
    // the buffer: with 4096-byte pages, 5000 becomes 8192.
    const std::uintptr_t first = (start + pageSize - 1) / pageSize * pageSize;
    const std::uintptr_t end = (start + static_cast<std::uintptr_t>(bytes)) / pageSize * pageSize;
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

} // namespace qel
