/*
 * Marks the level being played when the screen opens, and starts the level whose button is
 * pressed. A press goes from LvButton to LvPlay, which saves the choice before loading the
 * gameplay scene.
 */
#include "game/screens/select_lv.hpp"

#include "engine/core/world.hpp"
#include "engine/settings/settings_store.hpp"
#include "engine/ui/image.hpp"
#include "game/base/saved_progress.hpp"
#include "game/screens/end_screen_kit.hpp"

namespace trailshot {

void SelectLv::LvPlay(int index) {
    // Numbers below 1 are refused.
    if (index < 1) return;
    if (engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>()) {
        SavedProgress progress(*store);
        progress.Set(saved::kLvCurrent, index);
        progress.Set(saved::kIndexLv, index);
    }
    LoadGameplay(GetWorld(), "select");
}

void SelectLv::OnEnable() {
    const engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>();
    // Falls back to 0 without a store, below the first level that LvPlay accepts.
    const int playing = store ? store->GetInt(saved::kIndexLv.name, saved::kIndexLv.defaultValue) : 0;
    // Each button is recoloured, not just the current one, so the mark from an earlier opening is
    // cleared.
    for (const auto& button : buttons) {
        if (!button) continue;
        if (auto* image = button->GetObject().GetComponent<engine::Image>())
            image->color = button->index == playing ? current : button->color;
    }
}

void SelectLv::Back() { GetObject().SetActive(false); }

void LvButton::Press() {
    if (selectLv) selectLv->LvPlay(index);
}

}  // namespace trailshot
