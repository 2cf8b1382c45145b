// The block pool behind Bullet's and SQLite's memory: freed blocks are reused by size class, and
// a block given back out of turn (twice, or to a pool that never handed it out) stops a debug build
// before it corrupts a free list.

#include "engine/util/block_pool.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

using engine::BlockPool;

TEST(BlockPool, ReusesAFreedBlockOfTheSameClass) {
    BlockPool pool;
    void* first = pool.Allocate(100);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % 16, 0u);
    EXPECT_GE(BlockPool::SizeOf(first), 100u);
    EXPECT_EQ(BlockPool::SizeOf(first), BlockPool::Roundup(100));
    std::memset(first, 0xAB, BlockPool::SizeOf(first));  // the whole rounded size is usable
    pool.Free(first);

    bool fromSystem = true;
    void* again = pool.Allocate(BlockPool::Roundup(100), &fromSystem);
    EXPECT_EQ(again, first);
    EXPECT_FALSE(fromSystem);
    EXPECT_EQ(pool.GetStats().systemAllocations, 1);
    EXPECT_EQ(pool.GetStats().reuses, 1);
    pool.Free(again);

    // Past the largest class a block comes from malloc and goes straight back to it.
    void* big = pool.Allocate(200 * 1024, &fromSystem);
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(fromSystem);
    EXPECT_EQ(BlockPool::SizeOf(big), 200u * 1024);
    pool.Free(big);
    EXPECT_EQ(pool.Allocate(0), nullptr);
    pool.Free(nullptr);
}

TEST(BlockPool, ReservedBlocksServeLaterRequestsWithoutMalloc) {
    BlockPool pool;
    pool.Reserve(2, 1024);
    const std::int64_t reserved = pool.GetStats().systemAllocations;
    EXPECT_GT(reserved, 0);
    void* a = pool.Allocate(24);
    void* b = pool.Allocate(1000);
    EXPECT_EQ(pool.GetStats().systemAllocations, reserved);
    EXPECT_EQ(pool.GetStats().reuses, 2);
    pool.Free(a);
    pool.Free(b);
}

#ifndef NDEBUG
TEST(BlockPoolDeathTest, AFreeOutOfTurnStopsADebugBuild) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            BlockPool pool;
            void* block = pool.Allocate(64);
            pool.Free(block);
            pool.Free(block);
        },
        "freed a block twice");
    EXPECT_DEATH(
        {
            BlockPool one;
            BlockPool().Free(one.Allocate(64));
        },
        "did not hand out");
    EXPECT_DEATH(
        {
            BlockPool pool;
            void* big = pool.Allocate(100 * 1024);
            BlockPool().Free(big);
        },
        "did not hand out");
}
#endif

}  // namespace
