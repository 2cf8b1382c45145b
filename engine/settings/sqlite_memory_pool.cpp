#include "engine/settings/sqlite_memory_pool.hpp"

#include "engine/util/block_pool.hpp"

#include <sqlite3.h>

#include <atomic>
#include <cstddef>

namespace engine {
namespace {

BlockPool& ThePool() {
    static BlockPool pool;
    return pool;
}
std::atomic<bool> poolInstalled{false};

void* Allocate(int bytes) { return bytes > 0 ? ThePool().Allocate(static_cast<std::size_t>(bytes)) : nullptr; }
void Free(void* block) { ThePool().Free(block); }
int SizeOf(void* block) { return static_cast<int>(BlockPool::SizeOf(block)); }
void* Reallocate(void* block, int bytes) {
    // SQLite keeps the old block when this fails.
    return bytes > 0 ? ThePool().Reallocate(block, static_cast<std::size_t>(bytes)) : nullptr;
}
int Roundup(int bytes) { return bytes > 0 ? static_cast<int>(BlockPool::Roundup(static_cast<std::size_t>(bytes))) : 0; }
int Init(void*) { return SQLITE_OK; }
void Shutdown(void*) {}

}  // namespace

bool InstallSqliteMemoryPool() {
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
    return out;
}

}  // namespace engine
