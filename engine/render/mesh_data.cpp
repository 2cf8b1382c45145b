/*
 * Empties a mesh for reuse and checks that its arrays agree with each other, reporting the first
 * problem found as text.
 */
#include "engine/render/mesh_data.hpp"

#include <fmt/format.h>

namespace engine {

void MeshData::Clear() {
    positions.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
}

std::string ValidateMesh(const MeshData& mesh) {
    const std::size_t n = mesh.positions.size();
    // Checked first, because n is unsigned and the n - 1 in the last message would wrap round for
    // an empty mesh.
    if (n == 0) return "it has no vertices";
    if (mesh.normals.size() != n) return fmt::format("it has {} normals for {} positions", mesh.normals.size(), n);
    if (!mesh.uvs.empty() && mesh.uvs.size() != n) return fmt::format("it has {} uvs for {} positions", mesh.uvs.size(), n);
    if (!mesh.colors.empty() && mesh.colors.size() != n)
        return fmt::format("it has {} colours for {} positions", mesh.colors.size(), n);
    if (mesh.indices.empty() || mesh.indices.size() % 3 != 0)
        return fmt::format("its {} indices are not whole triangles", mesh.indices.size());
    // Indices count from 0, so with 4 vertices index 3 passes and index 4 is reported.
    for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
        if (mesh.indices[i] >= n) return fmt::format("index {} is {}, past the last vertex {}", i, mesh.indices[i], n - 1);
    }
    return {};
}

}  // namespace engine
