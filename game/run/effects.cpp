/*
 * Shows short-lived feedback during a run: particle bursts that hide themselves, a pick-up counter
 * and a gold reward that flies to the HUD. Each effect is an object that is switched on, plays and
 * is switched off again by a timer, a tween or a call to End. The gold reward also changes game
 * state: it adds to the run's gold at launch and refreshes the visible total on landing.
 */
#include "game/run/effects.hpp"

#include "engine/anim/animation.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/settings/settings_store.hpp"
#include "engine/ui/text.hpp"
#include "game/base/saved_progress.hpp"
#include "game/base/text_overflow.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_ui.hpp"

#include <fmt/format.h>

#include <string>

namespace trailshot {

void EffectPar::Init() {
    engine::Object& self = GetObject();
    self.SetActive(true);
    for (auto& p : particles) {
        if (!p) continue;
        if (auto* system = p->GetComponent<engine::ParticleSystem>()) {
            // Clearing first removes particles left from an earlier burst, so a reused effect
            // starts empty.
            system->Clear();
            system->Play();
        }
    }
    // Drops the hide still pending from an earlier Init. With a lifeTime of 2 and a second Init
    // after 1.5 s, the old timer would end the new burst after 0.5 s.
    CancelInvoke("Active");
    Invoke("Active", lifeTime, [this] { Active(); });
}

void EffectPar::Active() { GetObject().SetActive(false); }

// --- the pick-up counter and the gold reward ---
namespace {
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kRed{1, 0, 0, 1};
const engine::Vec3 kGoldStart{-3.6f, 250, 0};
constexpr float kGoldWait = 0.8f;
constexpr float kGoldFlight = 0.5f;
// The finish screen's gold readout, found by name until the finish screen has its own class.
constexpr const char* kFinishGoldText = "GoldText";

void RestartClip(engine::Animation* anim) {
    if (!anim) return;
    anim->Stop();
    anim->Play();
}
}  // namespace

void EffAddBullet::Add() {
    ++*count;
    engine::Object& self = GetObject();
    if (text) text->ChangeText(fmt::format("+{}", *count));
    // Only the first pick-up of a series, or one that finds the counter hidden, restarts the clip
    // and restores white after a red loss. Later ones just raise the number, so +1, +2, +3 share
    // one clip.
    if (!self.ActiveSelf() || *count == 1) {
        if (text) text->color = kWhite;
        self.SetActive(true);
        RestartClip(anim.Get());
    }
}

// Shows a loss without touching the running count, and restarts the clip each time.
void EffAddBullet::Remove(int n) {
    if (text) {
        text->ChangeText(fmt::format("-{}", n));
        text->color = kRed;
    }
    GetObject().SetActive(true);
    RestartClip(anim.Get());
}

void EffAddBullet::End() {
    *count = 0;
    GetObject().SetActive(false);
}

void EffGold::Init(int c, engine::Action play) {
    engine::Object& self = GetObject();
    self.SetLocalPosition(kGoldStart);
    self.SetActive(true);
    if (text) text->ChangeText(fmt::format("+{}", c));
    MngLogic* logic = Mng::ins ? Mng::ins->logic.Get() : nullptr;
    // Booked at launch, so the total doesn't depend on the flight finishing.
    if (logic) logic->goldInGame += c;
    MngUI* screens = Mng::ins ? Mng::ins->ui.Get() : nullptr;
    UIPlay* hud = screens ? screens->uiPlay.Get() : nullptr;
    // The goal is read once, at launch. Without a HUD text the coin moves to where it already is,
    // so Landed still runs after 0.8 + 0.5 = 1.3 s.
    const engine::Vec3 goal = hud && hud->goldText ? hud->goldText->Position() : self.Position();
    // A second reward restarts the coin; the earlier flight still lands and refreshes the text.
    GetWorld().Tweens().Move(self, goal, kGoldFlight).SetDelay(kGoldWait).OnComplete([this, play] { Landed(play); });
}

void EffGold::Landed(const engine::Action& play) {
    GetObject().SetActive(false);
    MngLogic* logic = Mng::ins ? Mng::ins->logic.Get() : nullptr;
    MngUI* screens = Mng::ins ? Mng::ins->ui.Get() : nullptr;
    const engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>();
    const int banked = store ? store->GetInt(saved::kGold.name, saved::kGold.defaultValue) : 0;
    // The total is worked out afresh: 100 banked and 25 from this run show as 125. With two
    // rewards in flight, the first landing already includes both.
    const std::string shown = MngUI::FormatNumber(banked + (logic ? logic->goldInGame : 0));
    UIPlay* hud = screens ? screens->uiPlay.Get() : nullptr;
    engine::Object* target = nullptr;
    if (hud && hud->ui && hud->ui->ActiveInHierarchy()) {
        target = hud->goldText.Get();
    } else if (screens && screens->shootFinish) {
        target = screens->shootFinish->Find(kFinishGoldText);  // the finish screen's gold readout
    }
    if (target)
        if (auto* t = target->GetComponent<engine::Text>()) t->text = shown;
    // Runs after the text is refreshed, and even when no readout was found, so the caller's next
    // step doesn't depend on a screen being up.
    if (play) play.Run(&GetObject());
}

}  // namespace trailshot
