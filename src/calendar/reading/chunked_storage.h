#pragma once

#include "base/huge_pages.h"

#include <QByteArrayView>
#include <QtGlobal>

#include <functional>
#include <new>
#include <type_traits>
#include <vector>

namespace velloran {

// Storage that grows in large blocks and never moves what it holds: no copying as a large table
// grows, and texts keep their address so cells can point at them.

template <typename T>
class ChunkedList {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    void push_back(const T &value)
    {
        if (m_size % kPerBlock == 0)
            m_blocks.push_back(allocateHugeBlock(kHugePageSize));
        new (m_blocks.back().get() + (m_size++ % kPerBlock) * sizeof(T)) T(value);
    }
    T &operator[](size_t i)
    {
        return *std::launder(
            reinterpret_cast<T *>(m_blocks[i / kPerBlock].get() + (i % kPerBlock) * sizeof(T)));
    }
    const T &operator[](size_t i) const
    {
        return *std::launder(reinterpret_cast<const T *>(m_blocks[i / kPerBlock].get() +
                                                         (i % kPerBlock) * sizeof(T)));
    }
    size_t size() const { return m_size; }

private:
    static constexpr size_t kPerBlock = size_t(kHugePageSize) / sizeof(T);
    std::vector<HugeBlock> m_blocks;
    size_t m_size = 0;
};

class TextPool {
public:
    // Copies text into the pool; the copy stays where it is for the pool's lifetime.
    QByteArrayView store(QByteArrayView text);

private:
    std::vector<HugeBlock> m_blocks;
    char *m_free = nullptr;
    qsizetype m_left = 0;
};

// Whether part lies inside whole (an empty part counts as inside).
inline bool liesWithin(QByteArrayView part, QByteArrayView whole)
{
    const std::less<const char *> before;
    return part.isEmpty() || (!before(part.data(), whole.data()) &&
                              !before(whole.data() + whole.size(), part.data() + part.size()));
}

}  // namespace velloran
