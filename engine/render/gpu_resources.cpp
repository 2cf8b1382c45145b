/*
 * Uploads meshes and textures to GL and hands out ids that are one more than the index in their
 * vector, leaving 0 for none. Entries stay until the destructor, so an id keeps its meaning for
 * the object's lifetime. Each mesh has its own vertex array, which combines its static vertex
 * buffer with the one instance buffer shared by all meshes. BindInstances moves the start within
 * that shared buffer before a draw. All of it needs a current GL context.
 */
#include "engine/render/gpu_resources.hpp"

#include "engine/render/draw_batcher.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>

namespace engine {

// The single white texel lets draws without an image use the same shaders, since multiplying by
// white changes nothing.
GpuResources::GpuResources(GLuint instanceBuffer) : instanceBuffer_(instanceBuffer) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps; without this the texture would be incomplete
    // and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// The instance buffer is left alone because it was passed in, not created here.
GpuResources::~GpuResources() {
    for (const GpuMesh& mesh : meshes_) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertexBuffer);
        glDeleteBuffers(1, &mesh.indexBuffer);
    }
    if (!textures_.empty()) glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
    glDeleteTextures(1, &white_);
}

// Nothing is created on the GPU until the mesh passes validation, so a failure returns an empty id
// with the reason in `error` and leaves nothing to undo.
MeshId GpuResources::AddMesh(const MeshData& data, std::string& error) {
    error = ValidateMesh(data);
    if (!error.empty()) return {};
    scratch_.resize(data.positions.size());
    for (std::size_t i = 0; i < data.positions.size(); ++i) {
        MeshVertex& v = scratch_[i];
        // Absent uvs become 0 and absent colours white, which leaves the instance colour unchanged
        // in the shader. When present, they are read once per position.
        const glm::vec2 uv = data.uvs.empty() ? glm::vec2(0) : data.uvs[i];
        const glm::vec4 c = data.colors.empty() ? glm::vec4(1) : data.colors[i];
        v = {{data.positions[i].x, data.positions[i].y, data.positions[i].z},
             {data.normals[i].x, data.normals[i].y, data.normals[i].z},
             {uv.x, uv.y},
             {c.r, c.g, c.b, c.a}};
    }
    GpuMesh mesh;
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vertexBuffer);
    glGenBuffers(1, &mesh.indexBuffer);
    // The vertex array must be bound first: it records the index buffer binding and the attribute
    // setup that follow.
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(MeshVertex)), scratch_.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    // Each pointer call captures the buffer bound to GL_ARRAY_BUFFER at that moment, so the mesh's
    // vertex buffer must still be bound here.
    const auto attribute = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(MeshVertex, position));
    attribute(1, 3, offsetof(MeshVertex, normal));
    attribute(2, 2, offsetof(MeshVertex, uv));
    attribute(3, 4, offsetof(MeshVertex, color));
    // A mat4 attribute takes four locations, 4 to 7, one per column, and the colour takes 8.
    // Divisor 1 advances them once per instance instead of once per vertex.
    for (GLuint i = 4; i <= 8; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    meshes_.push_back(mesh);
    BindInstances(meshes_.back(), 0);
    // Unbinding keeps later index buffer binds from changing this mesh's vertex array.
    glBindVertexArray(0);
    return MeshId{static_cast<std::uint32_t>(meshes_.size())};
}

// Moves the attribute pointers because GL 3.3 has no draw call with a base instance. With `first`
// 10, instance 0 of the draw reads record 10. The mesh's vertex array stays bound afterwards,
// ready for the draw.
void GpuResources::BindInstances(const GpuMesh& mesh, int first) const {
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const std::size_t base = static_cast<std::size_t>(first) * sizeof(InstanceData);
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<const void*>(base + offsetof(InstanceData, world) + column * sizeof(glm::vec4)));
    }
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), reinterpret_cast<const void*>(base + offsetof(InstanceData, color)));
}

// Checks the size, the byte count and the driver's limit before creating anything, so a refused
// picture leaves no texture behind.
TextureId GpuResources::AddTexture(int width, int height, std::span<const std::uint8_t> rgba, TextureWrap wrap,
                                   TextureFilter filter, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = fmt::format("its size {} × {} is empty", width, height);
        return {};
    }
    // Widened before multiplying so large sizes do not overflow int; 2 × 3 pixels need 24 bytes.
    const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (rgba.size() != expected) {
        error = fmt::format("it has {} bytes where {} × {} RGBA needs {}", rgba.size(), width, height, expected);
        return {};
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width > maxSize || height > maxSize) {
        error = fmt::format("its size {} × {} is over the driver's limit {}", width, height, maxSize);
        return {};
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows come top-first; GL's v runs up, so upload the rows in reverse.
    std::vector<std::uint8_t> flipped(expected);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // With height 3, destination rows 0, 1 and 2 take source rows 2, 1 and 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * row), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    const GLint wrapMode = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);
    if (filter == TextureFilter::Nearest) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    } else {
        // Mipmaps are built from level 0, so this must follow the upload.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    textures_.push_back(texture);
    return TextureId{static_cast<std::uint32_t>(textures_.size())};
}

// Testing for an empty id first also keeps value - 1 from wrapping round.
GLuint GpuResources::Texture(TextureId id) const {
    if (!id.Valid() || id.value > textures_.size()) return white_;
    return textures_[id.value - 1];
}

}  // namespace engine
