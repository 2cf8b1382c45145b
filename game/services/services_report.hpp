#pragma once
// What the services did in a run, as sections of the sim report: "ads" (requests, shows, rewards,
// interstitials by what the gate answered, banner, time-scale changes, the countdown), the remote
// values in effect ("remote_config") and the small services ("services": notifications,
// connectivity overlay, rating prompt). Field names are read by scripts: add, never rename.

#include "engine/core/world.hpp"

#include <nlohmann/json.hpp>

namespace trailshot {

nlohmann::json AdsReport(engine::World& world);
nlohmann::json RemoteConfigReport(engine::World& world);
nlohmann::json ServicesReport(engine::World& world);

}  // namespace trailshot
