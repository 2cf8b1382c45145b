// Goals on a developer machine: a 20-object copy under 20 µs, the per-frame step over 10 000
// components under 0.2 ms, and no heap allocation in a warm frame.

#include "alloc_counter.hpp"
#include "engine/core/world.hpp"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

// Times a World in three situations: copying a 20-object template, stepping 10 000 spinning
// components, and stepping while 1000 delayed calls and 1000 tweens are waiting. The two stepping
// benchmarks fill a world and run a few untimed frames. They then share one loop that advances the
// virtual clock by 1/60 s, steps a frame and divides the allocations made by the frames run.
class Spinner : public ComponentOf<Spinner> {
public:
    float angle = 0;
    float speed = 90;
    Ref<Object> pivot;
    void Update() override { angle += speed * GetWorld().GetTime().DeltaTime(); }
};

class Idle : public ComponentOf<Idle> {
public:
    int value = 3;
};

Object* MakeTemplate(World& world) {
    Object* root = world.CreateTemplate("Gun");
    root->AddComponent<Spinner>()->pivot = root;
    Object* parent = root;
    for (int i = 1; i < 20; ++i) {
        // Each object hangs under the previous one, except that every fourth goes back to the
        // root. The root's children are therefore 1, 4, 8, 12 and 16, heading chains of 3, 4, 4, 4
        // and 4 objects: 19 parts plus the root.
        Object* child = world.CreateObject("Part" + std::to_string(i), i % 4 == 0 ? root : parent);
        child->AddComponent<Idle>();
        if (i % 2 == 0) child->AddComponent<Spinner>()->pivot = parent;
        parent = child;
    }
    return root;
}

// Steps the world once per iteration and reports the heap allocations per frame.
void TimeWarmFrames(benchmark::State& state, VirtualClock& clock, World& world) {
    // Read after the caller's setup, so only allocations made from here on are counted.
    const std::uint64_t before = bench::AllocationCount();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        clock.Advance(1.0 / 60);
        world.Frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames ? frames : 1);
}

void BM_Copy20ObjectTemplate(benchmark::State& state) {
    VirtualClock clock;
    World world(&clock);
    Object* tmpl = MakeTemplate(world);
    Object* rack = world.CreateObject("rack");
    std::vector<Object*> copies;
    // Room for a full batch, so push_back never reallocates inside the timed loop.
    copies.reserve(4096);
    for (auto _ : state) {
        copies.push_back(world.Instantiate(*tmpl, rack));
        // Bounds the live copies at 4096; their destruction happens with the timer paused.
        if (copies.size() == 4096) {
            state.PauseTiming();
            for (Object* c : copies) world.DestroyImmediate(c);
            copies.clear();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Copy20ObjectTemplate)->Unit(benchmark::kMicrosecond);

void BM_FrameStep10000Components(benchmark::State& state) {
    VirtualClock clock;
    World world(&clock);
    for (int i = 0; i < 100; ++i) {
        Object* group = world.CreateObject("group");
        for (int k = 0; k < 100; ++k) world.CreateObject("s", group)->AddComponent<Spinner>();
    }
    for (int i = 0; i < 3; ++i) {
        clock.Advance(1.0 / 60);
        world.Frame();
    }
    TimeWarmFrames(state, clock, world);
}
BENCHMARK(BM_FrameStep10000Components)->Unit(benchmark::kMicrosecond);

void BM_PendingCallsAndTweens(benchmark::State& state) {
    VirtualClock clock;
    World world(&clock);
    Object* holder = world.CreateObject("holder");
    auto* owner = holder->AddComponent<Idle>();
    std::vector<Object*> targets;
    for (int i = 0; i < 1000; ++i) targets.push_back(world.CreateObject("t"));
    clock.Advance(1.0 / 60);
    world.Frame();
    for (int i = 0; i < 1000; ++i) {
        // At 1/60 s a frame, 1e6 seconds is 60 million frames away, so calls and tweens stay
        // pending.
        owner->Invoke("Later", 1e6f, [] {});
        world.Tweens().Move(*targets[static_cast<std::size_t>(i)], {1, 2, 3}, 1e6f);
    }
    clock.Advance(1.0 / 60);
    world.Frame();
    TimeWarmFrames(state, clock, world);
}
BENCHMARK(BM_PendingCallsAndTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
