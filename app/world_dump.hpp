#pragma once
// The scene as JSON, for scripts and level designers: every object with its name, its path from
// the scene root, tag, layer, active flags, world placement, local scale, component kinds, the
// fields of the game's components ("fields": {"PowerPort": {"powerValue": 40, ...}}, references
// as object paths) and children. Field names are stable; new ones may be added.

#include "engine/core/world.hpp"

#include <nlohmann/json.hpp>

namespace trailshot {

nlohmann::json DumpWorld(const engine::World& world);
// The class name of a component without its namespace ("BulletItem").
std::string ComponentKind(const engine::Component& component);

}  // namespace trailshot
