/*
 * Draws a mesh into a small transparent picture, and can turn a picture grey. RenderIcon measures
 * the turned model, places a camera that just contains it, renders offscreen at a multiple of the
 * wanted size, then passes the pixels through Shrink and Trim. The bounds come from the CPU mesh
 * while the drawing uses the uploaded one, so both must describe the same model. MakeGrey works in
 * place on any RGBA bitmap and does not depend on the rest.
 */
#include "engine/render/icon_render.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr int kMaxPixels = 4096;  // the drawn (supersampled) picture's longer side
constexpr std::uint8_t kSeen = 8; // alpha above this counts as part of the model when trimming

// Starts inside out, so the first point sets both corners.
struct Box {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};
};

// Turns every vertex rather than the corners of an unturned box, which gives the tightest fit.
Box TurnedBounds(const MeshData& mesh, const glm::quat& rotation) {
    Box box;
    for (const glm::vec3& p : mesh.positions) {
        const glm::vec3 q = rotation * p;
        box.min = glm::min(box.min, q);
        box.max = glm::max(box.max, q);
    }
    return box;
}

// Averages each factor × factor block, weighting colours by alpha so the transparent background
// does not darken the edges.
Bitmap Shrink(const Bitmap& big, int factor) {
    Bitmap small;
    // Whole division drops leftover pixels; RenderIcon passes exact multiples of the factor.
    small.width = big.width / factor;
    small.height = big.height / factor;
    small.rgba.assign(static_cast<std::size_t>(small.width) * static_cast<std::size_t>(small.height) * 4, 0);
    const float samples = static_cast<float>(factor * factor);
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < factor; ++sy)
                for (int sx = 0; sx < factor; ++sx) {
                    const std::size_t i = (static_cast<std::size_t>(y * factor + sy) * static_cast<std::size_t>(big.width) +
                                           static_cast<std::size_t>(x * factor + sx)) * 4;
                    const float alpha = big.rgba[i + 3];
                    r += big.rgba[i] * alpha;
                    g += big.rgba[i + 1] * alpha;
                    b += big.rgba[i + 2] * alpha;
                    a += alpha;
                }
            std::uint8_t* out = &small.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(small.width) + static_cast<std::size_t>(x)) * 4];
            // One opaque red pixel among three clear ones keeps red 255 and gets alpha 64. A fully
            // clear block stays zero, which avoids dividing by zero.
            if (a > 0) {
                out[0] = static_cast<std::uint8_t>(std::lround(r / a));
                out[1] = static_cast<std::uint8_t>(std::lround(g / a));
                out[2] = static_cast<std::uint8_t>(std::lround(b / a));
            }
            out[3] = static_cast<std::uint8_t>(std::lround(a / samples));
        }
    return small;
}

// Cuts the picture to what was drawn plus `border` pixels each side. False when nothing was.
bool Trim(const Bitmap& image, int border, Bitmap& out) {
    // The bounds start reversed; x1 stays -1 when no pixel passes the threshold.
    int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4 + 3] > kSeen) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return false;
    // Columns 10 to 19 with a border of 2 give a width of 14. The zero fill below makes the border
    // transparent.
    out.width = x1 - x0 + 1 + 2 * border;
    out.height = y1 - y0 + 1 + 2 * border;
    out.rgba.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4, 0);
    const std::size_t row = static_cast<std::size_t>(x1 - x0 + 1) * 4;
    for (int y = y0; y <= y1; ++y)
        std::copy_n(image.rgba.begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x0)) * 4),
                    row,
                    out.rgba.begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(y - y0 + border) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(border)) * 4));
    return true;
}

}  // namespace

// `out` is written only on success. False means an empty id or mesh, a failed or wrongly sized
// read-back, or a picture with nothing visible in it.
bool RenderIcon(Renderer& renderer, MeshId gpuMesh, const MeshData& mesh, const IconView& view, Bitmap& out) {
    if (!gpuMesh.Valid() || mesh.positions.empty()) return false;
    const glm::quat rotation = glm::normalize(view.rotation);
    const Box box = TurnedBounds(mesh, rotation);
    const glm::vec3 centre = (box.min + box.max) * 0.5f;
    // The floor keeps a flat model from giving a zero height to divide by.
    const glm::vec3 half = glm::max((box.max - box.min) * 0.5f, glm::vec3(1e-3f));

    // The picture takes the turned model's aspect; its longer side is `size` before trimming.
    const int size = std::max(view.size, 8);
    // Size 512 allows at most 8 samples a side; sizes above 4096 fall back to 1.
    const int factor = std::clamp(view.supersample, 1, std::max(1, kMaxPixels / size));
    const float aspect = half.x / half.y;
    // Aspect 2 at size 256 gives 256 × 128. The shorter side never goes below 8 pixels, however
    // thin the model.
    const int width = aspect >= 1 ? size : std::max(8, static_cast<int>(std::lround(static_cast<float>(size) * aspect)));
    const int height = aspect >= 1 ? std::max(8, static_cast<int>(std::lround(static_cast<float>(size) / aspect))) : size;

    // Back far enough that the box's near face fits the narrow view, with room for the margin.
    const float tanHalf = std::tan(glm::radians(view.fovYDegrees) * 0.5f);
    const float room = 1 + 4 * std::max(view.margin, 0.0f);
    // The field of view is vertical, so the half width is scaled by height over width to compare
    // it with the half height. The two differ mainly when rounding or the 8 pixel minimum changes
    // the aspect. With half height 1, a 90 degree view and margin 0.05, room is 1.2 and fit is
    // 1.2.
    const float fit = std::max(half.y, half.x * static_cast<float>(height) / static_cast<float>(width)) * room / tanHalf;
    // Fit is measured to the box's near face, which lies half.z in front of the centre.
    const float distance = half.z + fit;

    FrameDesc frame;
    frame.transparent = true;
    frame.light = view.light;
    frame.fog.end = frame.fog.start;  // no fog
    frame.camera.position = {0, 0, -distance};
    frame.camera.fovYDegrees = view.fovYDegrees;
    // The near plane sits at most halfway to the near face, unless the 0.01 floor applies, and the
    // far plane lies beyond the back face, so the model is not clipped.
    frame.camera.nearPlane = std::max(0.01f, fit * 0.5f);
    frame.camera.farPlane = distance + 2 * half.z + 1;
    DrawItem item;
    item.mesh = gpuMesh;
    item.world = glm::mat4_cast(rotation);
    // The centre was measured after turning, so the shift must be applied after the rotation; the
    // other order would move the model off centre.
    item.world = glm::translate(glm::mat4(1), -centre) * item.world;
    frame.items.push_back(item);

    renderer.RenderOffscreen(frame, width * factor, height * factor);
    Bitmap big;
    if (!renderer.ReadPixels(big) || big.width != width * factor || big.height != height * factor) return false;
    const Bitmap small = factor > 1 ? Shrink(big, factor) : big;
    // Measured in final pixels, after shrinking: margin 0.05 at size 256 gives 13. At least one
    // clear pixel remains round the model.
    const int border = std::max(1, static_cast<int>(std::lround(view.margin * static_cast<float>(size))));
    return Trim(small, border, out);
}

// Maps brightness onto the range from dark to light, tints it, then blends back `keep` of the
// original colour: 0 is fully grey, 1 leaves the colours as they were. Alpha is untouched.
void MakeGrey(Bitmap& image, const GreyLook& look) {
    const float keep = std::clamp(look.keep, 0.0f, 1.0f);
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        // Taken before the loop below overwrites the channels. The weights sum to 1, so the result
        // stays within 0 to 1.
        const float brightness = (0.3f * image.rgba[i] + 0.59f * image.rgba[i + 1] + 0.11f * image.rgba[i + 2]) / 255.0f;
        const float grey = look.dark + (look.light - look.dark) * brightness;
        for (std::size_t c = 0; c < 3; ++c) {
            const float v = grey * look.tint[static_cast<glm::length_t>(c)] * (1 - keep) + image.rgba[i + c] / 255.0f * keep;
            // A tint or light above 1 can overshoot a byte, and the cast would wrap without the
            // clamp.
            image.rgba[i + c] = static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0f), 0L, 255L));
        }
    }
}

}  // namespace engine
