#pragma once
// The game's scenes, registered with the World. "Gameplay" holds the hub (Mng with MngLogic,
// MngUI and the pools), the runner with its head bullet and power text, the main and UI cameras,
// the light, the finish marker with its "FinishLine" trigger, the water plane, the gun rack and
// parabola root, the screens (empty objects for now) and the pools' six parents. The level itself
// is built from the level file when MngLogic starts.

#include "engine/core/world.hpp"

#include <string_view>

namespace trailshot {

inline constexpr std::string_view kGameplayScene = "Gameplay";

// Builds the templates once and registers "Gameplay" (and "GameplayNoAds", the same scene).
void RegisterGameScenes(engine::World& world);

}  // namespace trailshot
