#pragma once
// Bullet's memory, served from a BlockPool. Bullet allocates whenever a collision object enters
// the broadphase, a shape is made or a pair first meets; with the pool, the blocks a pooled
// pickup or a rebuilt shape frees are reused by the next one, so warm steps never reach malloc.

#include "engine/util/block_pool.hpp"

namespace engine {

// Installs the pool as Bullet's allocator, once per process, before the first physics world
// allocates anything (every PhysicsSystem calls it first). Bullet memory must never be
// allocated before it and freed after, so nothing else may change Bullet's allocator.
void InstallBulletMemoryPool();

BlockPool::Stats GetBulletMemoryPoolStats();

// Tops the pool up so a run's growth (a longer chain: more bodies, pairs, solver rows) is served
// from it: called when a physics world is made and after each scene's first step (which builds
// the scene's Bullet side from the pool).
void ReserveBulletMemory();

}  // namespace engine
