#pragma once
// The pictures the screens show of the game's models (the shop's guns and skins), drawn once
// with the run's renderer right after the game has loaded and before its first frame, so every
// screen that opens later finds them. Runs without a renderer (sim) have none.

#include "app/game_host.hpp"
#include "app/scene_view.hpp"

namespace trailshot {

// Returns how many shop entries got their pictures.
int DrawGameIcons(SceneView& view, GameHost& host);

}  // namespace trailshot
