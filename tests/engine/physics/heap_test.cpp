// Its own binary: it counts heap blocks from operator new and the blocks Bullet's memory pool
// has to take from malloc. Once its pools are warm, a physics step that keeps reporting contacts
// must not allocate.

#include "engine/core/object.hpp"
#include "engine/physics/bullet_memory_pool.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/contact.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/shape_colliders.hpp"

#include "tests/support/heap_counter.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

class Tally : public ComponentOf<Tally> {
public:
    int triggers = 0, collisions = 0;
    void OnTriggerEnter(const Contact& c) override { triggers += c.CompareTag("Bullet") ? 1 : 0; }
    void OnTriggerExit(const Contact&) override { ++triggers; }
    void OnCollisionEnter(const Contact&) override { ++collisions; }
    void OnCollisionExit(const Contact&) override { ++collisions; }
};

// Runners lap a short road of pickups, and hop now and then so collisions begin and end too.
class Lap : public ComponentOf<Lap> {
public:
    Rigidbody* body = nullptr;
    int frame = 0;
    void Update() override {
        Object& o = GetObject();
        const Vec3 p = o.Position();
        o.SetPosition({p.x, p.y, p.z > 40 ? 0.0f : p.z + 0.2f});
        if (++frame % 90 == 0) body->velocity.y = 3;
    }
};

// A world with physics and a long ground.
class PhysicsHeap : public ::testing::Test {
protected:
    PhysicsHeap() {
        world.AddSystem<PhysicsSystem>(world);
        Object* ground = world.CreateObject("Ground");
        ground->AddComponent<BoxCollider>()->size = {8, 1, 60};
        ground->SetPosition({0, -0.5f, 20});
    }
    VirtualClock clock;
    World world{&clock};
};

TEST_F(PhysicsHeap, WarmStepsWithContactsDoNotAllocate) {
    for (int i = 0; i < 40; ++i) {
        Object* coin = world.CreateObject("Coin");
        coin->SetTag("Bullet");
        coin->SetPosition({static_cast<float>(i % 3) - 1, 0.5f, static_cast<float>(i)});
        auto* box = coin->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {0.5f, 0.5f, 0.5f};
    }
    std::vector<Tally*> tallies;
    for (int i = 0; i < 6; ++i) {
        Object* runner = world.CreateObject("Runner");
        runner->SetPosition({static_cast<float>(i % 3) - 1, 0.3f, static_cast<float>(i)});
        runner->AddComponent<SphereCollider>()->radius = 0.3f;
        auto* rb = runner->AddComponent<Rigidbody>();
        rb->freezeRotationX = rb->freezeRotationY = rb->freezeRotationZ = true;
        runner->AddComponent<Lap>()->body = rb;
        tallies.push_back(runner->AddComponent<Tally>());
    }
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(1.0 / 60);
            world.Frame();
        }
    };
    frames(600);  // a few laps: every pool and list has seen its largest size
    int before = 0;
    for (const Tally* t : tallies) before += t->triggers + t->collisions;

    const long start = testsupport::HeapAllocations();
    const std::int64_t bulletStart = GetBulletMemoryPoolStats().systemAllocations;
    frames(600);
    const long counted = testsupport::HeapAllocations() - start;
    const std::int64_t bulletCounted = GetBulletMemoryPoolStats().systemAllocations - bulletStart;

    int after = 0;
    for (const Tally* t : tallies) after += t->triggers + t->collisions;
    EXPECT_GT(after - before, 100);  // contacts kept coming while measured
    EXPECT_EQ(counted, 0);
    EXPECT_EQ(bulletCounted, 0);
}

// Colliders that come and go, and a body whose shape is rebuilt as it grows, take their Bullet
// memory back from the pool instead of the heap.
TEST_F(PhysicsHeap, RebuiltShapesAndPooledCollidersReuseBulletMemory) {
    Object* grower = world.CreateObject("Grower");
    grower->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    grower->AddComponent<Rigidbody>()->useGravity = false;
    std::vector<Object*> coins;
    for (int i = 0; i < 8; ++i) {
        Object* coin = world.CreateObject("Coin");
        coin->SetPosition({0, 0.5f, static_cast<float>(i)});
        coin->AddComponent<BoxCollider>()->isTrigger = true;
        coins.push_back(coin);
    }
    int frame = 0;
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i, ++frame) {
            grower->SetLocalScale(Vec3(0.5f + 0.01f * static_cast<float>(frame % 50)));
            coins[static_cast<std::size_t>(frame) % coins.size()]->SetActive(frame % 16 < 8);
            clock.Advance(1.0 / 60);
            world.Frame();
        }
    };
    frames(200);
    const std::int64_t start = GetBulletMemoryPoolStats().systemAllocations;
    const std::int64_t reusedBefore = GetBulletMemoryPoolStats().reuses;
    frames(200);
    EXPECT_EQ(GetBulletMemoryPoolStats().systemAllocations - start, 0);
    EXPECT_GT(GetBulletMemoryPoolStats().reuses - reusedBefore, 200);  // the rebuilds did happen
}

// A scene's first step builds its colliders from the pool's reserve; the pool is topped up after
// it, so the bodies a run adds one at a time (a chain growing by a pickup) take no system memory.
TEST_F(PhysicsHeap, BodiesAddedAfterTheFirstStepAreServedFromThePool) {
    for (int i = 0; i < 64; ++i) {
        Object* post = world.CreateObject("Post");
        post->SetPosition({static_cast<float>(i % 8) - 3.5f, 0.2f, static_cast<float>(i / 8) + 6});
        post->AddComponent<SphereCollider>()->radius = 0.2f;
    }
    Object* runner = world.CreateObject("Runner");  // wakes the posts around it from the first step
    runner->SetPosition({0, 1, 9});
    runner->AddComponent<SphereCollider>()->radius = 0.3f;
    runner->AddComponent<Rigidbody>()->useGravity = false;
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(1.0 / 60);
            world.Frame();
        }
    };
    frames(3);  // the first physics step
    const std::int64_t start = GetBulletMemoryPoolStats().systemAllocations;
    std::vector<Object*> links;
    for (int i = 0; i < 24; ++i) {
        Object* link = world.CreateObject("Link");
        link->SetPosition({static_cast<float>(i % 4) * 2 - 3, 1.5f, static_cast<float>(i / 4) * 2 + 30});
        link->AddComponent<SphereCollider>()->radius = 0.3f;
        link->AddComponent<Rigidbody>();
        links.push_back(link);
        frames(3);
    }
    frames(30);
    EXPECT_EQ(GetBulletMemoryPoolStats().systemAllocations - start, 0);
    EXPECT_LT(links.back()->Position().y, 1.0f) << "the last link is simulated: it fell onto the ground";
}

}  // namespace
}  // namespace engine
