// The storage of the scanned events and their texts: a small first block, then blocks of huge
// pages. What is stored reads back at every index and never moves.

#include "calendar/reading/chunked_storage.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <vector>

using namespace velloran;

namespace {

struct Entry {
    qint64 number;
    char padding[40];  // an odd size, so that no block holds a round number of entries
};

TEST(ChunkedList, ReadsBackEveryEntryAcrossTheBlocksWithoutMoving)
{
    ChunkedList<Entry> list;
    // Past the first block and two huge blocks.
    const size_t count = size_t(kFirstBlockSize + 2 * kHugePageSize) / sizeof(Entry) + 100;
    list.push_back({0, {}});
    const Entry *const first = &list[0];
    for (size_t i = 1; i < count; ++i)
        list.push_back({qint64(i) * 7, {}});
    ASSERT_EQ(list.size(), count);
    EXPECT_EQ(&list[0], first);
    for (size_t i = 0; i < count; ++i) {
        if (list[i].number != qint64(i) * 7)
            FAIL() << "entry " << i << " reads " << list[i].number;
    }
}

TEST(TextPool, KeepsEveryTextWhereItWasStored)
{
    // Small texts, one larger than the first block, one larger than a huge page, and small ones
    // after them: each keeps its content after all the others were stored.
    const std::vector<QByteArray> texts = {
        "summary",
        QByteArray(1000, 'a'),
        QByteArray(int(kFirstBlockSize) + 1, 'b'),
        "after the large one",
        QByteArray(int(kFirstBlockSize) - 10, 'c'),
        QByteArray(int(kHugePageSize) + 5, 'd'),
        "last",
    };
    TextPool pool;
    std::vector<QByteArrayView> stored;
    for (const QByteArray &text : texts)
        stored.push_back(pool.store(text));
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(stored[i], QByteArrayView(texts[i])) << "text " << i;
        EXPECT_NE(stored[i].data(), texts[i].constData()) << "text " << i << " is a copy";
    }
    EXPECT_TRUE(pool.store(QByteArrayView()).isEmpty());
}

}  // namespace
