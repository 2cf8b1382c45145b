// The castle at the end of the track, facing down the last stretch.

#include "game/build/build_context.hpp"

#include "engine/util/log.hpp"
#include "game/finish/finish_pool.hpp"
#include "game/finish/tower.hpp"
#include "game/run/mng_logic.hpp"

namespace trailshot {

namespace {
constexpr float kTowerDistance = 62.6f;  // beyond the finish marker, along the last stretch
}  // namespace

void PlaceCastle(BuildContext& c) {
    if (!c.finishPool) {
        engine::Log::Error("{}: no finish pool in the scene to place the castle from", c.source);
        return;
    }
    Tower* t = c.finishPool->GetTower(c.towerModel);
    if (!t) return;
    MngLogic& run = c.run;
    run.tower = t;
    t->Init(c.turnCount, c.leftTrack);
    const engine::Vec3 f = run.finish ? run.finish->Position() : engine::Vec3(0);
    engine::Object& o = t->GetObject();
    const float y = o.Position().y;
    if (c.turnCount == 1) {
        o.SetPosition({f.x + kTowerDistance, y, f.z});
        o.SetEulerAngles({0, c.leftTrack ? 180.0f : 0.0f, 0});
    } else {
        o.SetPosition({f.x, y, f.z - kTowerDistance});
        o.SetEulerAngles({0, 90, 0});
    }
}

}  // namespace trailshot
