#pragma once
// What roadside guns shoot at besides barriers: target boards, balloon clusters and bosses, and
// the checkpoint marker that records where a replay restarts.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

#include <vector>

namespace engine {
struct Contact;
}

namespace trailshot {

class WorldText;

class TargetShoot : public engine::ComponentOf<TargetShoot> {
public:
    engine::Ref<engine::Object> target;    // the point guns aim at
    engine::Ref<engine::Object> renderer;  // the board's visible part (hidden until shown)

    void Display();  // drops the board into view
    void OnTriggerEnter(const engine::Contact& contact) override;
    void EndShoot();  // breaks the board, 0.2 s after the last hit of a volley
    int Count() const { return count; }

private:
    int count = 0;  // hits taken in the current volley
};

class Balloons : public engine::ComponentOf<Balloons> {
public:
    std::vector<engine::Ref<engine::Object>> renderers;  // one per balloon (hidden until shown)
    std::vector<engine::Ref<engine::Object>> eff;        // one pop effect per balloon
    std::vector<int> indexs;                             // popped balloons

    void Display();  // drops every balloon into view
    void OnTriggerEnter(const engine::Contact& contact) override;
    void Active();  // hides the cluster
    int Count() const { return count; }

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
    void OnTriggerEnter(const engine::Contact& contact) override;
    void Active();  // hides the boss once it has fallen

private:
    int countLast = 0;
};

// The checkpoint marker on a track piece: passing it records the runner's direction and height.
class PistolEff : public engine::ComponentOf<PistolEff> {
public:
    engine::Ref<engine::Object> anim;  // has the state "Play"
    engine::Ref<engine::Object> eff;

    void OnTriggerEnter(const engine::Contact& contact) override;
    void PlayEff();
};

}  // namespace trailshot
