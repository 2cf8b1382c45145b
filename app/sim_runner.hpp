#pragma once

#include "app/options.hpp"

namespace trailshot {

// Runs the game headless on the virtual clock as fast as the machine allows; returns the exit code.
int RunSim(const RunOptions& options);

}  // namespace trailshot
