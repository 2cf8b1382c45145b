#pragma once
// Triangle mesh on the CPU side: what the generators build and Renderer::AddMesh uploads.
// Front faces wind so that cross(b - a, c - a) points out of the surface in our left-handed world.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;  // one per position
    std::vector<glm::vec2> uvs;      // empty, or one per position
    std::vector<glm::vec4> colors;   // empty (white), or one per position
    std::vector<std::uint32_t> indices;

    std::size_t TriangleCount() const { return indices.size() / 3; }
    void Clear();
};

// Empty when the mesh can be drawn, otherwise the reason it cannot.
std::string ValidateMesh(const MeshData& mesh);

}  // namespace engine
