/*
 * Allocates large buffers either with huge-page alignment and advice on Linux, or plainly with
 * malloc. Both kinds are freed with free() through HugeBlock, and a failed allocation throws
 * std::bad_alloc.
 */
#include "base/huge_pages.h"

#include <cstdint>
#include <new>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace velloran {

void adviseHugePages(void *data, qsizetype size)
{
#ifdef Q_OS_LINUX
    constexpr auto page = std::uintptr_t(kHugePageSize);
    // The start is rounded up and the end down to 2 MiB, so only whole huge pages inside the
    // buffer are advised. For example, data at 0x100000 with size 0x500000 gives begin 0x200000
    // and end 0x600000.
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + std::uintptr_t(size)) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

HugeBlock allocateHugeBlock(qsizetype size)
{
    void *data = std::aligned_alloc(size_t(kHugePageSize), size_t(size));
    if (!data)
        throw std::bad_alloc();
    adviseHugePages(data, size);
    return HugeBlock(static_cast<char *>(data));
}

HugeBlock allocateBlock(qsizetype size)
{
    void *data = std::malloc(size_t(size));
    if (!data)
        throw std::bad_alloc();
    return HugeBlock(static_cast<char *>(data));
}

}  // namespace velloran
