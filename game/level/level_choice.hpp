#pragma once
// Which level a run builds when a tool asks for one (`trailshot sim --level 3`, `--level-file`),
// and how:
// a world service read by the level builder instead of the saved "IndexLv". It is never written
// to saved progress, so a tool run cannot change where the player is.

#include <filesystem>
#include <optional>

namespace trailshot {

struct LevelChoice {
    std::optional<int> level;                  // "Map/Lv" + level
    std::optional<std::filesystem::path> file;  // a level file anywhere on disk
    // The edit-mode builder for every build of the run (`--edit --scale S`), as if the scene
    // authored isEditMap and scaleMap.
    bool edit = false;
    float scale = 1;
};

}  // namespace trailshot
