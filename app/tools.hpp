#pragma once

#include <string>
#include <vector>

namespace trailshot {

// Checks level files; prints `file: array[index]: problem` lines; 1 when any problem is found.
int RunLint(const std::vector<std::string>& files);

}  // namespace trailshot
