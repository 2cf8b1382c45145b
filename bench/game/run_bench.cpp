// Headless speed of a run: each shipped level played from a fresh save on one held touch until
// its finish line, a loss, its first roadside gun or 60 s of game time.
// Figures per level: simulated seconds per wall second (goal: at least 200, i.e. a 60 Hz frame of
// rules and physics in under 83 us), the mean frame split into physics (the physics system's
// fixed steps, contact delivery included) and the rest (game code, tweens, routines, UI), and the
// heap allocations per frame once the first second has warmed the pools (goal: 0).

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
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_ui.hpp"
#include "game/run/player.hpp"
#include "game/run/ui_play.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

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

struct RunFigures {
    double simSeconds = 0, wallSeconds = 0, physicsSeconds = 0;
    long long frames = 0, warmFrames = 0;
    std::uint64_t warmAllocations = 0;
    const char* outcome = "timeout";
};

// One level from a fresh save, as the host runs it headless.
RunFigures RunLevel(int level) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("trailshot-run-bench-" + std::to_string(level));
    std::filesystem::remove_all(data);
    RunFigures f;
    {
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
        world.GetInput().SetScreenSize(720, 1280);
        world.AddSystem<PhysicsStart>(timer);
        world.AddSystem<engine::PhysicsSystem>(world);
        world.AddSystem<PhysicsStop>(timer);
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
        const double physicsStart = timer.seconds;
        std::uint64_t warmStart = 0;
        const auto wallStart = Clock::now();
        while (world.GetTime().GameTime() - simStart < kLimitSeconds) {
            if (f.frames == kWarmFrames) warmStart = bench::AllocationCount();
            step();
            ++f.frames;
            if (const char* outcome = ended()) {
                f.outcome = outcome;
                break;
            }
        }
        const std::uint64_t warmEnd = bench::AllocationCount();
        f.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
        f.simSeconds = world.GetTime().GameTime() - simStart;
        f.physicsSeconds = timer.seconds - physicsStart;
        if (f.frames > kWarmFrames) {
            f.warmFrames = f.frames - kWarmFrames;
            f.warmAllocations = warmEnd - warmStart;
        }
    }
    std::filesystem::remove_all(data);
    return f;
}

void BM_RunShippedLevel(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    const int level = static_cast<int>(state.range(0));
    RunFigures f;
    for (auto _ : state) f = RunLevel(level);
    const double perFrameUs = f.wallSeconds / static_cast<double>(f.frames) * 1e6;
    const double physicsUs = f.physicsSeconds / static_cast<double>(f.frames) * 1e6;
    state.counters["x_realtime"] = f.simSeconds / f.wallSeconds;
    state.counters["frame_us"] = perFrameUs;
    state.counters["physics_us"] = physicsUs;
    state.counters["game_us"] = perFrameUs - physicsUs;
    state.counters["allocs_per_frame"] =
        f.warmFrames > 0 ? static_cast<double>(f.warmAllocations) / static_cast<double>(f.warmFrames) : 0;
    char label[96];
    std::snprintf(label, sizeof label, "Lv%d %s after %.1f s of game time", level, f.outcome, f.simSeconds);
    state.SetLabel(label);
}
// Each iteration is a whole run, long enough to time on its own.
BENCHMARK(BM_RunShippedLevel)->DenseRange(1, 10)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
