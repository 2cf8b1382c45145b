#include "game/build/level_builder.hpp"

#include "game/build/build_context.hpp"

#include "engine/core/camera.hpp"
#include "engine/core/world.hpp"
#include "engine/settings/settings_store.hpp"
#include "engine/util/log.hpp"
#include "engine/util/random.hpp"
#include "engine/util/resources.hpp"
#include "engine/util/text_file.hpp"
#include "game/base/saved_progress.hpp"
#include "game/build/gen_data.hpp"
#include "game/finish/finish_pool.hpp"
#include "game/level/level_check.hpp"
#include "game/level/level_choice.hpp"
#include "game/level/level_reader.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_pool.hpp"
#include "game/run/hazards.hpp"
#include "game/run/player.hpp"
#include "game/run/targets.hpp"
#include "game/run/ui_play.hpp"

#include <algorithm>
#include <string>

namespace trailshot {

namespace {

constexpr float kWaterHeight = -4.5f;
// A replay puts the runner this far back along the stretch after the checkpoint turn.
constexpr float kRestartBack = 8;
constexpr float kLightPitch = 45;
// The scene's camera looks this far left of the heading (authored at yaw -5 for heading 0).
constexpr float kCameraYaw = -5;

int ReadInt(const engine::World& world, IntKey key) {
    const engine::SettingsStore* store = world.GetService<engine::SettingsStore>();
    return store ? store->GetInt(key.name, key.defaultValue) : key.defaultValue;
}

}  // namespace

void LevelBuilder::Start() {
    // A tool may ask for a level of its own; players always get the saved one.
    if (const auto* choice = GetWorld().GetService<const LevelChoice>()) {
        MngLogic* run = Mng::ins ? Mng::ins->logic.Get() : nullptr;
        if (choice->edit && run) {
            run->isEditMap = true;
            run->scaleMap = choice->scale;
        }
        if (choice->file) {
            LoadLevelFile(*choice->file);
            return;
        }
        if (choice->level) {
            LoadLevel(*choice->level);
            return;
        }
    }
    LoadLevel(ReadInt(GetWorld(), saved::kIndexLv));
}

void LevelBuilder::LoadLevelFile(const std::filesystem::path& path) {
    std::string error;
    const std::string name = path.string();
    std::optional<std::string> text = engine::ReadTextFile(path, &error);
    std::optional<LevelData> level = text ? ParseLevel(*text, name, &error) : std::nullopt;
    if (!level) {
        // The reason already names the file.
        engine::Log::Error("{}; building level {} instead", error, kFallbackLevel);
        LoadLevel(kFallbackLevel);
        levelFallback = true;
        return;
    }
    levelBuilt = name;
    CreateMap(*level, name);
}

void LevelBuilder::LoadLevel(int n) {
    const engine::Resources* resources = GetWorld().GetService<engine::Resources>();
    auto load = [&](int number, std::string& name, std::string& error) -> std::optional<LevelData> {
        name = "Map/Lv" + std::to_string(number);
        if (!resources) {
            error = name + ": no resources to load the level from";
            return std::nullopt;
        }
        std::optional<std::string> text = resources->LoadText(name, &error);
        if (!text) return std::nullopt;
        return ParseLevel(*text, name, &error);
    };
    std::string name, error;
    std::optional<LevelData> level = load(n, name, error);
    if (!level && n != kFallbackLevel) {
        engine::Log::Error("{}; building level {} instead", error, kFallbackLevel);
        level = load(kFallbackLevel, name, error);
        levelFallback = true;
    }
    if (!level) {
        engine::Log::Error("{}; building an empty level", error);
        level.emplace();
        levelFallback = true;
        name.clear();
    }
    levelBuilt = name;
    CreateMap(*level, name.empty() ? std::string_view("empty level") : std::string_view(name));
}

void LevelBuilder::CreateMap(const LevelData& level, std::string_view source) {
    MngPool* pool = Mng::ins ? Mng::ins->pool.Get() : nullptr;
    if (!pool) {
        engine::Log::Error("{}: no pools in the scene to build the level from", source);
        return;
    }
    MngLogic* run = Mng::ins->logic.Get();
    if (!run) {
        engine::Log::Error("{}: no run state in the scene to build the level for", source);
        return;
    }
    engine::World& world = GetWorld();
    BuildContext c(level, source, world, *pool, Mng::ins->finishPool.Get(), *run, pool->Counts());
    for (const LevelProblem& problem : CheckLevel(level, c.counts)) engine::Log::Error("{}", FormatProblem(source, problem));

    // Which castle stands at the end, drawn before anything else is placed.
    if (engine::SettingsStore* store = world.GetService<engine::SettingsStore>()) {
        SavedProgress progress(*store);
        c.towerModel = ChooseTowerModel(progress, engine::GlobalRandom());
    } else {
        c.towerModel = engine::GlobalRandom().RangeInt(0, saved::kTowerModelCount - 1);
    }
    c.stretch = run->isEditMap ? run->scaleMap : 1.0f;
    for (const MapPiece& p : level.map)
        if (p.index == piece::kTurn && !CheckMapIndex(p.index, 1, c.counts.map)) ++c.levelTurns;

    for (const Placer& placer : kPlacers) placer.place(c);

    // The exporter writes the loaded level's water back unchanged.
    GenData::water = level.water.raw;

    // A replay restarts at the last turn the runner had passed.
    if (UIPlay::countTurn >= 0) {
        std::vector<engine::Object*> bossObjects;
        for (Boss* b : c.bosses)
            if (b) bossObjects.push_back(&b->GetObject());
        RestartAtCheckpoint(*run, source, bossObjects, c.saws);
    }

    if (run->water) {
        run->water->SetPosition({level.water.posX, kWaterHeight, level.water.posZ});
        run->water->SetLocalScale({level.water.scaleX, 1, level.water.scaleZ});
    }

    // Enough idle chain bullets for every bullet the level can give (its pickups, turntable rings
    // included, and the starting bullets), made now rather than one per pickup during the run, so
    // the run's frames never copy a template.
    pool->WarmChain(pool->bulletItems.size() + static_cast<std::size_t>(std::max(0, run->bulletInfo)) + 1);
    pool->WarmRunPools();
}

void LevelBuilder::RestartAtCheckpoint(MngLogic& run, std::string_view source, const std::vector<engine::Object*>& bosses,
                                       const std::vector<engine::Object*>& saws) {
    const engine::Ref<Player>& player = run.player;
    const std::vector<engine::Ref<engine::Object>>& turns = run.turns;
    const engine::Ref<engine::Object>& light = run.light;
    const int c = UIPlay::countTurn;
    UIPlay::countTurn = -1;  // used once
    if (c < 1 || static_cast<std::size_t>(c) > turns.size() || !player) {
        engine::Log::Error("{}: turn checkpoint {} does not fit a level with {} turns; starting from the start",
                           source, c, turns.size());
        return;
    }
    const TurnDirection dir = UIPlay::dirTurn;
    const float dy = static_cast<float>(dir.y);
    const float h = UIPlay::yReload;
    const float w = player->witdhRoad;
    engine::Object* last = turns[static_cast<std::size_t>(c - 1)].Get();
    if (!last) return;
    const engine::Vec3 t = last->Position();
    engine::Object& runner = player->GetObject();
    engine::Camera* camera = engine::Camera::Main(GetWorld());

    if (dir.x == -1) {
        runner.SetPosition({t.x, h, t.z - kRestartBack * dy});
        engine::Vec3 r = runner.Position();
        if (camera)
            camera->GetObject().SetPosition(
                {r.x + FollowCamera::kSide * dy, r.y + FollowCamera::kUp, r.z - FollowCamera::kBack * dy});
        player->xGround = r.x;
    } else {
        runner.SetPosition({t.x - kRestartBack * dy, h, t.z});
        engine::Vec3 r = runner.Position();
        if (camera)
            camera->GetObject().SetPosition(
                {r.x - FollowCamera::kBack * dy, r.y + FollowCamera::kUp, r.z - FollowCamera::kSide * dy});
        player->xGround = r.z;
    }
    // The heading on each stretch, from the turns' directions: stretch i ends at turn i.
    std::vector<int> headings(static_cast<std::size_t>(c), 0);
    for (int i = 1; i < c; ++i) {
        engine::Object* turn = turns[static_cast<std::size_t>(i - 1)].Get();
        const TurnPiece* piece = turn ? turn->GetComponent<TurnPiece>() : nullptr;
        const bool left = piece && piece->trigger && piece->trigger->GetObject().Tag() == "Left";
        headings[static_cast<std::size_t>(i)] = (headings[static_cast<std::size_t>(i - 1)] + (left ? 270 : 90)) % 360;
    }
    // The runner restarts on the stretch ending at the last turn it passed: the camera and light
    // turned as the turns before it left them.
    const float heading = static_cast<float>(headings.back());
    if (camera) camera->GetObject().SetEulerAngles({FollowCamera::kPitch, heading + kCameraYaw, 0});
    if (light) light->SetEulerAngles({kLightPitch, heading, 0});

    // Bosses and saws already passed stay hidden: on stretch i (bounds inclusive) and not beyond
    // turn i in that stretch's direction of travel.
    auto passed = [&](const engine::Vec3& e, int i) {
        engine::Object* turn = turns[static_cast<std::size_t>(i)].Get();
        if (!turn) return false;
        const engine::Vec3 ti = turn->Position();
        switch (headings[static_cast<std::size_t>(i)]) {
            case 0: return ti.x - w <= e.x && e.x <= ti.x + w && e.z <= ti.z;
            case 180: return ti.x - w <= e.x && e.x <= ti.x + w && e.z >= ti.z;
            case 90: return ti.z - w <= e.z && e.z <= ti.z + w && e.x <= ti.x;
            default: return ti.z - w <= e.z && e.z <= ti.z + w && e.x >= ti.x;
        }
    };
    for (int i = 0; i < c; ++i) {
        for (engine::Object* b : bosses)
            if (passed(b->Position(), i)) b->SetActive(false);
        for (engine::Object* saw : saws)
            if (passed(saw->Position(), i)) saw->SetActive(false);
    }
    player->dirTurn = dir;
    player->countTurn = c - 1;
}

}  // namespace trailshot
