#pragma once
// Memory served from free lists of fixed size classes, for libraries that take an allocator of
// ours (SQLite, Bullet). Blocks from 16 bytes to about 64 KiB, four classes per doubling, so no
// block wastes more than a quarter; larger requests go straight to malloc. A freed block waits
// on its class's list for the next request of that size, so once a library's working set has
// been allocated it runs without touching the heap. Memory stays in the pool, bounded by the
// library's own peak use. Thread-safe: a library may free from any thread that uses it.

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace engine {

class BlockPool {
public:
    static constexpr std::size_t kClassCount = 36;

    BlockPool() = default;
    // Gives the free blocks back to the system; blocks still handed out must not outlive it.
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // 16-byte aligned; nullptr for 0 bytes or when malloc fails. `fromSystem`, when given, is set
    // when the block had to come from malloc.
    void* Allocate(std::size_t bytes, bool* fromSystem = nullptr);
    // Null is fine. A block freed twice, or one this pool did not hand out, stops a debug build.
    void Free(void* block);
    // Puts `count` free blocks of every class up to `largest` bytes on the lists at once (at a
    // load, not in a frame), so a library's arrays can grow a few times without reaching malloc.
    void Reserve(std::size_t count, std::size_t largest);
    static std::size_t SizeOf(const void* block);      // usable bytes, 0 for null
    static std::size_t Roundup(std::size_t bytes);     // what Allocate(bytes) would hand out

    struct Stats {
        std::int64_t systemAllocations = 0;  // blocks the pool had to take from malloc
        std::int64_t reuses = 0;             // requests served from a free list
    };
    Stats GetStats() const;

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    mutable std::mutex mutex_;
    FreeBlock* freeLists_[kClassCount] = {};
    Stats stats_;
};

}  // namespace engine
