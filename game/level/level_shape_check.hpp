#pragma once
// What only the linter looks for, on the level file's JSON itself: problems the reader forgives
// silently (a wrong-typed value reads as empty, an unknown key is never read) but that are nearly
// always a designer's mistake. Each check is its own function; `trailshot lint` runs them all
// before the invariant checks of level_check.hpp.

#include "engine/util/json_reader.hpp"
#include "game/level/level_check.hpp"

#include <vector>

namespace trailshot {

// Values of the wrong JSON type ("size": "20", an object where a list belongs, "water": 5, a
// fraction where a whole number belongs). JSON null is allowed anywhere: it reads as empty.
std::vector<LevelProblem> CheckValueTypes(const engine::Json& root);

// Keys no reader looks at ("sawz" beside "saw"). The "water" object may carry members of its
// own: the exporter keeps them.
std::vector<LevelProblem> CheckUnknownKeys(const engine::Json& root);

// "map" indices above the finish entry's 11, which name no template and are read as a finish.
std::vector<LevelProblem> CheckMapIndicesAboveFinish(const engine::Json& root);

// An explicit "couple": -1 or "gunCouple": -1: no entry has position -1; leave the key out for
// no couple.
std::vector<LevelProblem> CheckExplicitNoCouple(const engine::Json& root);

}  // namespace trailshot
