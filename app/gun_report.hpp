#pragma once
// The sim report's "guns" section: every roadside gun of the level with its slots, what it was
// fed and fired, and "lost_at", the gun the runner ran dry at (null when it never did).

#include "engine/core/world.hpp"

#include <nlohmann/json.hpp>

namespace trailshot {

void ReportGuns(engine::World& world, nlohmann::json& report);

}  // namespace trailshot
