// The castle at the end of the track, facing down the last stretch.

#include "game/build/build_context.hpp"

#include "engine/util/log.hpp"
#include "game/finish/finish_pool.hpp"
#include "game/finish/tower.hpp"
#include "game/run/mng_logic.hpp"

namespace trailshot {

namespace {
constexpr float kTowerDistance = 62.6f;  // beyond the finish marker, along the last stretch

// The way a heading of 0, 90, 180 or 270 degrees runs, exactly (no rounding off the axis).
engine::Vec3 Forward(int heading) {
    switch (heading) {
        case 90: return {1, 0, 0};
        case 180: return {0, 0, -1};
        case 270: return {-1, 0, 0};
        default: return {0, 0, 1};
    }
}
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
    // Ahead of the finish along the last stretch, whatever the order of the turns before it; the
    // yaw keeps the castle's frame a quarter turn from the heading (0 after one right turn, 90
    // after two turns that end running toward -z).
    const engine::Vec3 ahead = Forward(c.heading);
    o.SetPosition({f.x + ahead.x * kTowerDistance, o.Position().y, f.z + ahead.z * kTowerDistance});
    o.SetEulerAngles({0, static_cast<float>((c.heading + 270) % 360), 0});
}

}  // namespace trailshot
