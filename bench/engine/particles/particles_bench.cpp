// Goal: 50 particle systems of 100 particles step one frame in a few tens of microseconds, and
// a warm frame allocates nothing, also while effects are stopped and played again as pools do.

#include "../core/alloc_counter.hpp"
#include "engine/core/world.hpp"
#include "engine/particles/particle_simulation.hpp"
#include "engine/particles/particle_system.hpp"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace engine;

void BM_Step50SystemsOf100Particles(benchmark::State& state) {
    VirtualClock clock;
    World world(&clock);
    world.AddSystem<ParticleSimulation>();
    std::vector<ParticleSystem*> effects;
    for (int i = 0; i < 50; ++i) {
        ParticleEmitterSettings s;
        s.maxParticles = 100;
        s.looping = true;
        s.burstCount = 100;
        s.duration = 0.5f;
        s.lifetime = {0.4f, 0.6f};
        s.startSpeed = {2, 4};
        s.shape = EmissionShape::Sphere;
        s.radius = 0.3f;
        s.gravityModifier = 1;
        s.colourOverLife = ColourGradient::Between({1, 1, 1, 1}, {1, 1, 1, 0});
        s.seed = static_cast<std::uint64_t>(i + 1);
        effects.push_back(world.CreateObject("Sparks")->AddComponent<ParticleSystem>(s));
    }
    for (int i = 0; i < 60; ++i) {
        clock.Advance(1.0 / 60);
        world.Frame();
    }
    effects[0]->GetObject().SetActive(false);  // the world's first activity change warms its lists
    effects[0]->GetObject().SetActive(true);
    const std::uint64_t before = bench::AllocationCount();
    std::uint64_t frames = 0;
    std::size_t particles = 0;
    for (auto _ : state) {
        if (frames % 30 == 0) {
            // Pools hide effects and show them again.
            effects[frames / 30 % effects.size()]->GetObject().SetActive(false);
            effects[frames / 30 % effects.size()]->GetObject().SetActive(true);
        }
        clock.Advance(1.0 / 60);
        world.Frame();
        ++frames;
    }
    for (ParticleSystem* p : effects) particles += p->ParticleCount();
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames ? frames : 1);
    state.counters["particles"] = static_cast<double>(particles);
}
BENCHMARK(BM_Step50SystemsOf100Particles)->Unit(benchmark::kMicrosecond);

}  // namespace
