#pragma once
// The renderer's uploaded meshes and textures, addressed by MeshId and TextureId (internal).

#include "engine/render/mesh_data.hpp"
#include "engine/render/render_types.hpp"

#include <epoxy/gl.h>

#include <span>
#include <string>
#include <vector>

namespace engine {

struct GpuMesh {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
};

// Interleaved vertex of a mesh: position, normal, uv, colour.
struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
};

class GpuResources {
public:
    // `instanceBuffer` feeds the per-instance attributes (locations 4 to 8) of every mesh VAO.
    explicit GpuResources(GLuint instanceBuffer);
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    MeshId AddMesh(const MeshData& mesh, std::string& error);
    TextureId AddTexture(int width, int height, std::span<const std::uint8_t> rgba, TextureWrap wrap, TextureFilter filter,
                         std::string& error);

    std::uint32_t MeshCount() const { return static_cast<std::uint32_t>(meshes_.size()); }
    const GpuMesh& Mesh(MeshId id) const { return meshes_[id.value - 1]; }
    GLuint Texture(TextureId id) const;  // the white texture for none or unknown
    GLuint White() const { return white_; }
    // Points the instance attributes of `mesh` at instance number `first` of the instance buffer.
    void BindInstances(const GpuMesh& mesh, int first) const;

private:
    GLuint instanceBuffer_;
    GLuint white_ = 0;
    std::vector<GpuMesh> meshes_;
    std::vector<GLuint> textures_;
    std::vector<MeshVertex> scratch_;
};

}  // namespace engine
