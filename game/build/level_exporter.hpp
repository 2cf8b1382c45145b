#pragma once
// The inverse of the level builder: the level file that the scene's placed objects describe.
//
// Objects are collected under the pools' parents, active ones only, in depth-first hierarchy
// order; those positions are what cross-references count. Track pieces are the direct children
// of mapParent, recognised by the template name their name starts with (a copy is named after its
// template); a child named exactly "Finish" is the finish entry, and a finish marker kept outside
// mapParent is written after the track. Guns and magazines name their template the same way (-1
// when none matches); a gun target found in none of the five target arrays is {"index": -1}.
// The nails a turntable rings itself with are not written (its "count" makes them again).
// Values pass the exporter's three-decimal cut when written (level_writer).

#include "engine/core/object.hpp"
#include "engine/util/json_writer.hpp"
#include "game/level/level_data.hpp"

#include <string_view>
#include <vector>

namespace trailshot {

class MngPool;

// The position of the first template whose name `name` starts with; -1 when none does.
int TemplateIndexByName(std::string_view name, const std::vector<const engine::Object*>& templates);

// The scene as level data. `finish` is the scene's finish marker (may be null).
LevelData ExportScene(const MngPool& pool, const engine::Object* finish);

// The level file the exporter writes: the scene's level data with `water` as the "water" value.
engine::OrderedJson ExportDocument(const MngPool& pool, const engine::Object* finish, const nlohmann::json& water);

}  // namespace trailshot
