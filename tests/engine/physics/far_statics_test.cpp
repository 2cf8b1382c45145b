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

}  // namespace
}  // namespace engine::testing
