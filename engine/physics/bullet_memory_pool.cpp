#include "engine/physics/bullet_memory_pool.hpp"

#include <LinearMath/btAlignedAllocator.h>

namespace engine {
namespace {

// Never destroyed: Bullet may free a block while statics are torn down at exit.
BlockPool& ThePool() {
    static BlockPool* const pool = new BlockPool;
    return *pool;
}

// Bullet aligns on top of these itself (16 bytes, which pool blocks already are).
void* Allocate(std::size_t bytes) { return ThePool().Allocate(bytes ? bytes : 1); }
void Free(void* block) { ThePool().Free(block); }

}  // namespace

void InstallBulletMemoryPool() {
    static const bool installed = [] {
        ThePool();  // made before Bullet's first block, so it outlives Bullet's last free
        btAlignedAllocSetCustom(Allocate, Free);
        return true;
    }();
    (void)installed;
}

BlockPool::Stats GetBulletMemoryPoolStats() { return ThePool().GetStats(); }

void ReserveBulletMemory() {
    // About 1 MB: a few blocks of every size, so Bullet's arrays can double several times.
    ThePool().Reserve(8, 4096);
    ThePool().Reserve(3, 64 * 1024);
}

}  // namespace engine
