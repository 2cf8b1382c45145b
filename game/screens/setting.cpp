/*
 * Shows and flips the vibration, sound and music switches. Opening draws the saved off states; a
 * press goes through Flip, which updates the saved value and the switch's look together and
 * returns the new value, which Sound and Music then apply to the game's audio.
 */
#include "game/screens/setting.hpp"

#include "engine/core/world.hpp"
#include "engine/settings/settings_store.hpp"
#include "game/base/mng_sound.hpp"
#include "game/base/sound_index.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_ui.hpp"

namespace trailshot {

namespace {

void Click() {
    if (MngSound::ins) MngSound::ins->PlaySound(sound::kButton);
}

}  // namespace

void Setting::OnEnable() {
    const engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>();
    if (!store) return;
    const auto showOff = [&](engine::Image* state, engine::Object* dot, IntKey key) {
        // Switches saved as on are left alone: they keep their authored look or the one Flip last
        // gave them.
        if (store->GetInt(key.name, key.defaultValue) != 0) return;
        if (state) state->color = kOff;
        if (dot) dot->SetLocalPosition({-kKnobX, 0, 0});
    };
    showOff(stateVibrate.Get(), dotVibrate.Get(), saved::kVibrate);
    showOff(stateSound.Get(), dotSound.Get(), saved::kSound);
    showOff(stateMusic.Get(), dotMusic.Get(), saved::kMusic);
}

// Returns the new value, 1 or 0. Without a store it returns the key's default and leaves the
// switch's look unchanged.
int Setting::Flip(engine::Image* state, engine::Object* dot, IntKey key) {
    engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>();
    if (!store) return key.defaultValue;
    // Any nonzero value counts as on, so a saved 1 becomes 0 and the knob slides to -kKnobX.
    const int value = store->GetInt(key.name, key.defaultValue) != 0 ? 0 : 1;
    if (state) state->color = value ? kOn : kOff;
    if (dot) GetWorld().Tweens().LocalMoveAxis(*dot, engine::Tweens::Axis::X, value ? kKnobX : -kKnobX, kKnobSeconds);
    store->SetInt(key.name, value);
    return value;
}

void Setting::Vibrate() {
    Click();
    Flip(stateVibrate.Get(), dotVibrate.Get(), saved::kVibrate);
}

void Setting::Sound() {
    // The click belongs to the sound being on: heard after switching on, never when switching off.
    const bool on = Flip(stateSound.Get(), dotSound.Get(), saved::kSound) == 1;
    MngSound::checkSound.Of(GetWorld()) = on;
    if (on) Click();
}

void Setting::Music() {
    Click();
    const bool on = Flip(stateMusic.Get(), dotMusic.Get(), saved::kMusic) == 1;
    // The setting is already saved by now, so a missing sound service only skips the immediate
    // start or stop.
    if (!MngSound::ins) return;
    if (on) {
        MngSound::ins->PlayMusic();
    } else {
        MngSound::ins->StopMusic();
    }
}

void Setting::Exit() {
    Click();
    GetObject().SetActive(false);
    // Brings the home object back as the settings close; each link is tested, so without a home
    // screen this only closes.
    if (Mng::ins && Mng::ins->ui && Mng::ins->ui->home) Mng::ins->ui->home->SetActive(true);
}

}  // namespace trailshot
