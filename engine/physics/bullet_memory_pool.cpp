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
    // A body entering the world takes a shape, a broadphase proxy and two tree nodes, each under
    // 256 bytes: room for the 48 bodies a run may add (the physics world's spare body records).
    ThePool().Reserve(96, 256);
    // Bullet's lists of objects, pairs and contacts, which grow a size class at a time.
    ThePool().Reserve(32, 1024);
    // A few blocks of every larger size (about 1 MB), so Bullet's arrays can double several times.
    ThePool().Reserve(8, 4096);
    ThePool().Reserve(3, 64 * 1024);
}

}  // namespace engine
