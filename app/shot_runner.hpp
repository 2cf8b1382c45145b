#pragma once

#include "app/options.hpp"

namespace trailshot {

// Runs the game headless on the virtual clock to options.at and writes the frame as PNG.
int RunShot(const RunOptions& options);

}  // namespace trailshot
