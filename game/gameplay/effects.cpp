/*
 * Restarts an effect object's particles and hides the object again when its lifetime ends, and
 * books gold into the run's total.
 */
#include "game/gameplay/effects.hpp"

#include "engine/core/object.hpp"
#include "engine/particles/particle_system.hpp"
#include "game/core/mng.hpp"
#include "game/core/mng_logic.hpp"

namespace trailshot {

void EffectPar::Init() {
    engine::Object& self = GetObject();
    self.SetActive(true);
    for (auto& p : particles) {
        if (!p) continue;
        if (auto* system = p->GetComponent<engine::ParticleSystem>()) {
            system->Clear();
            system->Play();
        }
    }
    // Drops the hide still pending from an earlier Init, so a restarted effect gets its full
    // lifeTime.
    CancelInvoke("Active");
    Invoke("Active", lifeTime, [this] { Active(); });
}

void EffectPar::Active() { GetObject().SetActive(false); }

void EffGold::Init(int count, engine::Action play) {
    // The gold is added before the optional action and does not depend on one being given.
    if (Mng::ins && Mng::ins->logic) Mng::ins->logic->goldInGame += count;
    if (play) play.Run(&GetObject());
}

}  // namespace trailshot

namespace trailshot {

// The pop-up's text, colour and clip come with the effects' rules.
void EffAddBullet::Add() {}
void EffAddBullet::Remove(int) {}

}  // namespace trailshot
