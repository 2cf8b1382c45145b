/*
 * Stateless helpers that look up the sound player, settings, device, HUD or effect pool at the
 * moment of the call and skip the work or fall back when one is absent, so gameplay rules can call
 * them without checking the scene first.
 */
#include "game/run/feedback.hpp"

#include "engine/core/world.hpp"
#include "engine/device/device_services.hpp"
#include "engine/settings/settings_store.hpp"
#include "game/base/mng_sound.hpp"
#include "game/base/saved_progress.hpp"
#include "game/run/bullets.hpp"
#include "game/run/effects.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_pool.hpp"
#include "game/run/mng_ui.hpp"

namespace trailshot {

namespace {
constexpr int kVibrateMs = 50;
}

void PlayGameSound(sound::Id index) {
    if (MngSound::ins) MngSound::ins->PlaySound(index);
}

void VibrateIfOn(engine::World& world) {
    const engine::SettingsStore* store = world.GetService<engine::SettingsStore>();
    // With no settings store the setting's default decides, so a scene without saved settings
    // still follows one rule.
    int on = store ? store->GetInt(saved::kVibrate.name, saved::kVibrate.defaultValue) : saved::kVibrate.defaultValue;
    if (on != 1) return;
    if (engine::DeviceServices* device = world.GetService<engine::DeviceServices>()) device->vibration.Vibrate(kVibrateMs);
}

void RewardGold(int amount) {
    if (!Mng::ins) return;
    MngUI* ui = Mng::ins->ui.Get();
    UIPlay* play = ui ? ui->uiPlay.Get() : nullptr;
    // Exactly one branch may run: EffGold::Init already credits the run's gold, so adding to
    // goldInGame as well would count the reward twice.
    if (EffGold* gold = play ? play->effGold.Get() : nullptr) {
        gold->Init(amount);
    } else if (MngLogic* logic = Mng::ins->logic.Get()) {
        logic->goldInGame += amount;
    }
}

void PlayBulletHit(const engine::Vec3& at) {
    MngPool* pool = Mng::ins ? Mng::ins->pool.Get() : nullptr;
    if (EffectPar* effect = pool ? pool->GetEffBulletHit() : nullptr) {
        // Init plays the effect where it stands, so the position has to be set before it.
        effect->GetObject().SetPosition(at);
        effect->Init();
    }
}

engine::Object& ShotOf(engine::Object& colliderObject) {
    if (BulletShoot* shot = colliderObject.GetComponentInParent<BulletShoot>()) return shot->GetObject();
    return colliderObject;
}

}  // namespace trailshot
