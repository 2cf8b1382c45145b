#pragma once
// Where an input script's presses land: screen buttons found by their path below a canvas
// ("SelectWeapon/Select"), pressed at the centre of their rect, whatever the window size.

#include "engine/core/world.hpp"

#include <glm/vec2.hpp>

#include <string>
#include <string_view>

namespace trailshot {

// True when some canvas has a button at `path` (shown or not); else false with the reason.
bool KnowsButton(engine::World& world, std::string_view path, std::string& why);
// The screen point a press of the button at `path` lands on; false with the reason when it is
// unknown, hidden, switched off, off the screen or covered by something else.
bool LocateButton(engine::World& world, std::string_view path, glm::vec2& point, std::string& why);

}  // namespace trailshot
