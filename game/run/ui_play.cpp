/*
 * Turns touches on the play view into the start of a run and into steering, and prepares a replay.
 * The first touch, made while the home screen or the hold-and-drag hint is up, swaps those for the
 * HUD and sets isPlay; later touches go straight to the player. Replay stores the turn count in a
 * world value before loading the gameplay scene, because that value outlives the scene.
 */
#include "game/run/ui_play.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/settings/settings_store.hpp"
#include "engine/ui/text.hpp"
#include "game/base/loading.hpp"
#include "game/base/mng_sound.hpp"
#include "game/base/saved_progress.hpp"
#include "game/base/sound_index.hpp"
#include "game/level/level_choice.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_ui.hpp"
#include "game/run/player.hpp"
#include "game/services/firebase_controller.hpp"

namespace trailshot {

namespace {

constexpr int kLastLoggedLevel = 20;  // start events are sent for the first twenty levels only
constexpr float kGoldTweenSeconds = 0.25f;
const engine::Vec3 kGoldGroupScale{0.69f, 0.69f, 1};
const engine::Vec3 kGoldTextScale{1.5f, 1.5f, 1};

// Null when the manager, its logic or the player is missing, so callers must check.
Player* RunnerOfScene() {
    MngLogic* logic = Mng::ins ? Mng::ins->logic.Get() : nullptr;
    return logic ? logic->player.Get() : nullptr;
}

int SavedInt(engine::World& world, IntKey key) {
    const engine::SettingsStore* store = world.GetService<engine::SettingsStore>();
    return store ? store->GetInt(key.name, key.defaultValue) : key.defaultValue;
}

// Tests the object's own active flag, not whether its parents are active.
bool Shown(const engine::Ref<engine::Object>& o) { return o && o->ActiveSelf(); }

void SetText(engine::Object* o, std::string value) {
    if (!o) return;
    if (auto* text = o->GetComponent<engine::Text>()) text->text = std::move(value);
}

}  // namespace

namespace {
// The level the player sees: the saved one, or the one a tool asked for (`sim --level 3`).
int ShownLevel(engine::World& world) {
    // A chosen level wins over the saved one, for the title and the start event alike.
    if (const auto* choice = world.GetService<const LevelChoice>(); choice && choice->level) return *choice->level;
    return SavedInt(world, saved::kLvCurrent);
}
}  // namespace

std::string UIPlay::LevelDigits(int level) {
    std::string digits = std::to_string(level);
    // The size check is needed because the subtraction is unsigned: four digits would wrap to a
    // huge count of zeros.
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return digits;
}

void UIPlay::Start() {
    SetText(lvText.Get(), "LEVEL " + std::to_string(ShownLevel(GetWorld())));
    // The checkpoint values are made now, so the first marker the runner passes writes them
    // without allocating in the middle of the run.
    (void)dirTurn.Get();
    (void)yReload.Get();
}

void UIPlay::TapDown() {
    engine::World& world = GetWorld();
    MngUI* screens = Mng::ins ? Mng::ins->ui.Get() : nullptr;
    const bool homeShown = screens && Shown(screens->home);
    // Both objects are hidden below, so this block is skipped on later touches until one of them
    // is shown again.
    if (homeShown || Shown(holdAndDrag)) {
        const int level = ShownLevel(world);
        // Needs homeShown, so a touch that only dismisses the hint sends no second start event.
        // Level 7 sends "start_level_007".
        if (level <= kLastLoggedLevel && homeShown) LogAnalyticsEvent("start_level_" + LevelDigits(level));
        if (screens && screens->home) screens->home->SetActive(false);
        if (holdAndDrag) holdAndDrag->SetActive(false);
        if (ui) ui->SetActive(true);
        if (goldText) {
            SetText(goldText.Get(), MngUI::FormatNumber(SavedInt(world, saved::kGold)));
            // The group and the text inside it are scaled by separate tweens, so their scales
            // multiply on screen.
            if (engine::Object* group = goldText->Parent())
                world.Tweens().Scale(*group, kGoldGroupScale, kGoldTweenSeconds);
            world.Tweens().Scale(*goldText, kGoldTextScale, kGoldTweenSeconds);
        }
        if (Mng::ins && Mng::ins->logic) Mng::ins->logic->isPlay = true;
        if (SavedInt(world, saved::kMusic) == 1 && MngSound::ins) MngSound::ins->StopMusic();
    }
    // Runs for the opening touch too, after isPlay is set, so the same press both starts the run
    // and reaches the player.
    if (Player* player = RunnerOfScene()) player->TapDown();
}

void UIPlay::TapUp() {
    if (Player* player = RunnerOfScene()) player->TapUp();
}

void UIPlay::Replay() {
    if (MngSound::ins) MngSound::ins->PlaySound(sound::kButton);
    // Taken before the load is asked for, since the runner belongs to the scene being replaced.
    // With no turn passed, countTurn is left as it was, which is -1 once the level builder has
    // reset it.
    if (Player* player = RunnerOfScene(); player && player->countTurn > 0) countTurn = player->countTurn;
    Loading::LoadScene(GetWorld(), "Gameplay");
}

}  // namespace trailshot
