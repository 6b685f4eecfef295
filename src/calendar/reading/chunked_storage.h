#pragma once

#include "base/huge_pages.h"

#include <QByteArrayView>
#include <QtGlobal>

#include <cstddef>
#include <new>
#include <type_traits>
#include <vector>

namespace velloran {

// Storage that grows in blocks and never moves what it holds: no copying as a large table grows,
// and texts keep their address so cells can point at them. The first block is small, as most
// calendars are; the others are huge pages.
inline constexpr qsizetype kFirstBlockSize = 64 * 1024;

template <typename T>
class ChunkedList {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    static_assert(alignof(T) <= alignof(std::max_align_t));  // as malloc aligns the first block

public:
    void push_back(const T &value)
    {
        if (m_size == 0)
            m_blocks.push_back(allocateBlock(kInFirst * sizeof(T)));
        else if (m_size >= kInFirst && (m_size - kInFirst) % kPerBlock == 0)
            m_blocks.push_back(allocateHugeBlock(kHugePageSize));
        new (at(m_size++)) T(value);
    }
    T &operator[](size_t i) { return *std::launder(reinterpret_cast<T *>(at(i))); }
    const T &operator[](size_t i) const
    {
        return *std::launder(reinterpret_cast<const T *>(at(i)));
    }
    size_t size() const { return m_size; }

private:
    static constexpr size_t kInFirst = size_t(kFirstBlockSize) / sizeof(T);
    static constexpr size_t kPerBlock = size_t(kHugePageSize) / sizeof(T);
    char *at(size_t i) const
    {
        if (i < kInFirst)
            return m_blocks.front().get() + i * sizeof(T);
        const size_t later = i - kInFirst;
        return m_blocks[1 + later / kPerBlock].get() + (later % kPerBlock) * sizeof(T);
    }
    std::vector<HugeBlock> m_blocks;
    size_t m_size = 0;
};

class TextPool {
public:
    // Copies text into the pool; the copy stays where it is for the pool's lifetime.
    QByteArrayView store(QByteArrayView text);
    // Room for size bytes in a row, to be written by the caller; it stays where it is too.
    char *allot(qsizetype size);

private:
    std::vector<HugeBlock> m_blocks;
    char *m_free = nullptr;
    qsizetype m_left = 0;
};

}  // namespace velloran
