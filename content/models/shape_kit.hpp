#pragma once
// Small helpers the model builders share: placing generator parts, pointing them along an axis,
// and registering the finished mesh.

#include "engine/render/mesh_gen.hpp"
#include "engine/view/mesh_library.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <string_view>

namespace trailshot::models {

using engine::MeshBuilder;
using engine::MeshData;

// Translate × rotate × scale, the rotation as yaw / pitch / roll in degrees about the object's
// own y, then x, then z (the game's Euler order).
glm::mat4 Place(const glm::vec3& position, const glm::vec3& eulerDegrees = {0, 0, 0}, const glm::vec3& scale = {1, 1, 1});
// Turns a part built along +y (cylinder, cone, capsule) so its +y points along `direction`.
glm::mat4 Along(const glm::vec3& position, const glm::vec3& direction, const glm::vec3& scale = {1, 1, 1});
glm::quat RotationFromTo(const glm::vec3& from, const glm::vec3& to);

// A cylinder (or cone) between two points, for posts, barrels and spokes.
void AddRod(MeshBuilder& b, const glm::vec3& from, const glm::vec3& to, float radius, const glm::vec4& color, int segments = 8);
void AddCone(MeshBuilder& b, const glm::vec3& base, const glm::vec3& tip, float radius, const glm::vec4& color, int segments = 8);
void AddBox(MeshBuilder& b, const glm::vec3& centre, const glm::vec3& size, const glm::vec4& color,
            const glm::vec3& eulerDegrees = {0, 0, 0});
void AddBall(MeshBuilder& b, const glm::vec3& centre, float radius, const glm::vec4& color, int segments = 10, int rings = 6,
             const glm::vec3& scale = {1, 1, 1});

// Adds (or replaces) the mesh; a mesh that could not be drawn is a bug in the builder.
void Register(engine::MeshLibrary& library, std::string_view name, MeshData mesh);

}  // namespace trailshot::models
