#pragma once
// `trailshot lint FILE...`: checks level files against the level file's invariants, and for what
// the reader forgives but a designer never means (wrong-typed values, unknown keys, map indices
// above 11, an explicit couple of -1).

#include "game/level/level_check.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace trailshot {

// Prints every problem of every file as "file: array[index]: problem" (text that is not a JSON
// object as "file: problem"), each naming the file once; when every file is clean, one summary
// line. Returns 0 when every file is clean, 1 when some file has a problem, and 2 when some file
// cannot be read at all (missing, unreadable, too large).
int LintLevelFiles(const std::vector<std::string>& paths, std::ostream& out,
                   const TemplateCounts& counts = ShippedTemplateCounts());

}  // namespace trailshot
