#include "game/finish/finish_pool.hpp"

#include "game/run/mng.hpp"
#include "game/run/mng_pool.hpp"
#include "game/run/pool_copy.hpp"

#include <cassert>

namespace trailshot {

namespace {
// The parents of the run's pools in `world`, so finish copies sit where the run's own do. The
// finish pool is used only once the run's pool is there (the run builds the track first).
engine::Object* RunParent(engine::World& world, engine::Ref<engine::Object> MngPool::*parent) {
    const Mng* mng = Mng::ins.Of(world);
    MngPool* pool = mng ? mng->pool.Get() : nullptr;
    assert(pool && "the finish pool is used before the run's pool exists");
    return pool ? (pool->*parent).Get() : nullptr;
}
}  // namespace

BulletFinish* FinishPool::GetBulletFinish() {
    if (BulletFinish* idle = pooling::FirstIdle(bulletFinishes, pooling::kInactive)) return idle;
    return SetBulletFinish();
}
BulletFinish* FinishPool::SetBulletFinish() {
    return pooling::Record(bulletFinishes, pooling::Copy(GetWorld(), bulletFinishPrefab,
                                                         RunParent(GetWorld(), &MngPool::bulletShootParent), "finish bullet"));
}

Tower* FinishPool::GetTower(int index) {
    return pooling::CopyAt(GetWorld(), towerPrefab, index, RunParent(GetWorld(), &MngPool::mapParent), "tower");
}

}  // namespace trailshot
