#pragma once
// Vector and rotation types with the world conventions of the game: left-handed, y up, +z forward,
// +x right. A yaw of θ degrees about +y turns +z toward +x. Euler angles (x, y, z) in degrees apply
// roll about z first, then pitch about x, then yaw about y, each about the world axes.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <bit>
#include <cstdint>
#include <cstring>
#include <numbers>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
    Vec4 ToVec4() const { return {r, g, b, a}; }
    static Color FromVec4(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
};

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

Quat QuatIdentity();
// Rotation from Euler degrees in the game's order (roll z, then pitch x, then yaw y about world axes).
Quat QuatFromEuler(const Vec3& eulerDegrees);
// Euler degrees back from a rotation, each component in [0, 360).
Vec3 EulerFromQuat(const Quat& q);
Quat QuatAngleAxis(float degrees, const Vec3& axis);
// Bit for bit: what a kept value is compared with before work is redone (-0 and +0 compare equal
// but are different values to whatever reads the bits).
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A turn about +y alone (no x or z part at all): what QuatFromEuler makes of a yaw with no pitch
// or roll, and what yaw turns of one keep.
inline bool IsYawOnly(const Quat& q) { return q.x == 0 && q.z == 0; }
// A yaw-only rotation turned `degrees` further about +y, without going through Euler angles: the
// rotation QuatFromEuler({0, yaw + degrees, 0}) gives, with its sign (y >= 0, as for a yaw in
// [0, 360)).
Quat TurnYaw(const Quat& yawOnly, float degrees);
// The same with the step given as a turn about +y (see YawStep).
Quat TurnYaw(const Quat& yawOnly, const Quat& step);
// A turn of `degrees` about +y alone.
Quat QuatAboutY(float degrees);

// The last yaw step asked for, kept: a spin at a steady rate and frame time asks for the same one
// frame after frame, and pays for its sine and cosine once.
class YawStep {
public:
    const Quat& Of(float degrees) {
        if (std::bit_cast<std::uint32_t>(degrees) != bits_) {
            bits_ = std::bit_cast<std::uint32_t>(degrees);
            step_ = QuatAboutY(degrees);
        }
        return step_;
    }

private:
    std::uint32_t bits_ = 0xffffffffu;  // no step has these bits (a NaN)
    Quat step_{1, 0, 0, 0};
};
// Turns +z onto `forward`, keeping `up` as up as far as possible.
Quat QuatLookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));

Vec3 ForwardOf(const Quat& q);  // q applied to +z
Vec3 RightOf(const Quat& q);    // q applied to +x
Vec3 UpOf(const Quat& q);       // q applied to +y

// Translation, rotation, scale. (Inline: every placement worked out anew starts with it.)
inline Mat4 ComposeTrs(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1);
    return m;
}

}  // namespace engine
