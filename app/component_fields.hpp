#pragma once
// The fields of the game's components that a level file sets or the level builder computes, for
// `--dump-world`: what a designer checks to see that every element got the values its file gave.
// References to other objects are written as object paths (ObjectPath). Field names are stable.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

#include <nlohmann/json.hpp>

#include <string>

namespace trailshot {

// "MapParent/Turn (Clone)[1]/TurnTrigger": the names from the scene root down; a name shared by
// several siblings carries its place among them ([0], [1], ...). Null for no object.
nlohmann::json ObjectPath(const engine::Object* object);

// The fields of `component`, or null for a kind that has none worth showing.
nlohmann::json ComponentFields(const engine::Component& component);

}  // namespace trailshot
