/*
 * Passes the level files to LintLevelFiles, reporting on standard output.
 */
#include "app/tools.hpp"

#include "game/level/level_lint.hpp"

#include <iostream>

namespace trailshot {

int RunLint(const std::vector<std::string>& files) { return LintLevelFiles(files, std::cout); }

}  // namespace trailshot
