#pragma once
// The pause overlay of the desktop game: built over every other screen, hidden until paused.

#include "engine/core/world.hpp"

namespace trailshot::content {

void BuildPauseOverlay(engine::World& world, engine::Object* canvas);

}  // namespace trailshot::content
