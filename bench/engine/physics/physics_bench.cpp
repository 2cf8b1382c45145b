// Cost of one physics step on a track-sized world: 500 static colliders and triggers (road
// pieces, side walls, pickups, gates) and 60 moving bodies running along the road through them.
// Goal: under 0.3 ms per step.

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/contact.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/shape_colliders.hpp"

#include <benchmark/benchmark.h>

#include <vector>

namespace engine {
namespace {

// Times physics on a synthetic road, first as whole steps and then as single raycasts. Track's
// constructor lays out the static boxes and the runners, keeping pointers to the runners' bodies
// and counters. Step pushes the runners forward and calls the physics system directly, so neither
// the clock nor the rest of the world advances. The contact callbacks only add to the counters,
// which the step benchmark reports as an average.
class Counter : public ComponentOf<Counter> {
public:
    int enters = 0;
    void OnTriggerEnter(const Contact&) override { ++enters; }
    void OnCollisionEnter(const Contact&) override { ++enters; }
};

constexpr float kTrackLength = 1000;

struct Track {
    // Members initialise in declaration order: world takes the clock's address and physics refers
    // to a system inside world, so these three must keep this order.
    VirtualClock clock;
    World world{&clock};
    PhysicsSystem& physics = world.AddSystem<PhysicsSystem>(world);
    std::vector<Rigidbody*> runners;
    std::vector<Counter*> counters;

    Object* Static(const char* tag, const Vec3& at, const Vec3& size, bool trigger, int layer) {
        Object* o = world.CreateObject(tag);
        o->SetTag(tag);
        o->SetLayer(layer);
        o->SetPosition(at);
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return o;
    }

    Track() {
        world.DefineLayer(8, "Ground");
        world.DefineLayer(9, "Chain");
        world.DefineLayer(10, "Item");
        physics.SetLayersCollide(9, 9, false);  // chain bullets never push each other
        int count = 0;
        // Tiles 20 long centred at 10, 30 and so on up to 990 cover z from 0 to 1000 without gaps,
        // with their top face at y = 0.
        for (int i = 0; i < 50; ++i, ++count)
            Static("Ground", {0, -0.5f, 10 + 20.0f * static_cast<float>(i)}, {8, 1, 20}, false, 8);
        for (int i = 0; i < 150; ++i, ++count) {
            const float side = (i % 2 == 0) ? -4.5f : 4.5f;
            // Integer division pairs the walls: i = 6 and i = 7 both give 6, so they stand at z =
            // 39.6 on opposite sides. The last pair is at 976.8.
            Static("Wall", {side, 0.5f, 6.6f * static_cast<float>(i / 2 * 2)}, {1, 1, 6}, false, 8);
        }
        for (int i = 0; i < 300; ++i, ++count) {
            const float z = 3.3f * static_cast<float>(i);
            // One in three is a gate 6 wide across the road; the other 200 are small boxes at x
            // from -2 to 2.
            if (i % 3 == 0) Static("Power", {0, 1.5f, z}, {6, 3, 0.5f}, true, 10);
            else Static("Bullet", {static_cast<float>(i % 5) - 2, 0.5f, z}, {0.6f, 0.6f, 0.6f}, true, 10);
        }
        for (int i = 0; i < 60; ++i) {
            Object* o = world.CreateObject("Runner");
            o->SetLayer(9);
            // Ten rows of six, with the spheres resting on the road because y equals their radius.
            // Runner 8 starts at x = -0.5, z = 0.5.
            o->SetPosition({static_cast<float>(i % 6) - 2.5f, 0.25f, 0.5f * static_cast<float>(i / 6)});
            o->AddComponent<SphereCollider>()->radius = 0.25f;
            auto* rb = o->AddComponent<Rigidbody>();
            rb->freezeRotationX = rb->freezeRotationY = rb->freezeRotationZ = true;
            runners.push_back(rb);
            counters.push_back(o->AddComponent<Counter>());
        }
    }

    void Step() {
        for (Rigidbody* rb : runners) {
            // Only z is overwritten, so sideways and vertical speed stay as the simulation left
            // them.
            rb->velocity.z = 8;  // the game drives forward speed every frame
            Object& o = rb->GetObject();
            // Past z = 980 a runner returns to the start in its current x, before the road ends at
            // 1000, so a run of any length keeps meeting colliders.
            if (o.Position().z > kTrackLength - 20) o.SetPosition({o.Position().x, 0.25f, 0});
        }
        physics.FixedStep(world, 1.0f / 60);
    }
};

void BM_TrackStep(benchmark::State& state) {
    Track track;
    for (int i = 0; i < 120; ++i) track.Step();  // settle on the road, warm the pools
    for (auto _ : state) track.Step();
    int enters = 0;
    for (const Counter* c : track.counters) enters += c->enters;
    state.counters["colliders"] = static_cast<double>(track.physics.ColliderCount());
    state.counters["bodies"] = static_cast<double>(track.physics.BodyCount());
    state.counters["touching"] = static_cast<double>(track.physics.TouchingPairCount());
    // The counters have been running since the first settling step, so those 120 steps belong in
    // the divisor too.
    state.counters["enters/step"] = benchmark::Counter(static_cast<double>(enters) / static_cast<double>(state.iterations() + 120));
    state.SetLabel("goal: under 0.3 ms per step");
}
BENCHMARK(BM_TrackStep)->Unit(benchmark::kMillisecond);

// Aiming: a camera-height ray along the road against the whole track.
void BM_TrackRaycast(benchmark::State& state) {
    Track track;
    track.Step();
    const LayerMask mask = LayerMask::Layer(10) | LayerMask::Layer(8);
    // The ray falls 0.05 per unit of z, so with nothing in its way it would meet the road at z =
    // 55, well within the 200 limit. The mask leaves out layer 9, the runners.
    Ray ray{{0, 3, -5}, glm::normalize(Vec3(0, -0.05f, 1))};
    RaycastHit hit;
    for (auto _ : state) benchmark::DoNotOptimize(track.physics.Raycast(ray, 200, mask, hit));
}
BENCHMARK(BM_TrackRaycast)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
