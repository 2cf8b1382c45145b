#include "engine/settings/sqlite_memory_pool.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace engine {
namespace {

// Block sizes from 16 bytes to about 64 KiB, four per doubling (multiples of 16), so no block
// wastes more than a quarter. Anything larger goes straight to malloc (SQLite asks for those
// only at open).
constexpr std::size_t kLargest = 64 * 1024;

constexpr auto kClassSizes = [] {
    std::array<std::size_t, 64> sizes{};
    std::size_t count = 0;
    for (std::size_t size = 16; size <= kLargest; size += std::max<std::size_t>(16, size / 4 / 16 * 16)) {
        sizes[count++] = size;
    }
    return sizes;
}();
constexpr std::size_t kClassCount = [] {
    std::size_t n = 0;
    while (n < kClassSizes.size() && kClassSizes[n] != 0) ++n;
    return n;
}();
static_assert(kClassCount < kClassSizes.size() && kClassSizes[kClassCount - 1] > kLargest * 3 / 4);

constexpr int kUnpooled = -1;

// Sits in front of every block; 16 bytes keeps the block itself 16-byte aligned.
struct alignas(16) Header {
    std::size_t size;  // usable bytes
    int sizeClass;     // kUnpooled for large blocks
};

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex mutex;  // SQLite may free from any thread that uses it
    std::array<FreeBlock*, kClassCount> freeLists{};
    SqliteMemoryPoolStats stats;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

int ClassOf(std::size_t size) {
    const auto* end = kClassSizes.begin() + kClassCount;
    const auto* it = std::lower_bound(kClassSizes.begin(), end, size);
    return it == end ? kUnpooled : static_cast<int>(it - kClassSizes.begin());
}

Header* HeaderOf(void* block) { return reinterpret_cast<Header*>(block) - 1; }

void* Allocate(int bytes) {
    if (bytes <= 0) return nullptr;
    const std::size_t wanted = static_cast<std::size_t>(bytes);
    const int sizeClass = ClassOf(wanted);
    Pool& pool = ThePool();
    if (sizeClass != kUnpooled) {
        std::lock_guard lock(pool.mutex);
        if (FreeBlock* block = pool.freeLists[sizeClass]) {
            pool.freeLists[sizeClass] = block->next;
            ++pool.stats.reuses;
            return block;
        }
    }
    const std::size_t usable = sizeClass == kUnpooled ? wanted : kClassSizes[sizeClass];
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + usable));
    if (!header) return nullptr;
    header->size = usable;
    header->sizeClass = sizeClass;
    {
        std::lock_guard lock(pool.mutex);
        ++pool.stats.systemAllocations;
    }
    return header + 1;
}

void Free(void* block) {
    if (!block) return;
    Header* header = HeaderOf(block);
    if (header->sizeClass == kUnpooled) {
        std::free(header);
        return;
    }
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    auto* free = static_cast<FreeBlock*>(block);
    free->next = pool.freeLists[header->sizeClass];
    pool.freeLists[header->sizeClass] = free;
}

int SizeOf(void* block) { return block ? static_cast<int>(HeaderOf(block)->size) : 0; }

void* Reallocate(void* block, int bytes) {
    if (!block) return Allocate(bytes);
    const std::size_t old = HeaderOf(block)->size;
    if (bytes > 0 && static_cast<std::size_t>(bytes) <= old) return block;  // it still fits
    void* grown = Allocate(bytes);
    if (!grown) return nullptr;  // SQLite keeps the old block on failure
    std::memcpy(grown, block, std::min(old, static_cast<std::size_t>(bytes)));
    Free(block);
    return grown;
}

int Roundup(int bytes) {
    if (bytes <= 0) return 0;
    const int sizeClass = ClassOf(static_cast<std::size_t>(bytes));
    return sizeClass == kUnpooled ? bytes : static_cast<int>(kClassSizes[sizeClass]);
}

int Init(void*) { return SQLITE_OK; }
void Shutdown(void*) {}

}  // namespace

bool InstallSqliteMemoryPool() {
    static const bool installed = [] {
        static const sqlite3_mem_methods methods = {Allocate, Free, Reallocate, SizeOf, Roundup, Init, Shutdown,
                                                    nullptr};
        const bool ok = sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
        std::lock_guard lock(ThePool().mutex);
        ThePool().stats.installed = ok;
        return ok;
    }();
    return installed;
}

SqliteMemoryPoolStats GetSqliteMemoryPoolStats() {
    std::lock_guard lock(ThePool().mutex);
    return ThePool().stats;
}

}  // namespace engine
