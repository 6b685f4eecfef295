#pragma once

#include <QtGlobal>

namespace velloran {

// Asks the system to back a large, not yet touched buffer with huge pages where it can. Touching
// memory page by page is much of the cost of reading a large calendar; nothing changes
// otherwise.
void adviseHugePages(void *data, qsizetype size);

}  // namespace velloran
