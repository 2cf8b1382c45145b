#pragma once
// The sim report's "finish" section: how the finish phase went and the saved keys it left.

#include "engine/core/world.hpp"

#include <nlohmann/json.hpp>

namespace trailshot {

// Fields: reached (the shooting screen started), ended, outcome ("win" once the phase ended),
// weapon, loaded, fired, hits, missed, castle_level, hp_before, hp_after, fell, turns,
// unlocked_weapon, saved (the keys the finish writes, with their values now).
void ReportFinish(engine::World& world, nlohmann::json& report);
// True once the finish phase ended.
bool FinishEnded();

}  // namespace trailshot
