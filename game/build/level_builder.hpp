#pragma once
// The level builder, beside the run state on the "MngLogic" object. In its start step it loads
// level file "Map/Lv" + saved "IndexLv" (or the level a tool asked for) and builds the world from
// the pools (CreateMap), filling in the run state's track references.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "game/level/level_data.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace trailshot {

class MngLogic;

class LevelBuilder : public engine::ComponentOf<LevelBuilder> {
public:
    // The level file loaded when "IndexLv" names none that can be read.
    static constexpr int kFallbackLevel = 1;

    // What was built: the level resource ("Map/Lv3") or file path (empty for the empty level
    // built when not even level 1 can be read), and whether it stands in for the one asked for.
    std::string levelBuilt;
    bool levelFallback = false;

    // Loads and builds the level.
    void Start() override;

    // Reads "Map/Lv" + n; a missing or unreadable file is reported and level 1 is built instead
    // (the saved "IndexLv" stays as it was).
    void LoadLevel(int n);
    // Reads a level file from disk (tools); a missing or broken file builds level 1 instead.
    void LoadLevelFile(const std::filesystem::path& path);
    // Builds the world from a level. Problems are reported once each, naming `source`; a bad
    // entry is skipped and a bad reference left unset, and the rest is built.
    void CreateMap(const LevelData& level, std::string_view source);

private:
    void RestartAtCheckpoint(MngLogic& run, std::string_view source, const std::vector<engine::Object*>& bosses,
                             const std::vector<engine::Object*>& saws);
};

}  // namespace trailshot
