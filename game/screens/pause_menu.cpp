/*
 * Opens and closes the pause overlay and flips the saved sound and music switches from it. The
 * overlay's own active state is the only record of being paused. The labels are drawn from the
 * saved settings, so each switch writes its setting first and then calls Refresh.
 */
#include "game/screens/pause_menu.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/settings/settings_store.hpp"
#include "engine/ui/text.hpp"
#include "game/base/mng_sound.hpp"
#include "game/base/saved_progress.hpp"
#include "game/base/sound_index.hpp"

namespace trailshot {

namespace {

void Click() {
    if (MngSound::ins) MngSound::ins->PlaySound(sound::kButton);
}

}  // namespace

bool PauseMenu::Shown() const { return overlay && overlay->ActiveSelf(); }

// Does nothing if already open. The labels are refreshed before the overlay appears, since the
// settings may have changed elsewhere in the meantime.
void PauseMenu::Show() {
    if (!overlay || Shown()) return;
    Refresh();
    overlay->SetActive(true);
}

void PauseMenu::Resume() {
    if (!Shown()) return;
    Click();
    overlay->SetActive(false);
}

void PauseMenu::Sound() {
    engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>();
    if (!store) return;
    SavedProgress saved(*store);
    // The new state, not the present one: a saved 0 turns on and is written as 1, any other value
    // becomes 0.
    const bool on = saved.Get(saved::kSound) == 0;
    saved.Set(saved::kSound, on ? 1 : 0);
    MngSound::checkSound = on;
    if (on) Click();  // as the settings screen does: the click is heard once sound is on
    Refresh();
}

void PauseMenu::Music() {
    engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>();
    if (!store) return;
    Click();
    SavedProgress saved(*store);
    const bool on = saved.Get(saved::kMusic) == 0;
    saved.Set(saved::kMusic, on ? 1 : 0);
    if (MngSound::ins) {
        if (on) {
            MngSound::ins->PlayMusic();
        } else {
            MngSound::ins->StopMusic();
        }
    }
    Refresh();
}

void PauseMenu::Quit() {
    Click();
    // Only raises the flag; the overlay stays open.
    quitRequested = true;
}

void PauseMenu::Update() {
    if (!GetWorld().GetInput().KeyDown(engine::Key::Escape)) return;
    if (Shown()) {
        Resume();
    } else {
        Show();
    }
}

void PauseMenu::Refresh() {
    engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>();
    // Without a store both labels read ON.
    const bool sound = !store || SavedProgress(*store).Get(saved::kSound) != 0;
    const bool music = !store || SavedProgress(*store).Get(saved::kMusic) != 0;
    if (soundText) soundText->text = sound ? "SOUND: ON" : "SOUND: OFF";
    if (musicText) musicText->text = music ? "MUSIC: ON" : "MUSIC: OFF";
}

}  // namespace trailshot
