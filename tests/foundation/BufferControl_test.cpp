/*
 * Checks a byte queue that takes in chunks and hands out reads of an exact length in arrival
 * order. Each test fills its own queue, reads from the front, then looks at the chunk list or the
 * total length, so a read's effect on the queue is checked along with its bytes. A read either
 * gives the full length asked for or nothing.
 */
#include "foundation/BufferControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>

using Bytes = BufferControl::Bytes;

namespace {

Bytes Count(int n, std::uint8_t from = 0) {
    Bytes b(static_cast<std::size_t>(n));
    std::iota(b.begin(), b.end(), from);
    return b;
}

}  // namespace

TEST(BufferControl, OneChunkConsumedOverTwoReads) {
    BufferControl q;
    q.AddBuffer(Count(10));
    EXPECT_EQ(q.GetBuffer(4), (Bytes{0, 1, 2, 3}));
    ASSERT_EQ(q.buffers().size(), 1u);
    // A partly read chunk stays queued and its offset moves on. With 4 of 10 bytes gone, the read
    // of 6 finishes the chunk, which then leaves the list.
    EXPECT_EQ(q.buffers()[0].offset, 4);
    EXPECT_EQ(q.GetBuffer(6), (Bytes{4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(q.buffers().empty());
    EXPECT_EQ(q.GetAllBufferLength(), 0);
}

TEST(BufferControl, ReadAcrossChunks) {
    BufferControl q;
    q.AddBuffer(Count(3, 10));
    q.AddBuffer(Count(5, 20));
    EXPECT_EQ(q.GetAllBufferLength(), 8);
    EXPECT_EQ(q.GetBuffer(6), (Bytes{10, 11, 12, 20, 21, 22}));
    ASSERT_EQ(q.buffers().size(), 1u);
    // The read of 6 took 3 bytes from each chunk, so 5 - 3 = 2 are left in the second.
    EXPECT_EQ(q.buffers()[0].readLength(), 2);
    EXPECT_EQ(q.GetBuffer(2), (Bytes{23, 24}));
}

TEST(BufferControl, ShortOrEmptyRequestsReturnNoneAndLeaveTheQueue) {
    BufferControl q;
    EXPECT_FALSE(q.GetBuffer(0).has_value());
    EXPECT_FALSE(q.GetBuffer(1).has_value());
    q.AddBuffer(Count(3));
    EXPECT_FALSE(q.GetBuffer(0).has_value());
    EXPECT_FALSE(q.GetBuffer(-2).has_value());
    EXPECT_FALSE(q.GetBuffer(4).has_value());
    EXPECT_EQ(q.GetAllBufferLength(), 3);
    EXPECT_FALSE(q.IsHaveBuffer(0));
    EXPECT_TRUE(q.IsHaveBuffer(3));
    EXPECT_FALSE(q.IsHaveBuffer(4));
}

TEST(BufferControl, AddBufferLengths) {
    BufferControl q;
    q.AddBuffer(Count(10), 0);
    q.AddBuffer(Count(10), -5);
    q.AddBuffer(Bytes{});
    EXPECT_TRUE(q.buffers().empty());
    q.AddBuffer(Count(10), 4);
    EXPECT_EQ(q.GetAllBufferLength(), 4);
    q.AddBuffer(Count(3), 50);  // cut to the array
    EXPECT_EQ(q.GetAllBufferLength(), 7);
    q.Reset();
    EXPECT_EQ(q.GetAllBufferLength(), 0);
}

TEST(BufferControl, CopiedChunkIsIndependentSharedChunkIsNot) {
    BufferControl q;
    Bytes mine = {1, 2, 3};
    q.AddBuffer(mine);
    mine[0] = 99;
    auto shared = std::make_shared<Bytes>(Bytes{4, 5, 6});
    q.AddBufferNoCopy(shared);
    (*shared)[0] = 77;
    EXPECT_EQ(q.GetBuffer(6), (Bytes{1, 2, 3, 77, 5, 6}));

    q.AddBufferNoCopy(std::make_shared<Bytes>());
    q.AddBufferNoCopy(nullptr);
    EXPECT_TRUE(q.buffers().empty());
}

TEST(BufferControl, SharedArrayThatShrankIsReadOnlyAsFarAsItReaches) {
    BufferControl q;
    auto shared = std::make_shared<Bytes>(Count(6));
    q.AddBufferNoCopy(shared);
    // The length follows the array's present size, not the 6 bytes it had when queued.
    shared->resize(2);
    EXPECT_EQ(q.GetAllBufferLength(), 2);
    EXPECT_FALSE(q.GetBuffer(3).has_value());
    EXPECT_EQ(q.GetBuffer(2), (Bytes{0, 1}));
}
