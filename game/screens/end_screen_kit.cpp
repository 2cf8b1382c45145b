/*
 * Gives the end-of-level screens their common steps. A screen passes its reward to AskRewardedAd,
 * changes the save through Progress and leaves through LoadGameplay, which notes how the level
 * ended before the scene is replaced. The note lives in the world, so the next scene can read it
 * with LevelEnd.
 */
#include "game/screens/end_screen_kit.hpp"

#include "engine/anim/animation.hpp"
#include "engine/core/world.hpp"
#include "engine/settings/settings_store.hpp"
#include "game/base/loading.hpp"
#include "game/base/saved_progress.hpp"
#include "game/services/ironsource_controller.hpp"

#include <string>

namespace trailshot {

// Without a controller the reward runs inside this call, so a caller must be ready for its screen
// to change before the call returns.
void AskRewardedAd(engine::Action reward) {
    if (IronsourceController* ads = IronsourceController::ins) {
        ads->ShowRewardedAd(std::move(reward));
        return;
    }
    reward.Run();
}

void AskInterstitial() {
    IronsourceController* ads = IronsourceController::ins;
    if (ads && !ads->spam_ads) ads->ShowInterstitial(false);
}

std::optional<SavedProgress> Progress(engine::World& world) {
    engine::SettingsStore* store = world.GetService<engine::SettingsStore>();
    if (!store) return std::nullopt;
    return SavedProgress(*store);
}

void RevealLater(engine::Component& owner, std::string_view name, const engine::Ref<engine::Object>& button) {
    if (button) button->SetActive(false);
    // The delayed call holds its own Ref, because `button` is a reference that may be gone by
    // then, and tests it again when it fires.
    engine::Ref<engine::Object> target = button;
    owner.Invoke(name, kRevealDelay, [target] {
        if (target) target->SetActive(true);
    });
}

engine::Routine ShowStars(std::vector<engine::Ref<engine::Object>> stars, int count) {
    for (auto& star : stars)
        if (star) star->SetActive(false);
    for (int i = 0; i < count && i < static_cast<int>(stars.size()); ++i) {
        // The wait comes before each star but the first: three stars show at 0, 0.4 and 0.8
        // seconds. An empty slot still takes its turn.
        if (i > 0) co_await engine::WaitForSeconds(kStarStep);
        engine::Object* star = stars[static_cast<std::size_t>(i)].Get();
        if (!star) continue;
        star->SetActive(true);
        if (auto* anim = star->GetComponent<engine::Animation>()) anim->Play();
    }
}

namespace {

struct LevelEndRecord {
    std::string how;
};

LevelEndRecord& Record(engine::World& world) {
    // Only the address matters: it is the key under which the world keeps this record.
    static const int key = 0;
    return world.Keep<LevelEndRecord>(&key, [] { return LevelEndRecord{}; });
}

}  // namespace

void NoteLevelEnd(engine::World& world, std::string_view how) { Record(world).how = std::string(how); }

// The view points into the kept record, so the next NoteLevelEnd may invalidate it. Copy the text
// to hold on to it.
std::string_view LevelEnd(engine::World& world) { return Record(world).how; }

void LoadGameplay(engine::World& world, std::string_view how) {
    NoteLevelEnd(world, how);
    Loading::LoadScene(world, "Gameplay");
}

}  // namespace trailshot
