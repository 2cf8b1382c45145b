#pragma once
// Everything the renderer draws in one frame, as plain data. Keep one FrameDesc alive and Clear()
// it each frame: the vectors keep their capacity, so filling it does not allocate once warm.
// Texts are views: the strings they point at must live until Renderer::Render returns.

#include "engine/render/render_types.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string_view>
#include <vector>

namespace engine {

// Our world: left-handed, y up, the camera looks along its own +z.
struct CameraDesc {
    glm::vec3 position{0, 0, 0};
    glm::quat rotation{1, 0, 0, 0};
    float fovYDegrees = 60;
    float nearPlane = 0.1f;
    float farPlane = 500;
    float aspect = 0;  // width / height; 0 takes the target's
};

struct LightDesc {
    glm::vec3 direction{-0.35f, -0.8f, 0.45f};  // the way the light travels
    glm::vec3 color{1.0f, 0.97f, 0.9f};
    glm::vec3 ambient{0.55f, 0.6f, 0.7f};
};

struct SkyDesc {
    glm::vec3 top{0.32f, 0.62f, 0.98f};
    glm::vec3 horizon{0.78f, 0.9f, 1.0f};
};

struct FogDesc {
    glm::vec3 color{0.78f, 0.9f, 1.0f};
    float start = 60;
    float end = 220;  // end <= start turns fog off
};

struct DrawItem {
    MeshId mesh{};
    glm::mat4 world{1};  // translate × rotate × scale in our world (no shear)
    Material material{};
};

// A soft dark disc on the ground under an object.
struct BlobShadow {
    glm::vec3 position{0, 0, 0};  // on the ground
    float radius = 0.5f;
};

struct Particle {
    glm::vec3 position{0, 0, 0};
    float size = 0.2f;  // world units across
    glm::vec4 color{1, 1, 1, 1};
};

enum class FontStyle : std::uint8_t { Bold, Regular };
enum class HAlign : std::uint8_t { Left, Centre, Right };
enum class VAlign : std::uint8_t { Top, Middle, Bottom };

struct WorldText {
    glm::vec3 position{0, 0, 0};  // the text's middle (or its top or bottom edge, by `vAlign`)
    glm::quat rotation{1, 0, 0, 0};  // reads along its +x, faces -z (toward a camera looking along +z)
    std::string_view text;
    float height = 1;     // world units per line
    int pixelSize = 64;   // glyph raster size: sharper when larger
    glm::vec4 color{1, 1, 1, 1};
    FontStyle style = FontStyle::Bold;
    bool billboard = true;  // face the camera, ignoring `rotation`
    glm::vec4 outline{0, 0, 0, 0};  // a rim around the letters; alpha 0 draws none
    float minScreenPixels = 0;      // a far text grows so a line is never shorter on screen than this
    VAlign vAlign = VAlign::Middle;  // at `position`: the text's middle, its top or its bottom
};

enum class UiKind : std::uint8_t { Quad, Text, ClipBegin, ClipEnd };
enum class FillMode : std::uint8_t { None, Horizontal, Vertical, Radial };

// Screen UI on the 720 × 1280 reference canvas (origin bottom-left, y up). Drawn in list order.
struct UiItem {
    UiKind kind = UiKind::Quad;
    glm::vec2 center{360, 640};  // reference pixels
    glm::vec2 size{100, 100};
    float rotationDegrees = 0;   // counter-clockwise
    glm::vec4 color{1, 1, 1, 1};
    // Quad
    TextureId image{};  // none: solid colour
    glm::vec4 uvRect{0, 0, 1, 1};  // u0 v0 u1 v1 of the image
    FillMode fill = FillMode::None;
    float fillAmount = 1;  // horizontal from the left, vertical from the bottom, radial clockwise from the top
    // Text: laid out inside the rect
    std::string_view text;
    float fontSize = 40;  // reference pixels
    FontStyle style = FontStyle::Bold;
    HAlign hAlign = HAlign::Centre;
    VAlign vAlign = VAlign::Middle;
    bool wrap = false;
    // ClipBegin: everything up to the matching ClipEnd is cut to the (unrotated) rect.
};

struct FrameDesc {
    CameraDesc camera;
    // No sky: the picture starts transparent and only the items cover it (model icons).
    bool transparent = false;
    LightDesc light;
    SkyDesc sky;
    FogDesc fog;
    std::vector<DrawItem> items;
    std::vector<BlobShadow> shadows;
    std::vector<Particle> particles;
    std::vector<WorldText> worldTexts;
    std::vector<UiItem> ui;

    void Clear() {
        items.clear();
        shadows.clear();
        particles.clear();
        worldTexts.clear();
        ui.clear();
    }
};

struct RenderStats {
    int drawCalls = 0;
    long long triangles = 0;
    int instances = 0;      // 3D items drawn
    int skippedItems = 0;   // items with an unknown mesh
};

}  // namespace engine
