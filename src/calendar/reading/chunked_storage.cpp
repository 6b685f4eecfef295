#include "calendar/reading/chunked_storage.h"

#include <cstring>

namespace velloran {

QByteArrayView TextPool::store(QByteArrayView text)
{
    if (text.isEmpty())
        return {};
    if (text.size() > m_left) {
        const qsizetype block = m_blocks.empty() ? kFirstBlockSize : kHugePageSize;
        if (text.size() > block) {
            // A text larger than a block gets blocks of its own; the current one stays in use.
            const qsizetype size =
                (text.size() + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
            m_blocks.push_back(allocateHugeBlock(size));
            std::memcpy(m_blocks.back().get(), text.data(), size_t(text.size()));
            return QByteArrayView(m_blocks.back().get(), text.size());
        }
        m_blocks.push_back(block == kHugePageSize ? allocateHugeBlock(block)
                                                  : allocateBlock(block));
        m_free = m_blocks.back().get();
        m_left = block;
    }
    std::memcpy(m_free, text.data(), size_t(text.size()));
    const QByteArrayView stored(m_free, text.size());
    m_free += text.size();
    m_left -= text.size();
    return stored;
}

}  // namespace velloran
