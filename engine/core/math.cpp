#include "engine/core/math.hpp"

#include <bit>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace engine {

namespace {

// The angles wrapped here come from asin and atan2, so they lie within a half turn of zero, where
// fmod would hand them back unchanged: it is skipped for them (the answer is the same).
float Wrap360(float degrees) {
    float r = std::fabs(degrees) < 360.0f ? degrees : std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;  // fmod of a tiny negative can round up to 360
    return r;
}

}  // namespace

Quat QuatIdentity() { return Quat(1, 0, 0, 0); }

Quat QuatAngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis));
}

Quat QuatAboutY(float degrees) {
    const float half = degrees * kDegToRad * 0.5f;
    return Quat(std::cos(half), 0, std::sin(half), 0);
}

Quat TurnYaw(const Quat& yawOnly, float degrees) { return TurnYaw(yawOnly, QuatAboutY(degrees)); }

Quat TurnYaw(const Quat& yawOnly, const Quat& step) {
    Quat r = glm::normalize(step * yawOnly);
    if (r.y < 0 || (r.y == 0 && r.w < 0)) r = -r;
    return r;
}

namespace {
// glm::angleAxis, with the turn by +0 (most angles of most Euler triples) known without a sine:
// cos(+0) is 1 and sin(+0) is +0, so it is the same quaternion to the bit.
Quat AxisTurn(float radians, const Vec3& axis) {
    if (std::bit_cast<std::uint32_t>(radians) == 0) return Quat(1.0f, axis * 0.0f);
    return glm::angleAxis(radians, axis);
}
}  // namespace

Quat QuatFromEuler(const Vec3& e) {
    // World-axis order z, x, y: q = qy * qx * qz.
    const Quat qx = AxisTurn(e.x * kDegToRad, Vec3(1, 0, 0));
    const Quat qy = AxisTurn(e.y * kDegToRad, Vec3(0, 1, 0));
    const Quat qz = AxisTurn(e.z * kDegToRad, Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

Vec3 EulerFromQuat(const Quat& qIn) {
    const Quat q = glm::normalize(qIn);
    const Vec3 f = q * Vec3(0, 0, 1);
    const Vec3 r = q * Vec3(1, 0, 0);
    const Vec3 u = q * Vec3(0, 1, 0);
    // forward = (sin y cos x, -sin x, cos y cos x); right.y = sin z cos x; up.y = cos z cos x
    const float sinPitch = glm::clamp(-f.y, -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw;
    float roll;
    if (std::abs(sinPitch) > 0.99999f) {
        // Looking straight up or down: roll and yaw share an axis; put it all in yaw.
        roll = 0;
        yaw = std::atan2(-r.z, r.x);
    } else {
        yaw = std::atan2(f.x, f.z);
        roll = std::atan2(r.y, u.y);
    }
    return {Wrap360(pitch * kRadToDeg), Wrap360(yaw * kRadToDeg), Wrap360(roll * kRadToDeg)};
}

Quat QuatLookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    const float len = glm::length(forwardIn);
    if (len < 1e-6f) return QuatIdentity();
    const Vec3 f = forwardIn / len;
    Vec3 up = upIn;
    if (std::abs(glm::dot(glm::normalize(up), f)) > 0.9999f) {
        up = std::abs(f.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
    }
    // Left-handed basis: right = up x forward.
    const Vec3 r = glm::normalize(glm::cross(up, f));
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: where +x, +y, +z go
    return glm::normalize(glm::quat_cast(m));
}

Vec3 ForwardOf(const Quat& q) { return q * Vec3(0, 0, 1); }
Vec3 RightOf(const Quat& q) { return q * Vec3(1, 0, 0); }
Vec3 UpOf(const Quat& q) { return q * Vec3(0, 1, 0); }

}  // namespace engine
