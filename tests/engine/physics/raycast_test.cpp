// Rays: layer masks, maximum length, triggers, and the camera's aiming ray.
#include "tests/engine/physics/physics_fixture.hpp"

#include "engine/core/camera.hpp"

namespace engine::testing {
namespace {

// Three boxes stand in a row along z, each 1 deep, so the ray from the origin meets the zone at
// 2.5, the blocker at 4.5 and the target at 9.5.
class PhysicsRaycasts : public ::testing::Test {
protected:
    PhysicsRaycasts() {
        s.world.DefineLayer(12, "Target");
        s.world.DefineLayer(13, "Glass");
        target = s.Box("Target", {0, 0, 10}, {2, 2, 1}, false, "Target");
        blocker = s.Box("Blocker", {0, 0, 5}, {2, 2, 1}, false, "Glass");
        // The zone shares the target's layer, so a mask cannot tell them apart; only its being a
        // trigger does.
        zone = s.Box("Zone", {0, 0, 3}, {2, 2, 1}, true, "Target");
    }
    PhysicsScene s;
    Object* target;
    Object* blocker;
    Object* zone;
    const Ray forward{{0, 0, 0}, {0, 0, 1}};
};

TEST_F(PhysicsRaycasts, MaskSkipsCloserObjectsOnOtherLayers) {
    RaycastHit hit;
    // No frame has run yet, so the query has to see colliders that were only just placed.
    ASSERT_TRUE(s.physics.Raycast(forward, 100, LayerMask::Of({"Target"}, s.world), hit));
    EXPECT_EQ(hit.object, target);
    EXPECT_EQ(hit.collider, target->GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);

    // The zone is nearer than the blocker but is a trigger, and those are left out by default.
    ASSERT_TRUE(s.physics.Raycast(forward, 100, LayerMask::All(), hit));
    EXPECT_EQ(hit.object, blocker);
    EXPECT_FALSE(s.physics.Raycast(forward, 100, LayerMask::Of({"Ground"}, s.world), hit));
}

TEST_F(PhysicsRaycasts, RayStopsAtItsMaximumLength) {
    const LayerMask mask = LayerMask::Layer(12);
    RaycastHit hit;
    // The two lengths bracket the target's face at 9.5.
    EXPECT_FALSE(s.physics.Raycast(forward, 9.4f, mask, hit));
    EXPECT_TRUE(s.physics.Raycast(forward, 9.6f, mask, hit));
    EXPECT_FALSE(s.physics.Raycast(forward, 0, mask, hit));
    EXPECT_FALSE(s.physics.Raycast({{0, 0, 0}, {0, 0, 0}}, 100, mask, hit));  // no direction
}

TEST_F(PhysicsRaycasts, TriggersOnlyWhenAsked) {
    RaycastHit hit;
    ASSERT_TRUE(s.physics.Raycast(forward, 100, LayerMask::Layer(12), hit));
    EXPECT_EQ(hit.object, target);
    // The last argument lets triggers count, so the zone's face at 2.5 now comes before the
    // target's.
    ASSERT_TRUE(s.physics.Raycast(forward, 100, LayerMask::Layer(12), hit, true));
    EXPECT_EQ(hit.object, zone);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

TEST_F(PhysicsRaycasts, SeesScriptMovesAndBodiesAtOnce) {
    RaycastHit hit;
    // No frame runs after the move, so the query itself must notice it: 20 less half the depth
    // gives 19.5.
    target->SetPosition({0, 0, 20});
    ASSERT_TRUE(s.physics.Raycast(forward, 100, LayerMask::Layer(12), hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);

    // A body that moved during the last step is hit where it is now.
    Object* ball = s.Ball("Ball", {0, 0, 30}, 0.5f, false, "Target");
    // At 60 per second the ball moves about 1 in the single step below, enough to tell its new
    // place from its old one.
    PhysicsScene::Body(ball, false, false)->velocity = {0, 0, -60};
    // The target stands at 20 on the same layer and would stop the ray before it reached the ball.
    target->SetActive(false);
    s.Frames(1);
    ASSERT_TRUE(s.physics.Raycast(forward, 100, LayerMask::Layer(12), hit));
    EXPECT_EQ(hit.object, ball);
    EXPECT_NEAR(hit.distance, ball->Position().z - 0.5f, 1e-3f);
    EXPECT_LT(ball->Position().z, 30.0f);
}

TEST_F(PhysicsRaycasts, CameraRayThroughScreenPoint) {
    Object* eye = s.world.CreateObject("Camera");
    eye->SetPosition({0, 0, -2});
    Camera* camera = eye->AddComponent<Camera>();
    // Half of this is the centre of the screen, which looks straight along z. From z -2 the
    // target's face is 9.5 + 2 = 11.5 away, so the later length of 11 falls short. At 30 degrees
    // up, the ray is over 6 high by then, while the target ends at 1.
    const Vec2 screen{720, 1280};
    RaycastHit hit;
    ASSERT_TRUE(s.physics.RaycastFromCamera(*camera, screen * 0.5f, screen, 100, LayerMask::Layer(12), hit));
    EXPECT_EQ(hit.object, target);
    EXPECT_NEAR(hit.distance, 11.5f, 1e-3f);
    // The top edge of the screen looks 30 degrees up: over the target at this distance.
    EXPECT_FALSE(s.physics.RaycastFromCamera(*camera, {360, 1280}, screen, 100, LayerMask::Layer(12), hit));
    // Too short to reach it.
    EXPECT_FALSE(s.physics.RaycastFromCamera(*camera, screen * 0.5f, screen, 11, LayerMask::Layer(12), hit));
}

}  // namespace
}  // namespace engine::testing
