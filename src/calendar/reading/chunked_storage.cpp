#include "calendar/reading/chunked_storage.h"

#include <cstring>

namespace velloran {

QByteArrayView TextPool::store(QByteArrayView text)
{
    if (text.isEmpty())
        return {};
    if (text.size() > m_left) {
        // A text larger than a block gets blocks of its own; the current one stays in use.
        const qsizetype size = std::max(
            kHugePageSize, (text.size() + kHugePageSize - 1) / kHugePageSize * kHugePageSize);
        m_blocks.push_back(allocateHugeBlock(size));
        char *const start = m_blocks.back().get();
        if (size > kHugePageSize) {
            std::memcpy(start, text.data(), size_t(text.size()));
            return QByteArrayView(start, text.size());
        }
        m_free = start;
        m_left = size;
    }
    std::memcpy(m_free, text.data(), size_t(text.size()));
    const QByteArrayView stored(m_free, text.size());
    m_free += text.size();
    m_left -= text.size();
    return stored;
}

}  // namespace velloran
