#pragma once
// Counted barriers: glass panes and crates that break after as many shot bullets as their
// number, and the debris that replaces them.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "game/base/sound_index.hpp"

#include <vector>

namespace engine {
struct Contact;
}

namespace trailshot {

class WorldText;
class BarrierBreak;

class BarrierCount : public engine::ComponentOf<BarrierCount> {
public:
    int count = 0;                // remaining hits
    engine::Ref<WorldText> text;  // shows count

    // Sets count and shows it.
    void Init(int hits);

protected:
    // How a glass pane and a crate differ when hit.
    struct HitLook {
        bool effectAtBullet;  // the hit effect at the bullet (glass) or at the barrier (crate)
        bool debrisAtBullet;  // the debris at the bullet (crate) or at the barrier (glass)
        sound::Id breakSound;
        BarrierBreak* (*debris)();
    };
    // The hit rule of counted barriers; countLast is the subclass's starting count.
    void TakeHit(const engine::Contact& contact, int& countLast, const HitLook& look);
};

class Glass : public engine::ComponentOf<Glass, BarrierCount> {
public:
    void OnTriggerEnter(const engine::Contact& contact) override;

private:
    int countLast = -1;  // the starting count, remembered at the first hit
};

class Square : public engine::ComponentOf<Square, BarrierCount> {
public:
    void OnTriggerEnter(const engine::Contact& contact) override;

private:
    int countLast = -1;
};

class BarrierBreak : public engine::ComponentOf<BarrierBreak> {
public:
    std::vector<engine::Ref<engine::Object>> piece;  // the debris pieces (bodies)

    // Throws the pieces apart and hides the debris 1.5 s later.
    void OnEnable() override;
    void End();
};

class PieceBreak : public engine::ComponentOf<PieceBreak> {
public:
    engine::Ref<engine::Object> renderer;

    // Draws a spin and fades the piece out after half a second.
    void OnEnable() override;
    void Update() override;

private:
    float speedRotate = 0;
};

}  // namespace trailshot
