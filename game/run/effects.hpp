#pragma once
// One-shot and pooled feedback: particle effects, the HUD's "+1" bullet counter and the flying
// gold reward. Their playing comes with the effects' rules.

#include "engine/core/action.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Animation;
}

#include <vector>

namespace trailshot {

class TextUIOverflow;

// A pooled particle effect; playing it restarts its particle systems.
class EffectPar : public engine::ComponentOf<EffectPar> {
public:
    std::vector<engine::Ref<engine::Object>> particles;
    float lifeTime = 1;  // seconds until the effect hides

    // Shows the effect where the caller placed it, plays it and hides it lifeTime later.
    void Init();
    void Active();  // hides the effect
};

class EffAddBullet : public engine::ComponentOf<EffAddBullet> {
public:
    engine::Ref<TextUIOverflow> text;
    engine::Ref<engine::Animation> anim;  // its one clip calls End when it ends

    void Add();              // one more bullet picked up: "+count"
    void Remove(int count);  // bullets lost or taken by a gun: a red "-count"
    void End();              // the clip is over: the count starts again

private:
    engine::Transient<int> count;  // bullets picked up since the pop-up last ended
};

class EffGold : public engine::ComponentOf<EffGold> {
public:
    engine::Ref<TextUIOverflow> text;

    // Adds `count` to the run's gold at once; `play` runs when the coin's flight ends.
    void Init(int count, engine::Action play = {});

private:
    void Landed(const engine::Action& play);
};

}  // namespace trailshot
