#pragma once
// Pictures of one model for the screen UI: the model drawn alone on a transparent background,
// framed so it fills the picture, smoothed by drawing it larger and averaging down, and cut to
// its outline plus a thin margin (so a long model gives a wide picture, centred on the model).
// Drawn once when a game loads, not every frame.

#include "engine/render/frame_desc.hpp"
#include "engine/render/mesh_data.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture_gen.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct IconView {
    glm::quat rotation{1, 0, 0, 0};  // how the model is turned before a camera looking along +z
    int size = 256;                  // the picture's longer side, pixels
    int supersample = 3;             // drawn this many times larger, then averaged down
    float fovYDegrees = 16;          // narrow, so the model looks nearly flat
    float margin = 0.03f;            // transparent border, a share of the longer side
    LightDesc light;
};

// Draws `mesh`, uploaded to `renderer` as `gpuMesh`, as `view` says into `out` (RGBA, top row
// first, straight alpha). False when the mesh is empty or nothing was drawn.
bool RenderIcon(Renderer& renderer, MeshId gpuMesh, const MeshData& mesh, const IconView& view, Bitmap& out);

// Grey of every pixel's own brightness: brightness 0 becomes `dark`, 1 becomes `light`, times
// `tint`; `keep` (0..1) of the original colour is mixed back in. Alpha is kept.
struct GreyLook {
    float dark = 0;
    float light = 1;
    glm::vec3 tint{1, 1, 1};
    float keep = 0;
};
void MakeGrey(Bitmap& image, const GreyLook& look);

}  // namespace engine
