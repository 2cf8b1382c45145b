#pragma once

#include "app/options.hpp"

namespace trailshot {

// Opens the game window and plays until it is closed; returns the exit code.
int RunPlay(const RunOptions& options);

}  // namespace trailshot
