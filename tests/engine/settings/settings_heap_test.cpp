// Its own binary: SQLite takes a custom allocator only before its first use in the process.

#include "engine/settings/settings_store.hpp"
#include "engine/settings/sqlite_memory_pool.hpp"

#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace engine {
namespace {

TEST(SettingsHeapTest, WarmStoreReadsAndWritesWithoutNewHeapBlocks) {
    testsupport::TempDir folder;
    auto store = SettingsStore::Open(folder.Path());
    ASSERT_TRUE(GetSqliteMemoryPoolStats().installed);

    std::array<std::string, 16> keys;
    for (int i = 0; i < 16; ++i) keys[i] = "HpLast" + std::to_string(i);
    auto frameOfWork = [&](int round) {
        for (int i = 0; i < 48; ++i) {
            store->SetInt(keys[i % 16], round * 100 + i);
            store->SetString("IndexTower", (round % 2) ? "0 2" : "1 3 2");
            store->DeleteKey("QuardsDie0");
            EXPECT_EQ(store->GetInt(keys[i % 16], -1), round * 100 + i);
        }
        // Between frames the log's checkpoint catches up, off this thread.
        store->WaitForCheckpoint();
    };
    // Warm up past many WAL checkpoints, which size the page caches.
    for (int round = 0; round < 60; ++round) frameOfWork(round);

    // The checkpoint thread shares the pool, so how many blocks are out at the busiest moment
    // depends on how the two threads interleave: on a loaded machine a later stretch may meet a
    // new peak and take a few more blocks. A warm store settles: some stretch of 60 frames among
    // the next few takes nothing new, where a store that leaks would take more in every one.
    int round = 60;
    bool settled = false;
    for (int stretch = 0; stretch < 4 && !settled; ++stretch) {
        const SqliteMemoryPoolStats before = GetSqliteMemoryPoolStats();
        for (const int end = round + 60; round < end; ++round) frameOfWork(round);
        const SqliteMemoryPoolStats after = GetSqliteMemoryPoolStats();
        EXPECT_GT(after.reuses, before.reuses);
        settled = after.threadSystemAllocations == before.threadSystemAllocations;
    }
    EXPECT_TRUE(settled) << "every stretch of 60 warm frames took new heap blocks";
}

}  // namespace
}  // namespace engine
