#pragma once
// The finish screens: the weapon select over the gun rack and the shooting screen with its four
// aim aids (tap counter, scope, force gauge with needle, crosshair).

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "game/finish/weapons.hpp"

#include <vector>

namespace trailshot::content {

// The shop's weapon list as the finish knows it: names, price kinds and prices, by gun number.
std::vector<WeaponData> FinishWeaponRows(engine::World& world);

engine::Object* BuildSelectWeapon(engine::World& world, engine::Object* canvas);
engine::Object* BuildShootFinish(engine::World& world, engine::Object* canvas);

}  // namespace trailshot::content
