/*
 * Turns positions, angles and end points into matrices, and uses them to add coloured generator
 * parts to a caller's MeshBuilder. Boxes and balls go through Place; rods and cones go through
 * Along, which gets its turn from RotationFromTo. Register is the last step, checking the finished
 * mesh before the library takes it.
 */
#include "content/models/shape_kit.hpp"

#include "engine/util/log.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <numbers>
#include <string>

namespace trailshot::models {

// Read right to left: a point is scaled on the part's own axes, rolled, pitched, yawed, then
// moved.
glm::mat4 Place(const glm::vec3& position, const glm::vec3& eulerDegrees, const glm::vec3& scale) {
    const glm::quat yaw = glm::angleAxis(glm::radians(eulerDegrees.y), glm::vec3(0, 1, 0));
    const glm::quat pitch = glm::angleAxis(glm::radians(eulerDegrees.x), glm::vec3(1, 0, 0));
    const glm::quat roll = glm::angleAxis(glm::radians(eulerDegrees.z), glm::vec3(0, 0, 1));
    return glm::translate(glm::mat4(1), position) * glm::mat4_cast(yaw * pitch * roll) * glm::scale(glm::mat4(1), scale);
}

// Builds the shortest turn without trigonometry: (1 + cos, cross) is the half-angle quaternion
// times a common factor, which normalizing removes. From +y to +x, d is 0 and c is (0, 0, -1), a
// quarter turn about -z. Neither vector may be zero.
glm::quat RotationFromTo(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 a = glm::normalize(from), b = glm::normalize(to);
    const float d = glm::dot(a, b);
    // Near opposite, 1 + d and the cross product both shrink to zero and leave no usable axis.
    if (d < -0.9999f) {
        // Opposite: half a turn about any axis square to `from`.
        glm::vec3 axis = glm::cross(a, glm::vec3(1, 0, 0));
        // A vector along x gives a zero cross product, so z stands in.
        if (glm::length(axis) < 1e-3f) axis = glm::cross(a, glm::vec3(0, 0, 1));
        return glm::angleAxis(std::numbers::pi_v<float>, glm::normalize(axis));
    }
    const glm::vec3 c = glm::cross(a, b);
    return glm::normalize(glm::quat(1 + d, c.x, c.y, c.z));
}

glm::mat4 Along(const glm::vec3& position, const glm::vec3& direction, const glm::vec3& scale) {
    return glm::translate(glm::mat4(1), position) * glm::mat4_cast(RotationFromTo({0, 1, 0}, direction)) *
           glm::scale(glm::mat4(1), scale);
}

// The midpoint placement relies on the cylinder being centred on its origin. The end points must
// differ, or there is no direction to normalize.
void AddRod(MeshBuilder& b, const glm::vec3& from, const glm::vec3& to, float radius, const glm::vec4& color, int segments) {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    b.Add(engine::MakeCylinder(radius, length, segments), Along((from + to) * 0.5f, d), color);
}

// Order matters: swapping base and tip flips the cone.
void AddCone(MeshBuilder& b, const glm::vec3& base, const glm::vec3& tip, float radius, const glm::vec4& color, int segments) {
    const glm::vec3 d = tip - base;
    const float length = glm::length(d);
    b.Add(engine::MakeCone(radius, length, segments), Along((base + tip) * 0.5f, d), color);
}

void AddBox(MeshBuilder& b, const glm::vec3& centre, const glm::vec3& size, const glm::vec4& color, const glm::vec3& eulerDegrees) {
    b.Add(engine::MakeBox(size), Place(centre, eulerDegrees), color);
}

void AddBall(MeshBuilder& b, const glm::vec3& centre, float radius, const glm::vec4& color, int segments, int rings,
             const glm::vec3& scale) {
    b.Add(engine::MakeSphere(radius, segments, rings), Place(centre, {0, 0, 0}, scale), color);
}

// A mesh that fails validation is logged and skipped, so the remaining models still register.
void Register(engine::MeshLibrary& library, std::string_view name, MeshData mesh) {
    if (const std::string problem = engine::ValidateMesh(mesh); !problem.empty()) {
        engine::Log::Error("model '{}' cannot be drawn: {}", name, problem);
        return;
    }
    library.AddMesh(std::string(name), std::move(mesh));
}

}  // namespace trailshot::models
