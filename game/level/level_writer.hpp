#pragma once
// Writing LevelData as a level file, the way the level exporter writes it: arrays that the exporter writes only when non-empty left out when empty, and positions
// and the angles of pieces, pickups, gates and nail boards cut to three decimals (TruncateDecimals);
// the other angles, "center" and bulkhead scales are written as raw single-precision values.
// Like the exporter it never writes the bulkheads' hand-added "isLeft" / "isRight" keys, and it
// writes the "water" value back as the file had it.

#include "engine/util/json_writer.hpp"
#include "game/level/level_data.hpp"

#include <string>

namespace trailshot {

// Keys in the exporter's order: "map", "itemBullet", "portPower", "saw", "nail", ... "water", and
// inside each entry "index" (where there is one), "pos", then the kind's own members.
engine::OrderedJson WriteLevel(const LevelData& level);
std::string LevelToText(const LevelData& level, int indent = 2);

// The exporter's cut: 1.23456 -> 1.234, -0.0019 -> -0.001 (toward zero, in single precision).
float TruncateForExport(float value);

}  // namespace trailshot
