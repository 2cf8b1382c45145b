#pragma once
// The finish's templates and pools: the castle models and the finish bullets. It follows the rules
// of MngPool (Get hands back an idle member unchanged, a factory copies on every call) and puts
// its copies under MngPool's parents: castles on the track, finish bullets with the shot bullets.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "game/finish/finish_bullets.hpp"
#include "game/finish/tower.hpp"

#include <vector>

namespace trailshot {

class FinishPool : public engine::ComponentOf<FinishPool> {
public:
    template <class T>
    using List = std::vector<engine::Ref<T>>;

    engine::Ref<BulletFinish> bulletFinishPrefab;
    List<Tower> towerPrefab;  // castle models 0 to 3

    List<BulletFinish> bulletFinishes;

    // Reuse pool.
    BulletFinish* GetBulletFinish();
    // Factory (nullptr when the index names no model).
    Tower* GetTower(int index);

private:
    BulletFinish* SetBulletFinish();
};

}  // namespace trailshot
