#pragma once
// The castle at the end of a one-turn track, in the authored gameplay scene with real physics,
// sound, animation and the settings store; finish bullets fired at it the way the finish does
// (taken from their pool, shown at the muzzle, flying on a body).

#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/shape_colliders.hpp"
#include "game/finish/finish_bullets.hpp"
#include "game/finish/finish_pool.hpp"
#include "game/finish/tower.hpp"
#include "game/base/sound_index.hpp"
#include "game/base/saved_progress.hpp"
#include "tests/game/run/service_run_fixture.hpp"

#include <glm/geometric.hpp>

#include <string>
#include <vector>

namespace trailshot::testing {

// Level 1's shape: up z, one right turn, the finish on the x stretch (so the castle stands at
// finish x + 62.6, yaw 0).
inline std::string OneTurnLevel() {
    return R"({"map": [{"index": 0, "pos": {"x": 0, "y": 0, "z": -5}, "angle": 0, "size": 75},
                       {"index": 10, "pos": {"x": 0, "y": 0, "z": 74}, "isLeft": false},
                       {"index": 0, "pos": {"x": 6, "y": 0, "z": 74}, "angle": 90, "size": 45},
                       {"index": 11, "pos": {"x": 41.5, "y": 0, "z": 74}, "angle": 90}]})";
}

// The four ways a track can end: one right turn, one left turn, two left turns, no turn.
inline std::string TrackEnding(int shape) {
    switch (shape) {
        case 1:
            return R"({"map": [{"index": 0, "pos": {"x": 0, "y": 0, "z": -5}, "angle": 0, "size": 75},
                               {"index": 10, "pos": {"x": 0, "y": 0, "z": 74}, "isLeft": true},
                               {"index": 0, "pos": {"x": -6, "y": 0, "z": 74}, "angle": 270, "size": 45},
                               {"index": 11, "pos": {"x": -41.5, "y": 0, "z": 74}, "angle": 270}]})";
        case 2:
            return R"({"map": [{"index": 0, "pos": {"x": 0, "y": 0, "z": -5}, "angle": 0, "size": 90},
                               {"index": 10, "pos": {"x": 0, "y": 0, "z": 92}, "isLeft": true},
                               {"index": 0, "pos": {"x": -6, "y": 0, "z": 92}, "angle": 270, "size": 60},
                               {"index": 10, "pos": {"x": -63.5, "y": 0, "z": 92}, "isLeft": true},
                               {"index": 0, "pos": {"x": -63.5, "y": 0, "z": 86}, "angle": 180, "size": 70},
                               {"index": 11, "pos": {"x": -63.5, "y": 0, "z": 26.5}, "angle": 180}]})";
        case 3:
            return R"({"map": [{"index": 0, "pos": {"x": 0, "y": 0, "z": -5}, "angle": 0, "size": 100},
                               {"index": 11, "pos": {"x": 0, "y": 0, "z": 90}}]})";
        default:
            return OneTurnLevel();
    }
}

class CastleFixture : public ServiceRunFixture {
protected:
    // Builds the level with castle model `model` (unless the history is set already) and runs
    // the frame in which the castle starts.
    Tower& BuildCastle(int model = 0) {
        if (Progress().Get(saved::kIndexTower).empty()) Progress().Set(saved::kIndexTower, std::to_string(model));
        Build(OneTurnLevel());
        Step();
        return Castle();
    }
    // The next level on the same save: the scene loaded afresh.
    Tower& Rebuild() {
        Build(OneTurnLevel());
        Step();
        return Castle();
    }

    Tower& Castle() { return *Logic().tower; }
    TowerSmall& Part(std::size_t i) { return *Castle().towerSmalls.at(i); }
    SavedProgress Progress() { return SavedProgress(*store); }

    // A finish bullet from the pool, shown at `from` and flying at `speed` toward `to`.
    BulletFinish& Fire(const engine::Vec3& from, const engine::Vec3& to, float support = 0, float speed = 60) {
        BulletFinish* bullet = Mng::ins->finishPool->GetBulletFinish();
        engine::Object& o = bullet->GetObject();
        auto* body = o.GetComponent<engine::Rigidbody>();
        if (!body) {
            body = o.AddComponent<engine::Rigidbody>();
            body->useGravity = false;
        }
        bullet->damageSupport = support;
        o.SetPosition(from);
        o.SetActive(true);
        // A straight finish bullet flies along its own forward axis at `speed` (its dir 1 behind).
        bullet->speed = speed;
        bullet->ChangeAngle(to);
        body->SetVelocity(glm::normalize(to - from) * speed);
        return *bullet;
    }
    // A bullet from 6 m in front of the point (on the finish side), flying into it.
    BulletFinish& FireAt(const engine::Vec3& point, float support = 0) {
        return Fire(point + TowardFinish() * 6.0f, point, support);
    }
    // The bullet that hits part i directly (its middle, from the finish side).
    engine::Vec3 MiddleOf(TowerSmall& part) {
        const auto* box = part.GetObject().GetComponent<engine::BoxCollider>();
        return part.GetObject().TransformPoint(box->center);
    }
    engine::Vec3 TowardFinish() {
        engine::Vec3 d = Logic().finish->Position() - Castle().GetObject().Position();
        d.y = 0;
        return glm::normalize(d);
    }
    // The collider object of a fresh bullet, for rules called directly.
    engine::Object& BulletCollider(float support = 0) {
        BulletFinish& b = Fire(Castle().GetObject().Position() + engine::Vec3(0, 200, 0), {0, 400, 0}, support, 0);
        for (std::size_t i = 0; i < b.GetObject().ChildCount(); ++i)
            if (b.GetObject().Child(i)->GetComponent<engine::Collider>()) return *b.GetObject().Child(i);
        ADD_FAILURE() << "a finish bullet has no collider on a child";
        return b.GetObject();
    }
    bool Flying(const BulletFinish& b) { return b.GetObject().ActiveSelf(); }
    int Vibrations() { return static_cast<int>(device.vibration.Count()); }
};

}  // namespace trailshot::testing
