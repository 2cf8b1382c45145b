// Bodies under gravity, on the ground, moved by scripts, and runs that repeat exactly.
#include "tests/engine/physics/physics_fixture.hpp"

#include "engine/util/log.hpp"

#include <cmath>

namespace engine::testing {
namespace {

// The ground box is 1 high and centred on y 0, so its top is at 0.5. Resting heights below are
// this plus the distance from a body's centre to its lowest point.
constexpr float kGroundTop = 0.5f;

// The ground has no Rigidbody, so it stays static. It reaches 200 along z both ways, which keeps
// the steered runner over it: at speed 5 it covers only 15 in three seconds.
Object* AddGround(PhysicsScene& s) { return s.Box("Ground", {0, 0, 0}, {10, 1, 400}, false, "Ground"); }

TEST(PhysicsBodies, BallFallsOntoGroundRestsAndReportsOneCollision) {
    PhysicsScene s;
    Object* ground = AddGround(s);
    Object* ball = s.Ball("Ball", {0, 3, 0}, 0.5f);
    Rigidbody* rb = PhysicsScene::Body(ball);
    // Ten frames are a sixth of a second, so the ball is still falling here: its centre starts at
    // 3 and it touches only at 1.0.
    s.Frames(10);
    EXPECT_LT(ball->Position().y, 3.0f);
    EXPECT_LT(rb->velocity.y, -1.0f);  // read back from the simulation
    s.Frames(170);

    EXPECT_NEAR(ball->Position().y, kGroundTop + 0.5f, 0.05f);
    EXPECT_NEAR(rb->velocity.y, 0.0f, 0.05f);
    const ContactLog& log = PhysicsScene::Log(ball);
    // This must be an ASSERT, because Last gives null when nothing was logged and the next lines
    // dereference it.
    ASSERT_EQ(log.Count("CollisionEnter"), 1);
    EXPECT_EQ(log.Count("CollisionExit"), 0);
    const ContactLog::Entry& hit = *log.Last("CollisionEnter");
    EXPECT_EQ(hit.other, "Ground");
    EXPECT_EQ(hit.layer, s.world.LayerFromName("Ground"));
    EXPECT_NEAR(hit.normal.y, 1.0f, 0.01f);  // pushes the ball up, away from the ground
    const ContactLog& groundLog = PhysicsScene::Log(ground);
    ASSERT_EQ(groundLog.Count("CollisionEnter"), 1);
    EXPECT_EQ(groundLog.Last("CollisionEnter")->other, "Ball");
    // Each side gets the normal that points towards itself, so the ground sees the ball's +1 as
    // -1.
    EXPECT_NEAR(groundLog.Last("CollisionEnter")->normal.y, -1.0f, 0.01f);
}

// The runner: code writes x and z every frame, gravity and the ground decide y.
class Steering : public ComponentOf<Steering> {
public:
    float speed = 5;
    float sway = 2;
    void Update() override {
        Object& o = GetObject();
        const auto t = static_cast<float>(GetWorld().GetTime().GameTime());
        // Only x and z are chosen here. The current y is written back unchanged, so the height
        // reached by the last step survives; a fixed y would undo the fall every frame.
        o.SetPosition({sway * std::sin(t), o.Position().y, speed * t});
    }
};

TEST(PhysicsBodies, BodyWhoseXAndZAreSetEveryFrameStillFallsAndRests) {
    PhysicsScene s;
    AddGround(s);
    Object* runner = s.Place("Runner", {0, 3, 0}, "Player");
    // The height of 1.6 includes the round ends, so the centre rests 0.8 above the ground, at 1.3.
    auto* capsule = runner->AddComponent<CapsuleCollider>();
    capsule->radius = 0.3f;
    capsule->height = 1.6f;
    Rigidbody* rb = PhysicsScene::Body(runner);
    // With rotation frozen the capsule cannot tip over, which the resting height and the rotation
    // check below both rely on.
    rb->freezeRotationX = rb->freezeRotationY = rb->freezeRotationZ = true;
    runner->AddComponent<Steering>();

    float lowest = 3;
    for (int frame = 0; frame < 30; ++frame) {
        s.Frames(1);
        // Each height is compared with that of the frame before, so even one upward jump fails.
        // The 1e-4 only absorbs rounding.
        EXPECT_LE(runner->Position().y, lowest + 1e-4f) << "frame " << frame;
        lowest = runner->Position().y;
    }
    EXPECT_LT(lowest, 2.0f);  // it fell while being steered
    s.Frames(150);
    const auto t = static_cast<float>(s.world.GetTime().GameTime());
    EXPECT_NEAR(runner->Position().y, kGroundTop + 0.8f, 0.05f);
    // The 5 here and the 2 in the next check repeat Steering's speed and sway, so they must change
    // together.
    EXPECT_NEAR(runner->Position().z, 5 * t, 1e-3f);
    EXPECT_NEAR(runner->Position().x, 2 * std::sin(t), 1e-3f);
    EXPECT_NEAR(glm::dot(runner->Rotation(), QuatIdentity()), 1.0f, 1e-5f);
    // Rewriting the position every frame must not break the contact: one enter and no exit,
    // although the runner keeps sliding along the ground.
    EXPECT_EQ(PhysicsScene::Log(runner).Count("CollisionEnter"), 1);
    EXPECT_EQ(PhysicsScene::Log(runner).Count("CollisionExit"), 0);
}

TEST(PhysicsBodies, JumpLeavesTheGroundWithExitAndLandsWithEnter) {
    PhysicsScene s;
    AddGround(s);
    // Radius 0.5 on a top of 0.5 puts the centre at 1.0, so the ball starts at its resting height
    // and the first enter comes without a real fall.
    Object* runner = s.Ball("Runner", {0, 1.0f, 0}, 0.5f, false, "Player");
    Rigidbody* rb = PhysicsScene::Body(runner);
    s.Frames(30);
    // This is a reference to the live log, so the later counts include everything since the start.
    // That is why landing gives 2 and not 1.
    const ContactLog& log = PhysicsScene::Log(runner);
    ASSERT_EQ(log.Count("CollisionEnter"), 1);
    // In the 20 frames that follow, a speed of 7 could lift the ball about 2.3 at most, less what
    // gravity takes. It has to gain more than 1 to pass the height check.
    rb->SetVelocity({0, 7, 0});
    s.Frames(20);
    EXPECT_EQ(log.Count("CollisionExit"), 1);
    EXPECT_GT(runner->Position().y, 2.0f);
    s.Frames(120);
    EXPECT_EQ(log.Count("CollisionEnter"), 2);
    EXPECT_NEAR(runner->Position().y, kGroundTop + 0.5f, 0.05f);
}

TEST(PhysicsBodies, ColliderUnderTheBodyMovesWithItAndLargerScaleGrowsTheShape) {
    PhysicsScene s;
    AddGround(s);
    Object* crate = s.Place("Crate", {0, 4, 0});
    crate->SetLocalScale({2, 2, 2});
    // The body is added before the collider below it exists, so it has to pick up a child collider
    // that arrives later.
    PhysicsScene::Body(crate);
    Object* part = s.world.CreateObject("Part", crate);
    // The crate's scale of 2 also stretches this offset, so the part's centre sits 0.5 below the
    // crate. Hence the crate rests at 1.5 and the part at 1.0.
    part->SetLocalPosition({0, -0.25f, 0});
    part->AddComponent<BoxCollider>()->size = {1, 0.5f, 1};  // 1 high once scaled, its bottom 1 below the crate
    s.Frames(180);
    EXPECT_NEAR(crate->Position().y, kGroundTop + 1.0f, 0.06f);
    EXPECT_NEAR(part->Position().y, kGroundTop + 0.5f, 0.06f);
    // The part's collider belongs to the crate's body and gets none of its own. The ground has no
    // Rigidbody and is not counted.
    EXPECT_EQ(s.physics.BodyCount(), 1u);
}

TEST(PhysicsBodies, KinematicMovePositionPushesDynamicBodies) {
    PhysicsScene s;
    AddGround(s);
    Object* pusher = s.Box("Pusher", {-2, 1.0f, 0}, {1, 1, 1});
    Rigidbody* kinematic = PhysicsScene::Body(pusher, true);
    Object* ball = s.Ball("Ball", {0, 1.0f, 0}, 0.5f);
    PhysicsScene::Body(ball);
    for (int frame = 0; frame < 60; ++frame) {
        // The target is set before the step that carries it out, and it moves 0.05 a frame, or 3
        // per second. The pusher's face starts at -1.5 and the ball's near side at -0.5, so they
        // meet around frame 20. The last target is -2 + 59 * 0.05 = 0.95.
        kinematic->MovePosition({-2 + frame * 0.05f, 1.0f, 0});
        s.Frames(1);
    }
    EXPECT_NEAR(pusher->Position().x, -2 + 59 * 0.05f, 1e-4f);
    // In contact the centres are 0.5 + 0.5 = 1 apart; 0.9 leaves room for slight overlap.
    EXPECT_GT(ball->Position().x, pusher->Position().x + 0.9f);
    EXPECT_EQ(PhysicsScene::Log(ball).Last("CollisionEnter") != nullptr, true);
}

TEST(PhysicsBodies, StaticColliderMovedByScriptFollows) {
    PhysicsScene s;
    Object* wall = s.Box("Wall", {0, 0, 10}, {4, 4, 1});
    Object* ball = s.Ball("Ball", {0, 0, 0}, 0.25f);
    PhysicsScene::Body(ball, false, false)->velocity = {0, 0, 3};
    // The wall has no Rigidbody and is moved after it was placed. Its near face is now at 1.5, so
    // the ball, at 3 per second, touches when its centre is at 1.25, after about 25 frames. If
    // physics kept the wall at 10, the ball would drift past 2 and fail the last check.
    wall->SetPosition({0, 0, 2});
    s.Frames(60);
    EXPECT_EQ(PhysicsScene::Log(ball).Count("CollisionEnter"), 1);
    EXPECT_LT(ball->Position().z, 2.0f);
}

// Copies of a template each get their own body; the template itself never simulates.
TEST(PhysicsBodies, CopiesOfATemplateEachGetTheirOwnBody) {
    PhysicsScene s;
    AddGround(s);
    Object* prefab = s.world.CreateTemplate("Bullet");
    prefab->AddComponent<SphereCollider>()->radius = 0.25f;
    prefab->AddComponent<Rigidbody>();
    // The template is not made by Place, so it needs its own log for the copies to have one that
    // Log can find.
    prefab->AddComponent<ContactLog>();
    // The copies start 2 apart in x, far more than their radii of 0.25, so they fall without
    // touching and each logs only the ground.
    Object* a = s.world.Instantiate(*prefab, Vec3(-1, 2, 0), QuatIdentity());
    Object* b = s.world.Instantiate(*prefab, Vec3(1, 4, 0), QuatIdentity());
    EXPECT_EQ(s.physics.BodyCount(), 2u);
    s.Frames(180);
    EXPECT_NEAR(a->Position().y, kGroundTop + 0.25f, 0.05f);
    EXPECT_NEAR(b->Position().y, kGroundTop + 0.25f, 0.05f);
    // The template also has a Rigidbody, yet it has not fallen from y 0, and the count of 2 above
    // leaves it out.
    EXPECT_FLOAT_EQ(prefab->Position().y, 0.0f);
    EXPECT_EQ(PhysicsScene::Log(a).Count("CollisionEnter"), 1);
    EXPECT_EQ(PhysicsScene::Log(b).Count("CollisionEnter"), 1);
}

// A body made of several colliders reports which of them touched, to that collider's object and
// to the body's object.
TEST(PhysicsBodies, BodyOfSeveralCollidersNamesThePartThatTouched) {
    PhysicsScene s;
    AddGround(s);
    Object* cart = s.Place("Cart", {0, 1.0f, 0});
    Rigidbody* rb = PhysicsScene::Body(cart);
    // The cart balances on a single sphere. Without this it could topple and bring Top to the
    // ground, which would spoil the empty log expected of it.
    rb->freezeRotationX = rb->freezeRotationY = rb->freezeRotationZ = true;
    Object* top = s.world.CreateObject("Top", cart);
    top->SetLocalPosition({0, 1, 0});
    top->AddComponent<BoxCollider>()->size = {1, 0.5f, 1};
    top->AddComponent<ContactLog>();
    Object* wheel = s.world.CreateObject("Wheel", cart);
    // The wheel's centre starts at 0.8 and its radius is 0.3, so its bottom is already at the
    // ground's top of 0.5.
    wheel->SetLocalPosition({0, -0.2f, 0});
    wheel->AddComponent<SphereCollider>()->radius = 0.3f;
    wheel->AddComponent<ContactLog>();
    s.Frames(120);
    EXPECT_NEAR(wheel->Position().y, kGroundTop + 0.3f, 0.05f);
    EXPECT_EQ(PhysicsScene::Log(wheel).Count("CollisionEnter"), 1);
    EXPECT_TRUE(PhysicsScene::Log(top).entries.empty());
    EXPECT_EQ(PhysicsScene::Log(cart).Count("CollisionEnter"), 1);  // the body's own object hears it too

    RaycastHit hit;
    // Coming from above, the ray meets Top first, at about y 2.25. The hit names the object that
    // holds the collider, not the cart that holds the body.
    ASSERT_TRUE(s.physics.Raycast({{0, 10, 0}, {0, -1, 0}}, 20, LayerMask::All(), hit));
    EXPECT_EQ(hit.object, top);
    // At the wheel's height, about 0.8, the ray passes over the ground and well under Top, whose
    // underside is near 1.75.
    ASSERT_TRUE(s.physics.Raycast({{0, wheel->Position().y, -5}, {0, 0, 1}}, 20, LayerMask::All(), hit));
    EXPECT_EQ(hit.object, wheel);
}

// Loading a scene ends its contacts quietly: a runner kept across the load is not told about
// the zone of the old scene, and enters the new one's zone afresh.
TEST(PhysicsBodies, SceneReloadEndsContactsWithoutExits) {
    PhysicsScene s;
    // The builder runs on every load, so each load makes a new Zone around the origin, where the
    // runner stands.
    s.world.RegisterScene("Track", [](World& w) {
        Object* zone = w.CreateObject("Zone");
        auto* box = zone->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {2, 2, 2};
    });
    ASSERT_TRUE(s.world.LoadSceneNow("Track"));
    Object* runner = s.Ball("Runner", {0, 0, 0}, 0.3f);
    // A kinematic body is not pulled by gravity, so the runner stays inside the zone.
    PhysicsScene::Body(runner, true);
    // This must come before the second load. It keeps the runner and its log alive, and the
    // reference taken below depends on that.
    s.world.DontDestroyOnLoad(runner);
    s.Frames(2);
    const ContactLog& log = PhysicsScene::Log(runner);
    ASSERT_EQ(log.Count("TriggerEnter"), 1);

    ASSERT_TRUE(s.world.LoadSceneNow("Track"));
    // These checks run before any frame, so the load itself must have dropped the old pair. The
    // two colliders are the runner's and the new zone's.
    EXPECT_EQ(log.Count("TriggerExit"), 0);
    EXPECT_EQ(s.physics.TouchingPairCount(), 0u);
    EXPECT_EQ(s.physics.ColliderCount(), 2u);
    s.Frames(2);
    EXPECT_EQ(log.Count("TriggerEnter"), 2);
    EXPECT_EQ(s.physics.TouchingPairCount(), 1u);
}

// Several bodies tumbling into each other and onto the ground, in a fresh world each time.
std::vector<Vec3> RunPile() {
    PhysicsScene s;
    AddGround(s);
    std::vector<Object*> bodies;
    for (int i = 0; i < 12; ++i) {
        // Three columns in x and four rows in z, each body 0.9 higher than the last. Body 11
        // starts at x 0.3, y 11.4, z 0.3.
        const Vec3 at{0.3f * static_cast<float>(i % 3) - 0.3f, 1.5f + 0.9f * static_cast<float>(i), 0.1f * static_cast<float>(i % 4)};
        const std::string name = fmt::format("Body{}", i);
        Object* o = (i % 2 == 0) ? s.Ball(name, at, 0.4f) : s.Box(name, at, {0.7f, 0.7f, 0.7f});
        o->SetEulerAngles({10.0f * static_cast<float>(i), 25.0f * static_cast<float>(i), 0});
        PhysicsScene::Body(o)->mass = 1 + 0.25f * static_cast<float>(i);
        bodies.push_back(o);
    }
    s.Frames(240);
    std::vector<Vec3> out;
    for (Object* o : bodies) {
        // Each body adds two entries, position then angles, so body i has its position at 2 * i.
        // The caller finds body 11 at index 22.
        out.push_back(o->Position());
        out.push_back(EulerFromQuat(o->Rotation()));
    }
    return out;
}

TEST(PhysicsBodies, SameInputsGiveIdenticalPositionsInFreshWorlds) {
    const std::vector<Vec3> first = RunPile();
    const std::vector<Vec3> second = RunPile();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // The comparison is exact on purpose: a tolerance would hide small differences between the
        // runs, and the index tells which body drifted.
        EXPECT_EQ(first[i].x, second[i].x) << i;
        EXPECT_EQ(first[i].y, second[i].y) << i;
        EXPECT_EQ(first[i].z, second[i].z) << i;
    }
    // They really did move and spread.
    EXPECT_LT(first[2 * 11].y, 1.5f + 0.9f * 11);
}

TEST(PhysicsBodies, BrokenMeshIsReportedAndSkipsItsBadTriangles) {
    PhysicsScene s;
    // The capture starts before the mesh is built, so that its errors are counted.
    Log::Capture capture;
    Object* floor = s.Place("Floor", {0, 0, 0});
    // Two good triangles make a 20 by 20 floor at y 0; the third points past the vertex list,
    // and one index is left over.
    floor->AddComponent<MeshCollider>()->SetTriangles(
        {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}}, {0, 1, 2, 0, 2, 3, 0, 2, 9, 1});
    Object* ball = s.Ball("Ball", {0, 2, 0}, 0.5f);
    PhysicsScene::Body(ball);
    s.Frames(120);
    EXPECT_NEAR(ball->Position().y, 0.5f, 0.05f);
    // One error is for the leftover index, since 10 is 3 * 3 + 1, and one for the triangle using
    // vertex 9 of 4. Stepping 120 frames must not repeat them.
    EXPECT_EQ(capture.Errors(), 2) << capture.Text();
    EXPECT_TRUE(capture.Contains("MeshCollider on \"Floor\": 10 indices is not a whole number of triangles"))
        << capture.Text();
    EXPECT_TRUE(capture.Contains("1 triangles use vertex indices beyond its 4 vertices")) << capture.Text();
}

TEST(PhysicsBodies, MeshUnderABodyIsIgnoredWithAMessage) {
    PhysicsScene s;
    Log::Capture capture;
    Object* rock = s.Place("Rock", {0, 2, 0});
    // The triangle itself is valid, so the message can only come from the Rigidbody added next.
    rock->AddComponent<MeshCollider>()->SetTriangles({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
    PhysicsScene::Body(rock);
    s.Frames(10);
    EXPECT_TRUE(capture.Contains("MeshCollider on \"Rock\": a mesh collider is static only")) << capture.Text();
    EXPECT_LT(rock->Position().y, 2.0f);  // the body still falls
}

}  // namespace
}  // namespace engine::testing
