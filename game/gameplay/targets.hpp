#pragma once
// What roadside guns shoot at besides barriers: target boards, balloon clusters and bosses, and
// the checkpoint marker that records where a replay restarts.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

#include <vector>

namespace trailshot {

class WorldText;

class TargetShoot : public engine::ComponentOf<TargetShoot> {
public:
    engine::Ref<engine::Object> target;    // the point guns aim at
    engine::Ref<engine::Object> renderer;  // the board's visible part (hidden until shown)

private:
    int count = 0;  // hits taken in the current volley
};

class Balloons : public engine::ComponentOf<Balloons> {
public:
    std::vector<engine::Ref<engine::Object>> renderers;  // one per balloon (hidden until shown)
    std::vector<engine::Ref<engine::Object>> eff;        // one pop effect per balloon
    std::vector<int> indexs;                             // popped balloons

private:
    int count = 0;
};

class Boss : public engine::ComponentOf<Boss> {
public:
    int count = 0;                     // hits left
    engine::Ref<WorldText> countText;  // its parent is the counter badge
    engine::Ref<engine::Object> anim;  // has the trigger "die"
    engine::Ref<engine::Object> target;  // the point guns aim at

    // Remembers the starting count (the gold reward) and shows it.
    void Init();
    int CountLast() const { return countLast; }

private:
    int countLast = 0;
};

// The checkpoint marker on a track piece: passing it records the runner's direction and height.
class PistolEff : public engine::ComponentOf<PistolEff> {
public:
    engine::Ref<engine::Object> anim;  // has the state "Play"
    engine::Ref<engine::Object> eff;
};

}  // namespace trailshot
