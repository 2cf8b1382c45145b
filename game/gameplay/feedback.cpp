/*
 * Passes sound and vibration requests on to the live sound player and the device, and does nothing
 * when the service is absent.
 */
#include "game/gameplay/feedback.hpp"

#include "engine/core/world.hpp"
#include "engine/device/device_services.hpp"
#include "engine/settings/settings_store.hpp"
#include "game/gameplay/mng_sound.hpp"
#include "game/ui/saved_progress.hpp"

namespace trailshot {

namespace {
constexpr int kVibrateMs = 50;
}

void PlayGameSound(int index) {
    if (MngSound::ins) MngSound::ins->PlaySound(index);
}

void VibrateIfOn(engine::World& world) {
    const engine::SettingsStore* store = world.GetService<engine::SettingsStore>();
    // Without a settings store the setting's default decides; any value other than 1 means no
    // vibration.
    int on = store ? store->GetInt(saved::kVibrate.name, saved::kVibrate.defaultValue) : saved::kVibrate.defaultValue;
    if (on != 1) return;
    if (engine::DeviceServices* device = world.GetService<engine::DeviceServices>()) device->vibration.Vibrate(kVibrateMs);
}

}  // namespace trailshot
