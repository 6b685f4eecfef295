/*
 * Hands out byte ranges from blocks that are never moved or freed while the pool lives, so views
 * into them stay valid. store copies a text in; allot gives raw room that the caller fills.
 */
#include "calendar/reading/chunked_storage.h"

#include <cstring>

namespace velloran {

QByteArrayView TextPool::store(QByteArrayView text)
{
    // An empty text takes no room and yields an empty view.
    if (text.isEmpty())
        return {};
    char *const stored = allot(text.size());
    std::memcpy(stored, text.data(), size_t(text.size()));
    return QByteArrayView(stored, text.size());
}

char *TextPool::allot(qsizetype size)
{
    if (size > m_left) {
        // Only the pool's first block is kFirstBlockSize; every later one is a huge page.
        const qsizetype block = m_blocks.empty() ? kFirstBlockSize : kHugePageSize;
        if (size > block) {
            // A text larger than a block gets blocks of its own; the current one stays in use.
            const qsizetype rounded = (size + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
            m_blocks.push_back(allocateHugeBlock(rounded));
            // m_free and m_left are left alone, so the room still free in the current block keeps
            // being used.
            return m_blocks.back().get();
        }
        // A request that fits a fresh block but not the room left abandons that leftover room.
        m_blocks.push_back(block == kHugePageSize ? allocateHugeBlock(block)
                                                  : allocateBlock(block));
        m_free = m_blocks.back().get();
        m_left = block;
    }
    char *const allotted = m_free;
    m_free += size;
    m_left -= size;
    return allotted;
}

}  // namespace velloran
