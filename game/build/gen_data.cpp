/*
 * Start settles which level number to write, Update waits for the key in an edit session, and
 * Export turns the pools' contents into JSON, logs it and then writes the file. The edit-session
 * test sits in Update alone, so a direct call to Export works in any session that has a pool.
 */
#include "game/build/gen_data.hpp"

#include "engine/core/world.hpp"
#include "engine/settings/settings_store.hpp"
#include "engine/util/log.hpp"
#include "engine/util/text_file.hpp"
#include "game/build/level_exporter.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_pool.hpp"
#include "game/level/level_choice.hpp"
#include "game/base/saved_progress.hpp"

#include <system_error>

namespace trailshot {

namespace {
MngLogic* Logic() { return Mng::ins ? Mng::ins->logic.Get() : nullptr; }
}  // namespace

std::filesystem::path GenData::ExportPath(const std::filesystem::path& dataFolder, int n) {
    // For n = 3 this ends in Resources/Map/Lv3.json, matching the resource name "Map/Lv3" that
    // LevelBuilder::LoadLevel asks for.
    return dataFolder / "Resources" / "Map" / ("Lv" + std::to_string(n) + ".json");
}

void GenData::Start() {
    // The level the builder loads: the one a tool asked for, else the saved one.
    const engine::World& world = GetWorld();
    // With neither a chosen level nor a settings store, indexMap keeps its initial 1.
    if (const auto* choice = world.GetService<const LevelChoice>(); choice && choice->level) {
        indexMap = *choice->level;
    } else if (const auto* store = world.GetService<engine::SettingsStore>()) {
        indexMap = store->GetInt(saved::kIndexLv.name, saved::kIndexLv.defaultValue);
    }
}

void GenData::Update() {
    const MngLogic* logic = Logic();
    if (!logic || !logic->isEditMap) return;  // a designer's session only
    if (GetWorld().GetInput().KeyDown(engine::Key::Space)) Export();
}

std::optional<std::filesystem::path> GenData::Export() {
    const MngLogic* logic = Logic();
    const MngPool* pool = Mng::ins ? Mng::ins->pool.Get() : nullptr;
    // The pool is required, while a missing run state only means the finish is passed as nullptr.
    if (!pool) return std::nullopt;
    const engine::OrderedJson document = ExportDocument(*pool, logic ? logic->finish.Get() : nullptr, water);
    engine::Log::Debug("level export Lv{}: {}", indexMap, engine::DumpJson(document, 2));

    const DataFolder* folder = GetWorld().GetService<const DataFolder>();
    if (!folder) {
        engine::Log::Debug("level export Lv{}: no data folder in this run, so no file is written", indexMap);
        return std::nullopt;
    }
    const std::filesystem::path path = ExportPath(folder->path, indexMap);
    std::error_code ec;
    // The error code keeps a failure from throwing. It is not read, because a folder that could
    // not be made shows up as a failed write just below.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::string error;
    if (!engine::WriteTextFileAtomic(path, engine::DumpJson(document, -1), &error)) {
        engine::Log::Error("level export: {}", error);
        return std::nullopt;
    }
    return path;
}

}  // namespace trailshot
