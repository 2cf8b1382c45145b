// Headless speed of a run: each shipped level played from a fresh save on one held touch until
// its finish line, a loss, its first roadside gun or 60 s of game time; and `far8`, level 10 with
// eight more copies of its elements placed far off the track, which must cost about what level
// 10 costs (frame_us within 1.2 times), since a frame's work should follow what is near the
// runner and what changed, not the size of the level.
// Figures per row: simulated seconds per wall second (goal: at least 200, i.e. a 60 Hz frame of
// rules and physics in under 83 us); the frame's cost, frame_us, split into physics (the physics
// system's fixed steps, contact delivery included) and the rest (game code, tweens, routines,
// UI); bullet_us, what Bullet's own step of the same world took in the same frames, and
// vs_bullet, frame_us over bullet_us (goal: at most 1.5); and the heap allocations per frame
// once the first second has warmed the pools, every allocator counted (goal: 0). The per-frame
// figures are medians over the warm frames: on a shared machine a frame now and then waits for
// the processor, which is no cost of the frame's own. The physics split comes from a second run
// of the same level with two clock readings around the physics system; the other figures come
// from a run without them, since they would be part of the frame they time.

#include "bench/engine/core/alloc_counter.hpp"
#include "content/gameplay_scene.hpp"
#include "content/screens/screens.hpp"
#include "engine/anim/animation_system.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/world.hpp"
#include "engine/device/device_services.hpp"
#include "engine/particles/particle_simulation.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/settings/settings_store.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/util/log.hpp"
#include "engine/util/resources.hpp"
#include "game/base/saved_progress.hpp"
#include "game/base/sound_index.hpp"
#include "game/level/level_choice.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_ui.hpp"
#include "game/run/player.hpp"
#include "game/run/ui_play.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace trailshot;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60;
constexpr double kLimitSeconds = 60;
constexpr int kWarmFrames = 60;

// Two systems around the physics system: the time between them is the physics step.
struct PhysicsTimer {
    Clock::time_point started;
    double seconds = 0;
};
class PhysicsStart final : public engine::System {
public:
    explicit PhysicsStart(PhysicsTimer& t) : timer(t) {}
    void FixedStep(engine::World&, float) override { timer.started = Clock::now(); }
    PhysicsTimer& timer;
};
class PhysicsStop final : public engine::System {
public:
    explicit PhysicsStop(PhysicsTimer& t) : timer(t) {}
    void FixedStep(engine::World&, float) override {
        timer.seconds += std::chrono::duration<double>(Clock::now() - timer.started).count();
    }
    PhysicsTimer& timer;
};

// A folder of this process's own under the temporary folder: two benchmark runs at once must not
// share (and remove) each other's saves.
std::filesystem::path ProcessTempFolder(const std::string& name) {
    return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
}

// The middle value (a copy is sorted; the caller's order is kept).
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

struct RunFigures {
    double simSeconds = 0, wallSeconds = 0;
    double frameMedian = 0, physicsMedian = 0, bulletMedian = 0;  // seconds, over the warm frames
    long long frames = 0, warmFrames = 0;
    std::uint64_t warmAllocations = 0;
    const char* outcome = "timeout";
};

// Level 10 with eight copies of every element but the track, each copy moved to one side of it,
// 1.5 to 6 km off, beyond what the camera can show; the guns of a copy aim at the targets and
// magazines of the same copy.
std::filesystem::path WriteFar8(const std::filesystem::path& folder) {
    std::ifstream in(std::filesystem::path(TRAILSHOT_ASSETS_DIR) / "Map" / "Lv10.json");
    const nlohmann::json lv10 = nlohmann::json::parse(in);
    nlohmann::json far8 = lv10;
    const char* targetArrays[] = {"glass", "square", "targetShoot", "boss", "balloon"};
    auto sizeOf = [&](const char* key) { return lv10.contains(key) ? lv10[key].size() : std::size_t{0}; };
    for (int copy = 0; copy < 8; ++copy) {
        const double dx = (copy % 2 ? -1500.0 : 1500.0) * (copy / 2 + 1);
        for (const auto& [key, entries] : lv10.items()) {
            if (key == "map" || !entries.is_array()) continue;
            for (nlohmann::json entry : entries) {
                if (entry.contains("pos")) entry["pos"]["x"] = entry["pos"].value("x", 0.0) + dx;
                const std::size_t k = static_cast<std::size_t>(copy) + 1;
                if (entry.contains("target") && entry["target"].contains("type")) {
                    const int type = entry["target"]["type"];
                    if (type >= 0 && type < 5)
                        entry["target"]["index"] = entry["target"].value("index", 0) +
                                                   static_cast<int>(k * sizeOf(targetArrays[type]));
                }
                if (entry.contains("magazine"))
                    for (auto& m : entry["magazine"]) m = m.get<int>() + static_cast<int>(k * sizeOf("magazineGuns"));
                far8[key].push_back(entry);
            }
        }
    }
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "far8.json";
    std::ofstream(file) << far8.dump();
    return file;
}

// What a row plays: a shipped level, or a level file standing in for it.
struct RunSpec {
    int level = 1;
    std::optional<std::filesystem::path> file;
    std::string name;
};

// One level from a fresh save, as the host runs it headless; with `timePhysics`, the physics
// system's share of each frame is timed too.
RunFigures RunLevel(const RunSpec& runSpec, bool timePhysics) {
    const int level = runSpec.level;
    const std::filesystem::path data = ProcessTempFolder("trailshot-run-bench-" + runSpec.name);
    std::filesystem::remove_all(data);
    RunFigures f;
    {
        const LevelChoice choice{std::nullopt, runSpec.file ? std::optional(*runSpec.file) : std::nullopt};
        auto store = engine::SettingsStore::Open(data);
        SavedProgress(*store).Set(saved::kIndexLv, level);
        SavedProgress(*store).Set(saved::kLvCurrent, level);
        engine::Resources resources({TRAILSHOT_ASSETS_DIR});
        engine::Audio audio;
        engine::DeviceServices device;
        PhysicsTimer timer;
        engine::VirtualClock clock;
        engine::World world(&clock);
        world.SetService(store.get());
        world.SetService(&resources);
        world.SetService(&audio);
        world.SetService(&device);
        if (choice.file) world.SetService<const LevelChoice>(&choice);
        world.GetInput().SetScreenSize(720, 1280);
        if (timePhysics) world.AddSystem<PhysicsStart>(timer);
        auto& physics = world.AddSystem<engine::PhysicsSystem>(world);
        if (timePhysics) world.AddSystem<PhysicsStop>(timer);
        world.AddSystem<engine::AnimationSystem>();
        world.AddSystem<engine::ParticleSimulation>();
        world.AddSystem<engine::UISystem>();
        content::InstallRunServices(world);
        RegisterGameScenes(world);
        world.LoadSceneNow(std::string(kGameplayScene));
        auto step = [&] {
            clock.Advance(kFrame);
            world.Frame();
        };
        step();
        engine::InputEvent touch;
        touch.t = clock.Now();
        touch.type = engine::InputEvent::Type::Down;
        touch.position = {360, 640};
        world.GetInput().Push(touch);

        MngUI& ui = *Mng::ins->ui;
        auto ended = [&]() -> const char* {
            if (ui.selectWeapon->ActiveSelf()) return "finish";
            if (ui.lose->ActiveSelf()) return "lose";
            const Player* p = Mng::ins->logic->player.Get();
            for (const engine::PlayRecord& play : audio.Plays())
                if (play.tag == sound::kGunContact && p && p->isTurn && p->dirMove == 0) return "gun";
            return nullptr;
        };
        const double simStart = world.GetTime().GameTime();
        std::uint64_t warmStart = 0;
        // Reserved up front: filling them must not count as the frames' allocations.
        std::vector<double> frameTimes, physicsTimes, bulletTimes;
        const auto frameCapacity = static_cast<std::size_t>(kLimitSeconds / kFrame) + 16;
        frameTimes.reserve(frameCapacity);
        physicsTimes.reserve(frameCapacity);
        bulletTimes.reserve(frameCapacity);
        const auto wallStart = Clock::now();
        while (world.GetTime().GameTime() - simStart < kLimitSeconds) {
            if (f.frames == kWarmFrames) warmStart = bench::AllocationCount();
            const double physicsBefore = timer.seconds;
            const double bulletBefore = physics.BulletStepSeconds();
            const auto frameStart = Clock::now();
            step();
            const double frameSeconds = std::chrono::duration<double>(Clock::now() - frameStart).count();
            if (f.frames >= kWarmFrames && frameTimes.size() < frameCapacity) {
                frameTimes.push_back(frameSeconds);
                physicsTimes.push_back(timer.seconds - physicsBefore);
                bulletTimes.push_back(physics.BulletStepSeconds() - bulletBefore);
            }
            ++f.frames;
            if (const char* outcome = ended()) {
                f.outcome = outcome;
                break;
            }
        }
        const std::uint64_t warmEnd = bench::AllocationCount();
        f.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
        f.simSeconds = world.GetTime().GameTime() - simStart;
        f.frameMedian = Median(frameTimes);
        f.physicsMedian = Median(physicsTimes);
        f.bulletMedian = Median(bulletTimes);
        if (f.frames > kWarmFrames) {
            f.warmFrames = f.frames - kWarmFrames;
            f.warmAllocations = warmEnd - warmStart;
        }
    }
    std::filesystem::remove_all(data);
    return f;
}

void ReportRun(benchmark::State& state, const RunSpec& runSpec) {
    engine::Log::SetQuiet(true);
    RunFigures f, timed;
    for (auto _ : state) {
        f = RunLevel(runSpec, false);
        timed = RunLevel(runSpec, true);
    }
    const double perFrameUs = f.frameMedian * 1e6;
    const double bulletUs = f.bulletMedian * 1e6;
    state.counters["x_realtime"] = f.simSeconds / f.wallSeconds;
    state.counters["frame_us"] = perFrameUs;
    state.counters["physics_us"] = timed.physicsMedian * 1e6;
    state.counters["game_us"] = (timed.frameMedian - timed.physicsMedian) * 1e6;
    state.counters["bullet_us"] = bulletUs;
    state.counters["vs_bullet"] = bulletUs > 0 ? perFrameUs / bulletUs : 0;
    state.counters["allocs_per_frame"] =
        f.warmFrames > 0 ? static_cast<double>(f.warmAllocations) / static_cast<double>(f.warmFrames) : 0;
    char label[96];
    std::snprintf(label, sizeof label, "%s %s after %.1f s of game time", runSpec.name.c_str(), f.outcome, f.simSeconds);
    state.SetLabel(label);
}

void BM_RunShippedLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    ReportRun(state, RunSpec{level, std::nullopt, "Lv" + std::to_string(level)});
}
// Each iteration is a whole run, long enough to time on its own.
BENCHMARK(BM_RunShippedLevel)->DenseRange(1, 10)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RunFar8(benchmark::State& state) {
    const std::filesystem::path folder = ProcessTempFolder("trailshot-run-bench-far8-level");
    const RunSpec runSpec{10, WriteFar8(folder), "far8"};
    ReportRun(state, runSpec);
    std::filesystem::remove_all(folder);
}
const auto* const far8 =
    benchmark::RegisterBenchmark("far8", BM_RunFar8)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
