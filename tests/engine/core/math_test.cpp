#include "engine/core/math.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace engine {
namespace {

// Compares axis by axis, so a failure names the component that is off.
void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Euler, YawTurnsForwardTowardRight) {
    struct Case {
        float yaw;
        Vec3 forward;
        Vec3 right;
    };
    const Case cases[] = {
        {0, {0, 0, 1}, {1, 0, 0}},
        {90, {1, 0, 0}, {0, 0, -1}},
        {180, {0, 0, -1}, {-1, 0, 0}},
        {270, {-1, 0, 0}, {0, 0, 1}},
        {-90, {-1, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        const Quat q = QuatFromEuler({0, c.yaw, 0});
        ExpectNear(ForwardOf(q), c.forward);
        ExpectNear(RightOf(q), c.right);
    }
}

TEST(Euler, PitchDownAndRollOrder) {
    // Positive pitch tips the nose down; roll happens about z before the pitch and the yaw.
    ExpectNear(ForwardOf(QuatFromEuler({90, 0, 0})), {0, -1, 0});
    ExpectNear(UpOf(QuatFromEuler({0, 0, 90})), {-1, 0, 0});
    // roll 90 then yaw 90: up goes to -x by the roll, then the yaw turns -x into +z
    ExpectNear(UpOf(QuatFromEuler({0, 90, 90})), {0, 0, 1});
}

TEST(Euler, RoundTripsInto0To360) {
    const Vec3 cases[] = {{10, 20, 30}, {350, 45, 5}, {0, 270, 0}, {30, 300, 200}, {80, 10, 0}};
    for (const Vec3& e : cases) {
        SCOPED_TRACE(::testing::Message() << e.x << "," << e.y << "," << e.z);
        const Vec3 back = EulerFromQuat(QuatFromEuler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        const Quat a = QuatFromEuler(e);
        const Quat b = QuatFromEuler(back);
        // Different angles can describe one rotation, and q and -q turn alike, so the quaternions
        // are compared by the size of their dot product rather than the angles by value.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << "same rotation";
    }
    // -90 comes back as 270, since results are brought into the range from 0 up to but not
    // including 360.
    ExpectNear(EulerFromQuat(QuatFromEuler({0, -90, 0})), {0, 270, 0});
    ExpectNear(EulerFromQuat(QuatFromEuler({-10, 0, 0})), {350, 0, 0});
}

// Saved scenes and replays hold rotations made from angles: a turn worked out from angles with
// zeros among them (most are) is, to the bit, the product of the three axis turns.
TEST(Euler, AnglesWithZerosTurnToTheBitAsTheProductOfTheAxisTurns) {
    const Vec3 cases[] = {{0, 12, 0}, {0, -7.25f, 0}, {-0.0f, 30, 0}, {0, 0, -0.0f}, {45, 0, 0},
                          {0, 0, 90}, {0, 0, 0}, {-0.0f, -0.0f, -0.0f}, {10, 0, 20}, {0.0f, 1e-30f, 0}};
    for (const Vec3& e : cases) {
        SCOPED_TRACE(::testing::Message() << e.x << "," << e.y << "," << e.z);
        const Quat qx = glm::angleAxis(e.x * kDegToRad, Vec3(1, 0, 0));
        const Quat qy = glm::angleAxis(e.y * kDegToRad, Vec3(0, 1, 0));
        const Quat qz = glm::angleAxis(e.z * kDegToRad, Vec3(0, 0, 1));
        const Quat expected = glm::normalize(qy * qx * qz);
        const Quat q = QuatFromEuler(e);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(std::bit_cast<std::uint32_t>(q[i]), std::bit_cast<std::uint32_t>(expected[i])) << i;
    }
}

TEST(Euler, LookRotationFacesTheTarget) {
    ExpectNear(ForwardOf(QuatLookRotation({1, 0, 0})), {1, 0, 0});
    ExpectNear(EulerFromQuat(QuatLookRotation({1, 0, 0})), {0, 90, 0});
    ExpectNear(UpOf(QuatLookRotation({0, 0, -1})), {0, 1, 0});
    ExpectNear(ForwardOf(QuatLookRotation({0, -1, 0})), {0, -1, 0});  // straight down is fine
}

}  // namespace
}  // namespace engine
