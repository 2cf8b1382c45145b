#pragma once
// The level exporter, a designer's tool beside the hub: when Space goes down it writes the scene
// as it stands (ExportScene) to the data folder as "Resources/Map/Lv" + indexMap + ".json", and
// the same text to the debug log. It answers only in a designer's session (a level built by the
// edit-mode builder), so a player's key press writes nothing.
//
// It does not measure the water plane: the builder records the loaded level's "water" value in
// `water`, and the exporter writes that back unchanged (null when no level was built).

#include "engine/core/class_wide.hpp"
#include "engine/core/component.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace trailshot {

// Where the application keeps its files (a world service). Tool runs on a store in memory have
// none; the exporter then writes to the debug log only.
struct DataFolder {
    std::filesystem::path path;
};

class GenData : public engine::ComponentOf<GenData> {
public:
    int indexMap = 1;  // the level number written; saved "IndexLv" at the start

    // The "water" value of the level file the builder loaded last in this world; null until a
    // level is built.
    static inline engine::WorldValue<nlohmann::json> water{nlohmann::json()};

    void Start() override;
    void Update() override;

    // Exports now: logs the document and writes it under the data folder (when there is one).
    // The file written, or nothing when there is no data folder or the write failed.
    std::optional<std::filesystem::path> Export();
    // "Resources/Map/Lv<n>.json" under `dataFolder`.
    static std::filesystem::path ExportPath(const std::filesystem::path& dataFolder, int n);
};

}  // namespace trailshot
