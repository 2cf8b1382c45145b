#pragma once
// SQLite's memory, served from free lists of fixed size classes. Debian builds SQLite without its
// lookaside allocator, so every write would otherwise reach malloc several times (records,
// cursors); with the pool, blocks freed by one write are reused by the next and a warm store
// writes without touching the heap. Memory stays in the pool, bounded by SQLite's own peak use.

#include <cstdint>

namespace engine {

// Installs the pool as SQLite's allocator. SQLite takes it only before its first use in the
// process, so the settings store installs it before opening; false when it came too late (the
// store then works the same, on malloc).
bool InstallSqliteMemoryPool();

struct SqliteMemoryPoolStats {
    bool installed = false;
    std::int64_t systemAllocations = 0;  // blocks the pool had to take from malloc
    // Of those, the ones asked for on the calling thread: the store's log is checkpointed on a
    // thread of its own, whose blocks follow the log's length, not the writes of a frame.
    std::int64_t threadSystemAllocations = 0;
    std::int64_t reuses = 0;             // requests served from a free list
};
SqliteMemoryPoolStats GetSqliteMemoryPoolStats();

}  // namespace engine
