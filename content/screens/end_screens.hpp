#pragma once
// The end-of-level screens: win (payout and the bonus arrow over its multiplier scale), bonus
// (the gift meter), lose (revive, skip, try again) and the extra-turn offer.

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

namespace trailshot::content {

engine::Object* BuildWin(engine::World& world, engine::Object* canvas);
engine::Object* BuildBonusWin(engine::World& world, engine::Object* canvas);
engine::Object* BuildLose(engine::World& world, engine::Object* canvas);
engine::Object* BuildExtraTurn(engine::World& world, engine::Object* canvas);

}  // namespace trailshot::content
