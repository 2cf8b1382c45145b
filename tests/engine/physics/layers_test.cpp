// The layer collision matrix and layer masks.
#include "tests/engine/physics/physics_fixture.hpp"

#include "engine/util/log.hpp"

namespace engine::testing {
namespace {

// A chain bullet falling through the ground and a pickup on layers that may or may not meet.
TEST(PhysicsLayers, MatrixDecidesWhetherBodiesCollideAndTriggersFire) {
    for (const bool collide : {true, false}) {
        SCOPED_TRACE(collide ? "layers collide" : "layers do not collide");
        PhysicsScene s;
        s.world.DefineLayer(11, "Chain");
        const int chain = s.world.LayerFromName("Chain");
        const int ground = s.world.LayerFromName("Ground");
        s.physics.SetLayersCollide(chain, ground, collide);
        EXPECT_EQ(s.physics.LayersCollide(chain, ground), collide);
        EXPECT_EQ(s.physics.LayersCollide(ground, chain), collide);  // symmetric
        EXPECT_TRUE(s.physics.LayersCollide(chain, chain));

        Object* floor = s.Box("Ground", {0, 0, 0}, {10, 1, 10}, false, "Ground");
        Object* zone = s.Box("Zone", {0, 2, 0}, {2, 1, 2}, true, "Ground");
        Object* bullet = s.Ball("Bullet", {0, 4, 0}, 0.25f, false, "Chain");
        PhysicsScene::Body(bullet);
        s.Frames(120);

        const ContactLog& log = PhysicsScene::Log(bullet);
        if (collide) {
            EXPECT_NEAR(bullet->Position().y, 0.75f, 0.05f);
            EXPECT_EQ(log.Count("TriggerEnter"), 1);
            EXPECT_EQ(log.Count("CollisionEnter"), 1);
        } else {
            EXPECT_LT(bullet->Position().y, -5.0f);  // fell straight through
            EXPECT_TRUE(log.entries.empty());
            EXPECT_TRUE(PhysicsScene::Log(floor).entries.empty());
            EXPECT_TRUE(PhysicsScene::Log(zone).entries.empty());
        }
    }
}

// Chain bullets share a layer that does not collide with itself: they overlap without pushing.
TEST(PhysicsLayers, LayerThatIgnoresItselfLetsBodiesOverlap) {
    PhysicsScene s;
    s.world.DefineLayer(11, "Chain");
    s.physics.SetLayersCollide(11, 11, false);
    Object* a = s.Ball("A", {0, 0, 0}, 0.5f, false, "Chain");
    Object* b = s.Ball("B", {0.2f, 0, 0}, 0.5f, false, "Chain");
    PhysicsScene::Body(a, false, false);
    PhysicsScene::Body(b, false, false);
    s.Frames(30);
    EXPECT_FLOAT_EQ(a->Position().x, 0.0f);
    EXPECT_FLOAT_EQ(b->Position().x, 0.2f);
    EXPECT_TRUE(PhysicsScene::Log(a).entries.empty());
}

// Moving an object to another layer applies that layer's row of the matrix from the next step.
TEST(PhysicsLayers, ChangingAnObjectsLayerAppliesAtOnce) {
    PhysicsScene s;
    s.world.DefineLayer(11, "Ghost");
    s.physics.SetLayersCollide(11, 8, false);
    s.Box("Ground", {0, 0, 0}, {10, 1, 10}, false, "Ground");
    Object* ball = s.Ball("Ball", {0, 0.99f, 0}, 0.5f);
    PhysicsScene::Body(ball);
    s.Frames(30);
    EXPECT_NEAR(ball->Position().y, 1.0f, 0.05f);
    ball->SetLayer(11);
    s.Frames(60);
    EXPECT_LT(ball->Position().y, -1.0f);
}

// A layer number outside 0..31 (from a broken level file) is reported once and treated as Default.
TEST(PhysicsLayers, LayerOutOfRangeCollidesAsDefault) {
    PhysicsScene s;
    Log::Capture capture;
    s.Box("Ground", {0, 0, 0}, {10, 1, 10});
    Object* ball = s.Ball("Odd", {0, 2, 0}, 0.5f);
    ball->SetLayer(40);
    PhysicsScene::Body(ball);
    s.Frames(120);
    EXPECT_NEAR(ball->Position().y, 1.0f, 0.05f);
    EXPECT_EQ(capture.Errors(), 1) << capture.Text();
    EXPECT_TRUE(capture.Contains("object \"Odd\" has layer 40, outside 0 to 31")) << capture.Text();
}

TEST(PhysicsLayers, MaskOfNamesAndUnknownNames) {
    World world;
    world.DefineLayer(8, "Ground");
    world.DefineLayer(12, "Target");
    const LayerMask mask = LayerMask::Of({"Ground", "Target"}, world);
    EXPECT_EQ(mask.bits, (1u << 8) | (1u << 12));
    EXPECT_TRUE(mask.Contains(8));
    EXPECT_FALSE(mask.Contains(0));
    EXPECT_FALSE(mask.Contains(32));
    EXPECT_FALSE(mask.Contains(-1));
    EXPECT_EQ(LayerMask::Of({"Default"}, world), LayerMask::Layer(0));

    Log::Capture capture;
    EXPECT_EQ(LayerMask::Of({"Ground", "Nowhere"}, world), LayerMask::Layer(8));
    EXPECT_TRUE(capture.Contains("no layer is named \"Nowhere\"", LogLevel::Error)) << capture.Text();
}

}  // namespace
}  // namespace engine::testing
