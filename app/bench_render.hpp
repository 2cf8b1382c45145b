#pragma once

#include "app/options.hpp"

namespace trailshot {

// Plays a level headless with a first touch and renders every frame offscreen, then prints
// frame-time percentiles, draw calls and peak memory.
int RunBenchRender(const RunOptions& options);

}  // namespace trailshot
