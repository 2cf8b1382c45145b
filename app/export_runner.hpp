#pragma once

#include "app/options.hpp"

namespace trailshot {

// `trailshot export`: builds the level (with the edit-mode builder, stretched by --scale), runs
// the level exporter on the built scene and writes the level file to --out. 0 when written, 2
// when the run cannot start or the file cannot be written.
int RunExport(const RunOptions& options);

}  // namespace trailshot
