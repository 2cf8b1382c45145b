#pragma once
// Handles and materials shared by the renderer's public interface. No OpenGL type appears here.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>

namespace engine {

// Index + 1 into the renderer's mesh table; 0 is "no mesh".
struct MeshId {
    std::uint32_t value = 0;
    bool Valid() const { return value != 0; }
    friend bool operator==(MeshId, MeshId) = default;
};

// Index + 1 into the renderer's texture table; 0 is "no texture" (plain colour).
struct TextureId {
    std::uint32_t value = 0;
    bool Valid() const { return value != 0; }
    friend bool operator==(TextureId, TextureId) = default;
};

enum class TextureWrap : std::uint8_t { Repeat, Clamp };
enum class TextureFilter : std::uint8_t { Linear, Nearest };

struct Material {
    glm::vec4 color{1, 1, 1, 1};  // RGBA 0..1, multiplied with the vertex colour and the texture
    TextureId texture{};
    glm::vec2 uvScale{1, 1};
    glm::vec2 uvOffset{0, 0};  // scroll: add frame time × speed here for moving water or arrows
    float emissive = 0;        // 0 lit, 1 shows the full colour regardless of light
    bool blend = false;        // alpha blending; drawn after opaque items, far to near
    bool unlit = false;
    bool doubleSided = false;
};

}  // namespace engine
