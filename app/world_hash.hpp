#pragma once
// A digest of the world at the end of a run: every object's placement, flags and game fields (all
// of what --dump-world writes) and the run state of the report. Two runs with the same binary,
// level, seed and input give the same digest; any difference in where anything ended up changes it.

#include "engine/core/world.hpp"

#include <nlohmann/json.hpp>

#include <string>

namespace trailshot {

// 16 hexadecimal digits.
std::string WorldHash(const engine::World& world, const nlohmann::json& runState);

}  // namespace trailshot
