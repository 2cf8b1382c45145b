/*
 * Checks how a PathFollower carries its object along a smooth curve through the children of a root
 * object. The tests build an arc of points, put a follower on an inactive object and set its
 * fields, then activate the object, which reads the points and can start the movement. A virtual
 * clock drives the frames, so distances follow from speed times time. The curve function is also
 * tested directly on the same points.
 */
#include "engine/anim/path_follower.hpp"

#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace engine {
namespace {

class PathFollowerTest : public ::testing::Test {
protected:
    // A root whose children rise and fall like an arc 10 long and 3 high, unevenly spaced.
    Object* Arc(Vec3 at = Vec3(0)) {
        Object* root = world.CreateObject("Root");
        root->SetPosition(at);
        for (float z : {0.0f, 1.0f, 2.5f, 5.0f, 8.0f, 10.0f}) {
            Object* p = world.CreateObject("Point", root);
            // Height is 12t(1 - t) with t = z / 10: 0 at both ends, 2.25 at z = 2.5 and the full 3
            // at z = 5.
            p->SetLocalPosition({0, 3 * 4 * (z / 10) * (1 - z / 10), z});
        }
        return root;
    }
    PathFollower* Follower(Object* root, bool start = true) {
        Object* o = world.CreateObject("Shell");
        // Inactive while the fields are set, because activation is what acts on them and starts
        // the run.
        o->SetActive(false);
        auto* f = o->AddComponent<PathFollower>();
        f->speed = 20;
        f->root = root;
        f->startOnEnable = start;
        return f;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(1.0 / 60);
            world.Frame();
        }
    }

    // Declared before the world, which is given its address, so it is destroyed after it.
    VirtualClock clock;
    World world{&clock};
};

TEST_F(PathFollowerTest, ShowingItStartsOnTheFirstPointAndItStopsOnTheLast) {
    Object* root = Arc({5, 0, 0});
    PathFollower* f = Follower(root);
    f->GetObject().SetActive(true);
    EXPECT_TRUE(f->IsMoving());
    EXPECT_LT(glm::length(f->GetObject().Position() - Vec3(5, 0, 0)), 1e-4f);
    const float length = f->Length();
    // The straight line from end to end is 10 and the chords between the points add up to about
    // 11.9.
    EXPECT_GT(length, 10.0f);
    EXPECT_LT(length, 13.0f);
    Step(30);  // 0.5 s at 20 units a second
    EXPECT_NEAR(f->Travelled(), 10, 1e-3f);
    EXPECT_GT(f->GetObject().Position().y, 1) << "it flies the arc, not the straight line";
    EXPECT_GT(f->GetObject().Forward().z, 0.5f) << "facing along its travel";
    Step(60);
    EXPECT_FALSE(f->IsMoving());
    EXPECT_LT(glm::length(f->GetObject().Position() - Vec3(5, 0, 10)), 1e-4f);
}

TEST_F(PathFollowerTest, TheCurvePassesThroughEveryPoint) {
    Object* root = Arc();
    Vec3 points[6];
    for (std::size_t i = 0; i < 6; ++i) points[i] = root->Child(i)->Position();
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_LT(glm::length(CatmullRomThrough(points, 6, static_cast<float>(i)) - points[i]), 1e-4f) << i;
    // Between two points it stays near them (no loops on uneven spacing).
    const Vec3 mid = CatmullRomThrough(points, 6, 3.5f);
    // Parameter 3.5 lies between points 3 and 4, so z has to stay between 5 and 8.
    EXPECT_GT(mid.z, points[3].z);
    EXPECT_LT(mid.z, points[4].z);
}

TEST_F(PathFollowerTest, EachShowReadsThePointsWhereTheyAreThen) {
    Object* root = Arc();
    PathFollower* f = Follower(root);
    f->GetObject().SetActive(true);
    Step(120);
    f->GetObject().SetActive(false);
    root->SetLocalScale(Vec3(2));  // stretched, as the shooting screen aims the arc
    f->GetObject().SetActive(true);
    // A distance far beyond the length is held at the last point, whose z of 10 the root's scale
    // doubles.
    EXPECT_NEAR(f->PointAt(1e9f).z, 20, 1e-3f);
    EXPECT_NEAR(f->Travelled(), 0, 1e-6f);
}

TEST_F(PathFollowerTest, WithoutStartOnEnableOrPointsItStaysPut) {
    PathFollower* idle = Follower(Arc(), /*start=*/false);
    idle->GetObject().SetActive(true);
    EXPECT_FALSE(idle->IsMoving());
    EXPECT_TRUE(idle->Play());

    Object* lonely = world.CreateObject("Lonely");
    world.CreateObject("OnlyPoint", lonely);
    PathFollower* one = Follower(lonely);
    one->GetObject().SetActive(true);
    EXPECT_FALSE(one->IsMoving()) << "a path needs two points";
    Step();
}

}  // namespace
}  // namespace engine
