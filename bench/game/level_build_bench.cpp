// Loading a level: parse the largest shipped level file and build it into a fresh gameplay scene.
// Goal: under 5 ms on a desktop machine.

#include "content/gameplay_scene.hpp"
#include "engine/anim/animation_system.hpp"
#include "engine/core/world.hpp"
#include "engine/particles/particle_simulation.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/settings/settings_store.hpp"
#include "engine/util/log.hpp"
#include "engine/util/resources.hpp"
#include "engine/util/text_file.hpp"
#include "game/base/saved_progress.hpp"
#include "game/level/level_reader.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

using namespace trailshot;

// The shipped level with the most entries.
int LargestLevel(const engine::Resources& resources) {
    int best = 1;
    std::size_t most = 0;
    for (int n = 1; n <= 10; ++n) {
        std::string error;
        auto text = resources.LoadText("Map/Lv" + std::to_string(n), &error);
        if (!text) continue;
        auto level = ParseLevel(*text, "", &error);
        if (!level) continue;
        std::size_t size = level->map.size() + level->itemBullet.size() + level->portPower.size() + level->saw.size() +
                           level->nail.size() + level->nailBoard.size() + level->bulkhead.size() +
                           level->turntable.size() + level->glass.size() + level->square.size() +
                           level->targetShoot.size() + level->boss.size() + level->balloon.size() +
                           level->gunBarrier1.size() + level->magazineGuns.size() + level->gunBarrier2.size();
        if (size > most) most = size, best = n;
    }
    return best;
}

void BM_ParseLargestLevel(benchmark::State& state) {
    engine::Resources resources({TRAILSHOT_ASSETS_DIR});
    int n = LargestLevel(resources);
    std::string error;
    std::string text = *resources.LoadText("Map/Lv" + std::to_string(n), &error);
    for (auto _ : state) {
        auto level = ParseLevel(text, "Map/Lv", &error);
        benchmark::DoNotOptimize(level);
    }
    state.SetLabel("Lv" + std::to_string(n));
}
BENCHMARK(BM_ParseLargestLevel)->Unit(benchmark::kMicrosecond);

// A hostile file of n small objects in one array: parsing must stay linear in n (the complexity
// figure should read O(N)); the reader keeps only the first entries of the array.
void BM_ParseManyEntries(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::string text = R"({"nail": [)";
    text.reserve(n * 17 + 16);
    for (std::size_t i = 0; i < n; ++i) text += i ? R"(,{"pos":{"z":1}})" : R"({"pos":{"z":1}})";
    text += "]}";
    std::string error;
    for (auto _ : state) {
        auto level = ParseLevel(text, "many", &error);
        benchmark::DoNotOptimize(level);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseManyEntries)->RangeMultiplier(2)->Range(100000, 400000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_LoadAndBuildLargestLevel(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    std::filesystem::path data = std::filesystem::temp_directory_path() / ("trailshot-level-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    auto store = engine::SettingsStore::Open(data);
    engine::Resources resources({TRAILSHOT_ASSETS_DIR});
    int n = LargestLevel(resources);
    SavedProgress(*store).Set(saved::kIndexLv, n);
    engine::VirtualClock clock;
    engine::World world(&clock);
    // The systems a running game has, so the build costs what it costs in play.
    world.AddSystem<engine::PhysicsSystem>(world);
    world.AddSystem<engine::AnimationSystem>();
    world.AddSystem<engine::ParticleSimulation>();
    world.SetService(store.get());
    world.SetService(&resources);
    RegisterGameScenes(world);
    for (auto _ : state) {
        // A fresh scene, then its first frame, in which the level file is read and built.
        world.LoadSceneNow(std::string(kGameplayScene));
        clock.Advance(1.0 / 60);
        world.Frame();
    }
    state.SetLabel("Lv" + std::to_string(n) + " (scene load + parse + build)");
    store.reset();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_LoadAndBuildLargestLevel)->Unit(benchmark::kMillisecond);

}  // namespace
