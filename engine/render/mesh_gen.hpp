#pragma once
// Procedural low-poly meshes, centred on the origin with y up, and a builder that combines parts
// (each with its own transform and colour) into one model.

#include "engine/render/mesh_data.hpp"

#include <glm/mat4x4.hpp>

namespace engine {

MeshData MakeBox(const glm::vec3& size);
// A wedge on a size.x × size.z base: full height at +z, sloping down to the floor at -z.
MeshData MakeRamp(const glm::vec3& size);
MeshData MakeCylinder(float radius, float height, int segments = 16);  // along y, capped
MeshData MakeCone(float radius, float height, int segments = 16);      // base at -height/2, tip up
MeshData MakeDisc(float radius, int segments = 24);                    // facing +y
MeshData MakeRing(float innerRadius, float outerRadius, int segments = 24);  // flat annulus facing +y
MeshData MakeTorus(float majorRadius, float minorRadius, int majorSegments = 24, int minorSegments = 12);  // around y
MeshData MakeSphere(float radius, int segments = 16, int rings = 10);
MeshData MakeCapsule(float radius, float height, int segments = 16, int rings = 4);  // total height along y
// A size.x × size.y rectangle in the xz plane facing +y; uv runs 0..tiles across it.
MeshData MakePlane(const glm::vec2& size, const glm::vec2& tiles = {1, 1}, int subdivisions = 1);

class MeshBuilder {
public:
    // Appends `part` moved by `transform` and tinted by `color` (multiplied with its own colours).
    MeshBuilder& Add(const MeshData& part, const glm::mat4& transform, const glm::vec4& color = {1, 1, 1, 1});
    const MeshData& Mesh() const { return mesh_; }
    MeshData Take() { return std::move(mesh_); }

private:
    MeshData mesh_;
};

}  // namespace engine
