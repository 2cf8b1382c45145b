/*
 * Routes SQLite's allocation callbacks to one process-wide BlockPool. InstallSqliteMemoryPool
 * registers the callback table through sqlite3_config, and GetSqliteMemoryPoolStats joins the
 * pool's shared totals with a count that belongs to the calling thread alone.
 */
#include "engine/settings/sqlite_memory_pool.hpp"

#include "engine/util/block_pool.hpp"

#include <sqlite3.h>

#include <atomic>
#include <cstddef>
#include <cstring>

namespace engine {
namespace {

BlockPool& ThePool() {
    static BlockPool pool;
    return pool;
}
std::atomic<bool> poolInstalled{false};
// Thread-local, so the increment in Allocate needs no atomic and the stats report just the
// caller's own share.
thread_local std::int64_t threadSystemAllocations = 0;

void* Allocate(int bytes) {
    if (bytes <= 0) return nullptr;
    bool fromSystem = false;
    void* block = ThePool().Allocate(static_cast<std::size_t>(bytes), &fromSystem);
    if (fromSystem) ++threadSystemAllocations;
    return block;
}
void Free(void* block) { ThePool().Free(block); }
int SizeOf(void* block) { return static_cast<int>(BlockPool::SizeOf(block)); }
void* Reallocate(void* block, int bytes) {
    if (!block) return Allocate(bytes);
    if (bytes <= 0) return nullptr;
    // A shrink also ends here: the block keeps its full capacity and its address.
    if (static_cast<std::size_t>(bytes) <= BlockPool::SizeOf(block)) return block;  // it still fits
    void* grown = Allocate(bytes);
    if (!grown) return nullptr;  // SQLite keeps the old block on failure
    // Copies the old block's whole capacity, not just the bytes in use. That fits, because the
    // check above left only requests larger than this capacity.
    std::memcpy(grown, block, BlockPool::SizeOf(block));
    Free(block);
    return grown;
}
int Roundup(int bytes) { return bytes > 0 ? static_cast<int>(BlockPool::Roundup(static_cast<std::size_t>(bytes))) : 0; }
int Init(void*) { return SQLITE_OK; }
void Shutdown(void*) {}

}  // namespace

bool InstallSqliteMemoryPool() {
    // The static initialiser runs once even with concurrent callers; later calls return the first
    // result, including a failure, without configuring again.
    static const bool installed = [] {
        static const sqlite3_mem_methods methods = {Allocate, Free, Reallocate, SizeOf, Roundup, Init, Shutdown,
                                                    nullptr};
        const bool ok = sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
        poolInstalled = ok;
        return ok;
    }();
    return installed;
}

SqliteMemoryPoolStats GetSqliteMemoryPoolStats() {
    const BlockPool::Stats stats = ThePool().GetStats();
    SqliteMemoryPoolStats out;
    out.installed = poolInstalled;
    out.systemAllocations = stats.systemAllocations;
    out.reuses = stats.reuses;
    out.threadSystemAllocations = threadSystemAllocations;
    return out;
}

}  // namespace engine
