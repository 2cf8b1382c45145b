#pragma once
// The castle at the end of the track: parts that take damage (TowerSmall), guards on some of
// them (Quards) and a volume behind that catches misses (TowerOut). Its damage is saved, so the
// same castle waits at the end of the next track until it falls. Hit points, damage looks and
// the fall come with the castle's rules; the level builder creates the tower and calls Init.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

#include <array>
#include <vector>

namespace trailshot {

class WorldText;
class Quards;

// A damage look: one local position and rotation per movable piece of a part.
struct StateTower {
    std::vector<engine::Vec3> point;
    std::vector<engine::Vec3> angle;
};

class TowerSmall : public engine::ComponentOf<TowerSmall> {
public:
    engine::Ref<Quards> quards;  // its guard, or none
    int hpVaule = 0;             // current hp
    int hpVauleTmp = 0;          // full hp
    std::vector<engine::Ref<engine::Object>> renderer;  // movable pieces
    // 0 intact (the scene placement), 1 damaged, 2 destroyed.
    std::array<StateTower, 3> stateTowers;
    int index = 0;   // position in the tower's part list
    int state = -1;  // damage look last applied
};

class Tower : public engine::ComponentOf<Tower> {
public:
    engine::Ref<WorldText> nameText;
    engine::Ref<WorldText> hpText;
    engine::Ref<engine::Object> fillHp;  // the hp bar
    std::vector<engine::Ref<TowerSmall>> towerSmalls;  // the parts, in a fixed order
    int hpVaule = 0;
    int countTurn = 0;    // turns of the track
    bool isLeft = false;  // the track's turn went left
    engine::Ref<engine::Object> tweener;  // the running hp-display tween

    // Called by the level builder before it places the tower.
    void Init(int turns, bool left);
};

class Quards : public engine::ComponentOf<Quards> {
public:
    int index = 0;  // guard number 0 to 4, used in its saved key
    engine::Ref<engine::Object> anim;
    engine::Ref<engine::Object> col;
};

// The volume behind the castle that catches the shots that miss.
class TowerOut : public engine::ComponentOf<TowerOut> {};

}  // namespace trailshot
