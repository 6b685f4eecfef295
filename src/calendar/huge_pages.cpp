/*
 * On Linux, advises the kernel to back the whole 2 MiB pages inside a buffer with huge pages;
 * elsewhere it does nothing.
 */
#include "calendar/huge_pages.h"

#ifdef Q_OS_LINUX
#include <sys/mman.h>

#include <cstdint>
#endif

namespace velloran {

void adviseHugePages(void *data, qsizetype size)
{
#ifdef Q_OS_LINUX
    constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;
    // The start rounds up and the end rounds down, so a buffer shorter than 2 MiB advises nothing.
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + std::uintptr_t(size)) & ~(kHugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

}  // namespace velloran
