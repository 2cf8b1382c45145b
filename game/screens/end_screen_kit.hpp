#pragma once
// What the end-of-level screens share: the ad calls (a rewarded ad's reward runs only once it is
// granted; worlds without the ad controller grant it at once), the saved progress, the delayed
// reveal of a secondary button, stars shown one by one and the way on to the next scene.

#include "engine/core/action.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class SettingsStore;
class World;
}  // namespace engine

namespace trailshot {

class SavedProgress;

// Secondary buttons of the end screens appear this long after their screen opens.
inline constexpr float kRevealDelay = 3;
// Star i shows after i times this.
inline constexpr double kStarStep = 0.4;

void AskRewardedAd(engine::Action reward);
// The interstitial the screens ask for on their way out, unless the forced mode runs its own.
void AskInterstitial();

std::optional<SavedProgress> Progress(engine::World& world);

// Shows the object after the delay, by a delayed call of this name on `owner`.
void RevealLater(engine::Component& owner, std::string_view name, const engine::Ref<engine::Object>& button);
// Every star hidden, then star i shown with its animation after i * kStarStep seconds.
engine::Routine ShowStars(std::vector<engine::Ref<engine::Object>> stars, int count);

// How the level ended, kept by the world across the scene loads: "win", "skip", "retry", or
// "select" (the level select chose another).
void NoteLevelEnd(engine::World& world, std::string_view how);
std::string_view LevelEnd(engine::World& world);
// Leaves this level for the gameplay scene (the next level, or this one again).
void LoadGameplay(engine::World& world, std::string_view how);

}  // namespace trailshot
