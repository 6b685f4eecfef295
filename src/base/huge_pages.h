#pragma once

#include <QtGlobal>

#include <cstdlib>
#include <memory>

namespace velloran {

// Touching fresh memory page by page is much of the cost of reading a large calendar, so large
// buffers ask the system for huge pages where it has them. Nothing else changes.

// Advises the whole 2 MiB pages inside a large buffer that is not yet touched.
void adviseHugePages(void *data, qsizetype size);

struct FreeDeleter {
    void operator()(void *data) const { std::free(data); }
};
using HugeBlock = std::unique_ptr<char[], FreeDeleter>;

inline constexpr qsizetype kHugePageSize = 2 * 1024 * 1024;

// An uninitialised block of size bytes (a multiple of kHugePageSize), aligned and advised.
HugeBlock allocateHugeBlock(qsizetype size);
// An uninitialised block of size bytes, too small for huge pages, aligned for any type.
HugeBlock allocateBlock(qsizetype size);

}  // namespace velloran
