// Static colliders a script moves while no body is near wait outside the simulation; wherever
// they go, they meet a body as soon as one is there.
#include "tests/engine/physics/physics_fixture.hpp"

#include <cmath>

namespace engine::testing {
namespace {

// A hazard sliding across the edge of the coarse grid the far statics are filed in (every 256 m)
// still meets the ball waiting on the other side.
TEST(PhysicsFarStatics, HazardSlidingAcrossACellEdgeMeetsTheBallBeyondIt) {
    PhysicsScene s;
    Object* hazard = s.Box("Hazard", {250, 0, 0}, {1, 1, 1}, true);
    Object* ball = s.Ball("Ball", {262, 0, 0}, 0.25f);
    PhysicsScene::Body(ball, false, false);
    for (int frame = 1; frame <= 80; ++frame) {
        hazard->SetPosition({250 + frame * 0.2f, 0, 0});
        s.Frames(1);
    }
    EXPECT_EQ(PhysicsScene::Log(ball).Count("TriggerEnter"), 1);
    EXPECT_EQ(PhysicsScene::Log(ball).Count("TriggerExit"), 1);
}

// A hazard swaying in place far from everything is met by a ball that travels out to it, and
// one flying in from far off is met at the ball.
TEST(PhysicsFarStatics, FarMovingHazardsMeetTheBallWhereverItIs) {
    PhysicsScene s;
    Object* swaying = s.Box("Swaying", {600, 0, 0}, {12, 1, 1}, true);
    Object* incoming = s.Box("Incoming", {0, 0, 700}, {1, 1, 12}, true);
    Object* ball = s.Ball("Ball", {0, 0, 0}, 0.5f);
    Rigidbody* rb = PhysicsScene::Body(ball, false, false);
    for (int frame = 1; frame <= 70; ++frame) {
        swaying->SetPosition({600, 0, 2 * std::sin(frame * 0.3f)});
        incoming->SetPosition({0, 0, 700 - frame * 10.0f});
        s.Frames(1);
    }
    EXPECT_EQ(PhysicsScene::Log(ball).Count("TriggerEnter"), 1);
    EXPECT_EQ(PhysicsScene::Log(ball).Last("TriggerEnter")->other, "Incoming");

    rb->velocity = {300, 0, 0};
    for (int frame = 1; frame <= 150; ++frame) {
        swaying->SetPosition({600, 0, 0.1f * std::sin(frame * 0.3f)});
        s.Frames(1);
    }
    EXPECT_EQ(PhysicsScene::Log(ball).Count("TriggerEnter"), 2);
    EXPECT_EQ(PhysicsScene::Log(ball).Last("TriggerEnter")->other, "Swaying");
    EXPECT_EQ(PhysicsScene::Log(swaying).Count("TriggerEnter"), 1);
}

// A hazard circling 40 m from the ball: the ball's ray finds it where it is now, and the ball
// dropped next to it by a script touches it in that very step.
TEST(PhysicsFarStatics, FarCirclingHazardIsWhereItIsForRaysAndTeleports) {
    PhysicsScene s;
    Object* hazard = s.Box("Hazard", {40, 0, 0}, {1, 1, 1}, true);
    Object* ball = s.Ball("Ball", {0, 0, 0}, 0.25f);
    PhysicsScene::Body(ball, false, false);
    Vec3 at{0};
    for (int frame = 1; frame <= 50; ++frame) {
        const float a = frame * 0.05f;
        at = {40 * std::cos(a), 0, 40 * std::sin(a)};
        hazard->SetPosition(at);
        s.Frames(1);
    }
    RaycastHit hit;
    ASSERT_TRUE(s.physics.Raycast(Ray{{0, 0, 0}, glm::normalize(at)}, 100, LayerMask::All(), hit, true));
    EXPECT_EQ(hit.object, hazard);
    EXPECT_GT(hit.distance, 39.0f);  // on the near side of the box, which is 1 m across
    EXPECT_LT(hit.distance, 39.6f);
    EXPECT_EQ(PhysicsScene::Log(ball).Count("TriggerEnter"), 0);

    for (int frame = 51; frame <= 60; ++frame) {
        hazard->SetPosition({40 * std::cos(frame * 0.05f), 0, 40 * std::sin(frame * 0.05f)});
        s.Frames(1);
    }
    hazard->SetPosition({40 * std::cos(3.05f), 0, 40 * std::sin(3.05f)});
    ball->SetPosition(hazard->Position() + Vec3(0.3f, 0, 0));
    s.Frames(1);
    EXPECT_EQ(PhysicsScene::Log(ball).Count("TriggerEnter"), 1);
}

// What a script does to a far moving hazard counts when a body reaches it: a hazard that grew,
// one whose parent grew, one that stopped where it was going, one given a second collider, one
// moved under a stretched parent (whose scale was set as many times as its old parent's, less the
// move itself); one destroyed is gone.
TEST(PhysicsFarStatics, FarMovingHazardsChangedByScriptsAreMetAsTheyAreNow) {
    PhysicsScene s;
    Object* keeper = s.world.CreateObject("Keeper");
    keeper->SetPosition({0, 0, 320});
    keeper->SetLocalScale({1, 1, 2});
    keeper->SetLocalScale({1, 1, 1});
    Object* adopter = s.world.CreateObject("Adopter");
    adopter->SetPosition({0, 0, 320});
    adopter->SetLocalScale({1, 1, 40});
    Object* adopted = s.Box("Adopted", {0, 0, 320}, {1, 1, 1}, true);
    adopted->SetParent(keeper);
    Object* growing = s.Box("Growing", {0, 0, 60}, {1, 1, 1}, true);
    Object* holder = s.world.CreateObject("Holder");
    holder->SetPosition({0, 0, 100});
    Object* nested = s.Box("Nested", {0, 0, 100}, {1, 1, 1}, true);
    nested->SetParent(holder);
    Object* stopping = s.Box("Stopping", {0, 0, 150}, {1, 1, 4}, true);
    Object* twofold = s.Box("Twofold", {0, 0, 200}, {1, 1, 4}, true);
    Object* destroyed = s.Box("Destroyed", {0, 0, 250}, {1, 1, 4}, true);
    Object* ball = s.Ball("Ball", {0, 0, 0}, 0.25f);
    Rigidbody* rb = PhysicsScene::Body(ball, false, false);
    int frame = 0;
    bool gone = false;
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i, ++frame) {
            const float sway = 0.1f * std::sin(frame * 0.3f);
            growing->SetPosition({sway, 0, 60});
            nested->SetLocalPosition({sway, 0, 0});
            if (frame <= 40) stopping->SetPosition({0, 0, 150 - frame * 0.5f});  // left at z 130
            twofold->SetPosition({sway, 0, 200});
            if (!gone) destroyed->SetPosition({sway, 0, 250});
            adopted->SetLocalPosition({sway, 0, 0});
            s.Frames(1);
        }
    };
    run(60);
    growing->SetLocalScale({1, 1, 100});  // now reaching from z 10 to z 110
    holder->SetLocalScale({1, 1, 40});     // the nested one now reaches from z 80 to z 120
    auto* second = twofold->AddComponent<BoxCollider>();
    second->size = {1, 1, 4};
    second->center = {0, 0, -20};  // at z 180
    second->isTrigger = true;
    s.world.Destroy(destroyed);
    gone = true;
    adopted->SetParent(adopter, false);  // now reaching from z 300 to z 340
    run(2);
    EXPECT_EQ(PhysicsScene::Log(growing).Count("TriggerEnter"), 0);

    // Where the ball is when it meets each.
    std::vector<float> metAt;
    PhysicsScene::Log(ball).onTriggerEnter = [&](const Contact&) { metAt.push_back(ball->Position().z); };
    rb->velocity = {0, 0, 60};
    ball->SetPosition({0, 0, 5});
    run(320);  // to z 325
    std::vector<std::string> met;
    for (const auto& e : PhysicsScene::Log(ball).entries)
        if (e.what == "TriggerEnter") met.push_back(e.other);
    EXPECT_EQ(met, (std::vector<std::string>{"Growing", "Nested", "Stopping", "Twofold", "Twofold", "Adopted"}));
    ASSERT_EQ(metAt.size(), 6u);
    EXPECT_NEAR(metAt[0], 10, 1.5f);
    EXPECT_NEAR(metAt[1], 80, 1.5f);
    EXPECT_NEAR(metAt[2], 128, 1.5f);
    EXPECT_NEAR(metAt[3], 178, 1.5f);
    EXPECT_NEAR(metAt[4], 198, 1.5f);
    EXPECT_NEAR(metAt[5], 300, 1.5f);
}

// A bar turning under a parent stretched along x, from across the stretch to along it: its shape
// grows with the turn (from 20 m to 80 m long), and the ball meets it at its full length.
TEST(PhysicsFarStatics, BarTurningUnderAnUnevenlyStretchedParentIsMetAtItsFullLength) {
    PhysicsScene s;
    Object* holder = s.world.CreateObject("Holder");
    holder->SetLocalScale({20, 1, 1});
    Object* bar = s.Box("Bar", {0, 0, 0}, {4, 1, 1}, true);
    bar->SetParent(holder, false);
    bar->SetLocalEulerAngles({0, 90, 0});
    Object* ball = s.Ball("Ball", {-300, 0, 0}, 0.25f);
    Rigidbody* rb = PhysicsScene::Body(ball, false, false);
    for (int frame = 1; frame <= 90; ++frame) {
        bar->SetLocalPosition({0.001f * (frame % 2), 0, 0});  // set aside while it only sways
        if (frame > 30) bar->SetLocalEulerAngles({0, 90 - (frame - 30) * 1.5f, 0});
        s.Frames(1);
    }
    float metAt = 0;
    PhysicsScene::Log(ball).onTriggerEnter = [&](const Contact&) { metAt = ball->Position().x; };
    rb->velocity = {60, 0, 0};
    for (int frame = 1; frame <= 300; ++frame) {
        bar->SetLocalEulerAngles({0, 0.001f * (frame % 2), 0});  // still moving, along the stretch
        s.Frames(1);
    }
    EXPECT_EQ(PhysicsScene::Log(ball).Count("TriggerEnter"), 1);
    EXPECT_NEAR(metAt, -40, 1.5f);
}

// A hazard the bodies have just left, scaled by a script in the step it would be set aside, is
// met at its new size.
TEST(PhysicsFarStatics, HazardScaledAsTheBodiesLeaveIsMetAtItsNewSize) {
    PhysicsScene s;
    Object* hazard = s.Box("Hazard", {0, 0, 0}, {1, 1, 1}, true);
    Object* ball = s.Ball("Ball", {0, 0, 3}, 0.25f);
    Rigidbody* rb = PhysicsScene::Body(ball, false, false);
    int frame = 0;
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i, ++frame) {
            hazard->SetPosition({0.1f * std::sin(frame * 0.3f), 0, 0});
            s.Frames(1);
        }
    };
    run(10);
    ball->SetPosition({0, 0, -300});
    run(1);
    hazard->SetLocalScale({1, 1, 200});  // now reaching from z -100 to z 100
    run(2);
    float metAt = 0;
    PhysicsScene::Log(ball).onTriggerEnter = [&](const Contact&) { metAt = ball->Position().z; };
    rb->velocity = {0, 0, 60};
    run(240);  // to z -60
    EXPECT_EQ(PhysicsScene::Log(ball).Count("TriggerEnter"), 1);
    EXPECT_NEAR(metAt, -100, 1.5f);
}

}  // namespace
}  // namespace engine::testing
