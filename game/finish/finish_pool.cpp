#include "game/finish/finish_pool.hpp"

#include "game/run/mng.hpp"
#include "game/run/mng_pool.hpp"
#include "game/run/pool_copy.hpp"

namespace trailshot {

namespace {
// The parents of the run's pools, so finish copies sit where the run's own do.
engine::Object* RunParent(engine::Ref<engine::Object> MngPool::*parent) {
    MngPool* pool = Mng::ins ? Mng::ins->pool.Get() : nullptr;
    return pool ? (pool->*parent).Get() : nullptr;
}
}  // namespace

BulletFinish* FinishPool::GetBulletFinish() {
    if (BulletFinish* idle = pooling::FirstIdle(bulletFinishes, pooling::kInactive)) return idle;
    return SetBulletFinish();
}
BulletFinish* FinishPool::SetBulletFinish() {
    return pooling::Record(bulletFinishes, pooling::Copy(GetWorld(), bulletFinishPrefab,
                                                         RunParent(&MngPool::bulletShootParent), "finish bullet"));
}

Tower* FinishPool::GetTower(int index) {
    return pooling::CopyAt(GetWorld(), towerPrefab, index, RunParent(&MngPool::mapParent), "tower");
}

}  // namespace trailshot
