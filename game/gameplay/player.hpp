#pragma once
// The runner: runs along the track by itself, steered by dragging; carries the head bullet and
// the chain, and the power number over its head. Movement, steering, turns, jumps and trigger
// handling come with the runner's rules; the chain's AddBullet is here because the level start
// already gives the runner its starting bullets.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "game/ui/ui_play.hpp"

#include <vector>

namespace trailshot {

class BulletEle;
class Bulkhead;
class WorldText;

class Player : public engine::ComponentOf<Player> {
public:
    engine::Ref<engine::Object> cameraUI;  // converts the pointer's x to the world for steering
    engine::Ref<BulletEle> bulletBegin;    // the head bullet the runner carries
    engine::Ref<WorldText> powerText;      // the power number above the runner
    engine::Ref<engine::Object> rb;        // the runner's body
    float speed = 5;                       // forward speed, units per second
    bool isTurn = false;                   // steering locked (turning, feeding a gun)
    float xOffset = 0;                     // pointer world x when steering was anchored
    std::vector<engine::Ref<BulletEle>> bullets;  // the chain, nearest first
    TurnDirection dirTurn{-1, 1};
    float xGround = 0;                     // road centre on the lateral axis
    float xLast = 0;                       // lateral coordinate when steering was anchored
    float dirMove = 1;                     // 1 running, 0 stopped, -1 pushed back
    float witdhRoad = 3.2f;                // half width of the usable road
    int countTurn = 0;                     // turns entered so far
    engine::Ref<engine::Object> barrier;   // the gun or magazine last fed (for revive)
    bool isFly = false;                    // airborne after an orange slope
    float speedTmp = 5;                    // forward speed to restore on landing

    // Appends `count` bullets to the chain from the pool; a hidden head bullet comes back first.
    // The 12th and later chain bullets are created hidden.
    void AddBullet(int count);

private:
    bool isTap = false;
    float metters = 0;
    float beginMetter = 0;
    engine::Ref<Bulkhead> bulkhead;
    float scaleWitdh = 2.5f;
    float tmpX = 0;
};

// The camera that follows the runner (placement rules come with the runner's movement).
class FollowCamera : public engine::ComponentOf<FollowCamera> {
public:
    engine::Ref<engine::Object> target;
};

}  // namespace trailshot
