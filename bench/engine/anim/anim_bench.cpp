// Goal: 200 animators and 50 particle systems of 100 particles step one frame well under a
// millisecond on a developer machine, and a warm frame allocates nothing (allocs_per_frame = 0),
// also while states change and events fire.

#include "../core/alloc_counter.hpp"
#include "engine/anim/animation_system.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "engine/particles/particle_simulation.hpp"
#include "engine/particles/particle_system.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace engine;

// Receives the event in the Shoot clip, so the shot count shows that events really ran during the
// firing benchmark.
class Gun : public ComponentOf<Gun> {
public:
    int shots = 0;
    void BeginShoot() { ++shots; }
};

// Builds a looping Idle state and a Shoot state entered by the "fire" trigger, with Idle set to
// follow Shoot. The curves name their targets by path, so the objects made in Scene must keep the
// names Barrel and Muzzle and their nesting.
std::shared_ptr<const AnimatorController> GunController() {
    auto idle = std::make_shared<AnimationClip>();
    idle->name = "Idle";
    idle->length = 1;
    idle->loop = true;
    idle->LocalEuler("Barrel").Key(0, Vec3(0)).Key(1, Vec3(0, 360, 0));
    idle->LocalPosition("Barrel/Muzzle").Key(0, Vec3(0)).Key(0.5f, Vec3(0, 0.1f, 0)).Key(1, Vec3(0));
    idle->LocalScale().Key(0, Vec3(1)).Key(0.5f, Vec3(1.05f)).Key(1, Vec3(1));
    auto shoot = std::make_shared<AnimationClip>();
    shoot->name = "Shoot";
    // At 60 frames per second this is 6 frames, with the event halfway through, so a shot fits
    // within the 10 frames between triggers in the firing benchmark.
    shoot->length = 0.1f;
    shoot->LocalPosition("Barrel").Key(0, Vec3(0)).Key(0.05f, Vec3(0, 0, -0.2f)).Key(0.1f, Vec3(0));
    shoot->AddEvent(0.05f, Action::OnObject<&Gun::BeginShoot>());
    auto controller = std::make_shared<AnimatorController>("Gun");
    controller->AddState("Idle", idle);
    controller->AddState("Shoot", shoot);
    controller->SetNext("Shoot", "Idle");
    controller->AddTransition("Idle", "fire", "Shoot");
    return controller;
}

// A rate of 100 per second with a lifetime of exactly 1 s settles at about 100 live particles,
// which matches maxParticles and keeps the load steady.
ParticleEmitterSettings Fire() {
    ParticleEmitterSettings s;
    s.maxParticles = 100;
    s.looping = true;
    s.duration = 1;
    s.emissionRate = 100;
    s.lifetime = {1, 1};
    s.startSpeed = {0.5f, 1.5f};
    s.shape = EmissionShape::Cone;
    s.gravityModifier = -0.1f;
    s.sizeAtDeath = 0;
    s.colourOverLife = ColourGradient::Between({1, 0.8f, 0.2f, 1}, {0.3f, 0.1f, 0.1f, 0});
    return s;
}

struct Scene {
    VirtualClock clock;
    World world{&clock};
    std::vector<Animator*> animators;
    std::vector<ParticleSystem*> effects;

    Scene(int guns, int fires) {
        world.AddSystem<AnimationSystem>();
        world.AddSystem<ParticleSimulation>();
        const auto controller = GunController();
        for (int i = 0; i < guns; ++i) {
            Object* gun = world.CreateObject("Gun");
            world.CreateObject("Muzzle", world.CreateObject("Barrel", gun));
            gun->AddComponent<Gun>();
            // All animators share one controller, so the clips are built once however many guns
            // there are.
            animators.push_back(gun->AddComponent<Animator>(controller));
        }
        for (int i = 0; i < fires; ++i) {
            ParticleEmitterSettings s = Fire();
            // Different seeds keep the emitters from all drawing the same random sequence.
            s.seed = static_cast<std::uint64_t>(i + 1);
            effects.push_back(world.CreateObject("Fire")->AddComponent<ParticleSystem>(s));
        }
        // 90 frames are 1.5 s, longer than the 1 s particle lifetime, so births and deaths balance
        // before anything is measured.
        Step(90);  // warm: every emitter full, every state entered once
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Time moves by a fixed step before each frame, so the simulated work does not depend
            // on how fast the machine runs.
            clock.Advance(1.0 / 60);
            world.Frame();
        }
    }
};

void Report(benchmark::State& state, std::uint64_t before, std::uint64_t frames) {
    // An average, so a rare allocation shows as a fraction: 3 over 1000 frames give 0.003. With no
    // frames it divides by 1.
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames ? frames : 1);
}

void BM_Frame200AnimatorsAnd50ParticleSystems(benchmark::State& state) {
    Scene scene(200, 50);
    std::size_t particles = 0;
    for (ParticleSystem* p : scene.effects) particles += p->ParticleCount();
    // Read after the scene is built and warmed, so that setup allocations stay out of the result.
    const std::uint64_t before = bench::AllocationCount();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        scene.Step();
        ++frames;
    }
    Report(state, before, frames);
    state.counters["particles"] = static_cast<double>(particles);
}
BENCHMARK(BM_Frame200AnimatorsAnd50ParticleSystems)->Unit(benchmark::kMicrosecond);

// Every gun fires every 10 frames: triggers, state changes, bindings and events in the frame.
void BM_Frame200AnimatorsFiring(benchmark::State& state) {
    Scene scene(200, 50);
    const std::uint64_t before = bench::AllocationCount();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        // Fires on frames 0, 10, 20 and so on, inside the timed loop, so the cost of setting
        // triggers is measured too.
        if (frames % 10 == 0)
            for (Animator* a : scene.animators) a->SetTrigger("fire");
        scene.Step();
        ++frames;
    }
    Report(state, before, frames);
    // Summed after Report so that this reading cannot affect the allocation figure. A hundred
    // frames set 10 triggers on each of 200 guns, so about 2000 shots are expected.
    int shots = 0;
    for (Animator* a : scene.animators) shots += a->GetObject().GetComponent<Gun>()->shots;
    state.counters["shots"] = shots;
}
BENCHMARK(BM_Frame200AnimatorsFiring)->Unit(benchmark::kMicrosecond);

}  // namespace
