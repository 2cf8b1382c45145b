#pragma once
// `trailshot lint FILE...`: checks level files against the level file's invariants.

#include "game/level/level_check.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace trailshot {

// Prints every problem of every file as "file: array[index]: problem" (text that is not a JSON
// object as "file: problem"). Returns 0 when every file is clean, 1 when some file has a problem,
// and 2 when some file cannot be read at all (missing, unreadable, too large).
int LintLevelFiles(const std::vector<std::string>& paths, std::ostream& out,
                   const TemplateCounts& counts = ShippedTemplateCounts());

}  // namespace trailshot
