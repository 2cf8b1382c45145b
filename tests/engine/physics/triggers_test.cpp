// Trigger enter and exit: who hears them, what they carry, and how they end when a side goes away.
#include "tests/engine/physics/physics_fixture.hpp"

namespace engine::testing {
namespace {

// A runner ball passing through a pickup trigger, moved either by code or by its own velocity.
TEST(PhysicsTriggers, EnterAndExitReachBothSidesWithTagAndLayer) {
    for (const bool byVelocity : {false, true}) {
        SCOPED_TRACE(byVelocity ? "moved by velocity" : "moved by code");
        PhysicsScene s;
        Object* pickup = s.Box("Pickup", {0, 0, 0}, {1, 1, 1}, true, "Item");
        pickup->SetTag("Bullet");
        Object* runner = s.Ball("Runner", {0, 0, -3}, 0.25f, false, "Player");
        runner->SetTag("Player");
        Rigidbody* rb = PhysicsScene::Body(runner, !byVelocity, false);
        if (byVelocity) rb->velocity = {0, 0, 6};

        for (int frame = 0; frame < 90; ++frame) {
            if (!byVelocity) runner->SetPosition({0, 0, -3 + frame * 0.1f});
            s.Frames(1);
        }
        const ContactLog& r = PhysicsScene::Log(runner);
        const ContactLog& p = PhysicsScene::Log(pickup);
        ASSERT_EQ(r.Count("TriggerEnter"), 1);
        EXPECT_EQ(r.Count("TriggerExit"), 1);
        EXPECT_EQ(r.Count("CollisionEnter"), 0);
        EXPECT_EQ(r.entries.front().what, "TriggerEnter");
        EXPECT_EQ(r.entries.front().other, "Pickup");
        EXPECT_EQ(r.entries.front().tag, "Bullet");
        EXPECT_EQ(r.entries.front().layer, 10);
        ASSERT_EQ(p.Count("TriggerEnter"), 1);
        EXPECT_EQ(p.Count("TriggerExit"), 1);
        EXPECT_EQ(p.entries.front().tag, "Player");
        EXPECT_EQ(p.entries.front().layer, 9);
        EXPECT_GT(runner->Position().z, 2.0f);  // a trigger never stops what passes
        EXPECT_EQ(s.physics.TouchingPairCount(), 0u);
    }
}

TEST(PhysicsTriggers, TwoStaticCollidersNeverReport) {
    PhysicsScene s;
    Object* zone = s.Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    Object* wall = s.Box("Wall", {0.5f, 0, 0}, {1, 1, 1});
    s.Frames(5);
    EXPECT_TRUE(PhysicsScene::Log(zone).entries.empty());
    EXPECT_TRUE(PhysicsScene::Log(wall).entries.empty());
}

// The bounding boxes overlap near the corner, the shapes do not: no contact until they truly touch.
TEST(PhysicsTriggers, BoundingBoxOverlapAloneIsNoContact) {
    for (const bool trigger : {true, false}) {
        SCOPED_TRACE(trigger ? "trigger box" : "solid box");
        PhysicsScene s;
        Object* box = s.Box("Box", {0, 0, 0}, {1, 1, 1}, trigger);
        Object* ball = s.Ball("Ball", {0.85f, 0.85f, 0.85f}, 0.5f);  // 0.606 from the corner
        PhysicsScene::Body(ball, true);
        s.Frames(10);
        EXPECT_TRUE(PhysicsScene::Log(ball).entries.empty());
        EXPECT_TRUE(PhysicsScene::Log(box).entries.empty());

        ball->SetPosition({0.75f, 0.75f, 0.75f});  // 0.433 from the corner: inside the ball
        s.Frames(2);
        EXPECT_EQ(PhysicsScene::Log(ball).Count(trigger ? "TriggerEnter" : "CollisionEnter"), 1);
    }
}

enum class Removal { DisableCollider, DeactivateObject, DestroyObject, DestroyCollider };
struct RemovalCase {
    const char* name;
    Removal removal;
    bool fromTriggerSide;  // remove the trigger (else the body that is inside it)
};

class PhysicsTriggerRemoval : public ::testing::TestWithParam<RemovalCase> {};

// A collider that stops being live ends its contacts at once, with an exit to the other side, and
// leaves nothing behind; brought back, it enters again.
TEST_P(PhysicsTriggerRemoval, EndsContactWithExitAndReentersWhenBack) {
    const RemovalCase& c = GetParam();
    PhysicsScene s;
    Object* gate = s.Box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    gate->SetTag("Power");
    Object* runner = s.Ball("Runner", {0, 0, 0}, 0.3f);
    PhysicsScene::Body(runner, true);
    s.Frames(2);
    ASSERT_EQ(PhysicsScene::Log(runner).Count("TriggerEnter"), 1);
    ASSERT_EQ(s.physics.TouchingPairCount(), 1u);

    Object* removed = c.fromTriggerSide ? gate : runner;
    Object* other = c.fromTriggerSide ? runner : gate;
    Collider* collider = removed->GetComponent<Collider>();
    const std::string removedName = removed->Name();
    switch (c.removal) {
        case Removal::DisableCollider: collider->SetEnabled(false); break;
        case Removal::DeactivateObject: removed->SetActive(false); break;
        case Removal::DestroyObject: s.world.Destroy(removed); break;
        case Removal::DestroyCollider: s.world.Destroy(collider); break;
    }
    s.Frames(1);  // destruction happens at the end of the frame
    const ContactLog& log = PhysicsScene::Log(other);
    ASSERT_EQ(log.Count("TriggerExit"), 1);
    EXPECT_EQ(log.Last("TriggerExit")->other, removedName);
    EXPECT_EQ(s.physics.TouchingPairCount(), 0u);
    s.Frames(3);
    EXPECT_EQ(log.Count("TriggerExit"), 1);  // no stale pair ends twice
    EXPECT_EQ(log.Count("TriggerEnter"), 1);

    if (c.removal == Removal::DisableCollider || c.removal == Removal::DeactivateObject) {
        if (c.removal == Removal::DisableCollider) collider->SetEnabled(true);
        else removed->SetActive(true);
        s.Frames(2);
        EXPECT_EQ(log.Count("TriggerEnter"), 2);
        EXPECT_EQ(s.physics.TouchingPairCount(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Removals, PhysicsTriggerRemoval,
    ::testing::Values(RemovalCase{"DisableTriggerCollider", Removal::DisableCollider, true},
                      RemovalCase{"DeactivateTriggerObject", Removal::DeactivateObject, true},
                      RemovalCase{"DestroyTriggerObject", Removal::DestroyObject, true},
                      RemovalCase{"DestroyTriggerCollider", Removal::DestroyCollider, true},
                      RemovalCase{"DisableBodyCollider", Removal::DisableCollider, false},
                      RemovalCase{"DeactivateBodyObject", Removal::DeactivateObject, false},
                      RemovalCase{"DestroyBodyObject", Removal::DestroyObject, false}),
    [](const ::testing::TestParamInfo<RemovalCase>& p) { return std::string(p.param.name); });

// Callbacks may destroy what they touch, deferred or at once, even with more contacts queued
// behind in the same step.
TEST(PhysicsTriggers, CallbackDestroyingTheOtherObjectIsSafe) {
    for (const bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        PhysicsScene s;
        Object* a = s.Box("CoinA", {0, 0, 0}, {1, 1, 1}, true);
        Object* b = s.Box("CoinB", {0, 0, 0.2f}, {1, 1, 1}, true);
        a->SetTag("Bullet");
        b->SetTag("Bullet");
        Object* runner = s.Ball("Runner", {0, 0, -3}, 0.3f);
        PhysicsScene::Body(runner, true);
        ContactLog& log = PhysicsScene::Log(runner);
        log.onTriggerEnter = [&](const Contact& c) {
            if (immediate) s.world.DestroyImmediate(c.object);
            else s.world.Destroy(c.object);
        };
        runner->SetPosition({0, 0, 0});
        s.Frames(3);
        // Both coins were entered in one step; each was taken; nothing is left touching.
        EXPECT_EQ(log.Count("TriggerEnter"), 2);
        EXPECT_EQ(s.world.FindObject("CoinA"), nullptr);
        EXPECT_EQ(s.world.FindObject("CoinB"), nullptr);
        EXPECT_EQ(s.physics.TouchingPairCount(), 0u);
        EXPECT_EQ(s.physics.ColliderCount(), 1u);
        runner->SetPosition({0, 0, 5});
        s.Frames(3);
        EXPECT_EQ(log.Count("TriggerEnter"), 2);
    }
}

// A callback that turns off the second trigger before its own enter is delivered: that pair is
// never reported, so no side hears an exit without an enter.
TEST(PhysicsTriggers, ColliderRemovedBeforeItsEnterIsDeliveredIsNeverReported) {
    PhysicsScene s;
    Object* first = s.Box("First", {0, 0, 0}, {1, 1, 1}, true);
    Object* second = s.Box("Second", {0, 0, 0.2f}, {1, 1, 1}, true);
    Object* runner = s.Ball("Runner", {0, 0, 0}, 0.3f);
    PhysicsScene::Body(runner, true);
    PhysicsScene::Log(runner).onTriggerEnter = [&](const Contact& c) {
        if (c.object == first) second->SetActive(false);
    };
    s.Frames(2);
    const ContactLog& log = PhysicsScene::Log(runner);
    EXPECT_EQ(log.Count("TriggerEnter"), 1);
    EXPECT_EQ(log.Count("TriggerExit"), 0);
    EXPECT_TRUE(PhysicsScene::Log(second).entries.empty());
    EXPECT_EQ(s.physics.TouchingPairCount(), 1u);
}

// A step looks only at what changed; each way a script can change a static trigger is still seen.
TEST(PhysicsTriggers, ScriptChangesToAStaticTriggerAreSeen) {
    constexpr int kIgnored = 11;  // a layer the ball's does not meet
    struct Case {
        const char* what;
        Vec3 at;    // where the trigger starts
        int layer;  // and on which layer
        int withinSteps;
        void (*change)(Object& zone, Object& holder);
    };
    const Case cases[] = {
        {"its parent moves it onto the ball", {6, 0, 0}, 0, 1,
         [](Object&, Object& holder) { holder.SetPosition({0, 0, 0}); }},
        {"its parent grows it around the ball", {6, 0, 0}, 0, 1,
         [](Object&, Object& holder) { holder.SetLocalScale(Vec3(12)); }},
        {"its size grows around the ball", {6, 0, 0}, 0, 16,
         [](Object& zone, Object&) { zone.GetComponent<BoxCollider>()->size = {14, 1, 1}; }},
        {"it moves to a layer the ball meets", {0, 0, 0}, kIgnored, 1, [](Object& zone, Object&) { zone.SetLayer(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsScene s;
        s.physics.SetLayersCollide(kIgnored, 0, false);
        Object* holder = s.world.CreateObject("Holder");
        holder->SetPosition(c.at);
        Object* zone = s.Box("Zone", c.at, {1, 1, 1}, true);
        zone->SetLayer(c.layer);
        zone->SetParent(holder);
        Object* ball = s.Ball("Ball", {0, 0, 0}, 0.25f);
        PhysicsScene::Body(ball, true, false);
        s.Frames(20);
        ASSERT_EQ(PhysicsScene::Log(ball).Count("TriggerEnter"), 0);
        c.change(*zone, *holder);
        s.Frames(c.withinSteps);
        EXPECT_EQ(PhysicsScene::Log(ball).Count("TriggerEnter"), 1);
    }
}

// Each kind of collider's shape fields, set by a script on a trigger that stays put, are seen.
TEST(PhysicsTriggers, ShapeFieldsOfEveryKindSetByAScriptAreSeen) {
    struct Case {
        const char* what;
        void (*make)(Object& zone);    // a shape 6 m off that misses the ball
        void (*change)(Object& zone);  // now it reaches the ball
    };
    const Case cases[] = {
        {"a sphere's radius", [](Object& z) { z.AddComponent<SphereCollider>()->radius = 0.5f; },
         [](Object& z) { z.GetComponent<SphereCollider>()->radius = 7; }},
        {"a capsule's height",
         [](Object& z) {
             auto* c = z.AddComponent<CapsuleCollider>();
             c->direction = 0;
             c->height = 1;
         },
         [](Object& z) { z.GetComponent<CapsuleCollider>()->height = 14; }},
        {"a capsule's axis",
         [](Object& z) {
             auto* c = z.AddComponent<CapsuleCollider>();
             c->direction = 2;
             c->height = 14;
         },
         [](Object& z) { z.GetComponent<CapsuleCollider>()->direction = 0; }},
        {"a mesh's triangles",
         [](Object& z) { z.AddComponent<MeshCollider>()->SetTriangles({{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}}, {0, 1, 2}); },
         [](Object& z) { z.GetComponent<MeshCollider>()->SetTriangles({{-9, -1, 0}, {1, -1, 0}, {-4, 1, 0}}, {0, 1, 2}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsScene s;
        Object* zone = s.Place("Zone", {6, 0, 0});
        c.make(*zone);
        zone->GetComponent<Collider>()->isTrigger = true;
        Object* ball = s.Ball("Ball", {0, 0, 0}, 0.25f);
        PhysicsScene::Body(ball, true, false);
        s.Frames(20);
        ASSERT_EQ(PhysicsScene::Log(ball).Count("TriggerEnter"), 0);
        c.change(*zone);
        s.Frames(16);
        EXPECT_EQ(PhysicsScene::Log(ball).Count("TriggerEnter"), 1);
    }
}

}  // namespace
}  // namespace engine::testing
