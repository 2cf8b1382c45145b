#pragma once
// The authored screens between levels: home with its upgrades, the settings and the level select.

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

namespace trailshot::content {

engine::Object* BuildHome(engine::World& world, engine::Object* canvas);
engine::Object* BuildSetting(engine::World& world, engine::Object* canvas);
// One button per shipped level, 1 to `levels`.
engine::Object* BuildSelectLv(engine::World& world, engine::Object* canvas, int levels);

}  // namespace trailshot::content
