// Effect looks: the flashes of hits, shots and reloads, blasts, breaking stone and brass, and
// flames. Each is a bright burst around its origin; the effect's clip grows and shrinks it.

#include "content/models/model_groups.hpp"
#include "content/models/models.hpp"
#include "content/models/palette.hpp"
#include "content/models/shape_kit.hpp"

#include <cmath>

namespace trailshot::models {
namespace {

namespace p = palette;
constexpr float kPi = 3.14159265f;

// Directions spread evenly over a sphere (a golden-angle spiral), so every burst looks full.
glm::vec3 Spread(int i, int count) {
    const float y = 1 - 2 * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    const float r = std::sqrt(std::max(0.0f, 1 - y * y));
    const float a = static_cast<float>(i) * 2.39996f;
    return {std::cos(a) * r, y, std::sin(a) * r};
}

// A glowing core with spikes: hits, shots, reloads and blasts.
MeshData Flash(const glm::vec4& core, const glm::vec4& rays, float size, int spikes) {
    MeshBuilder b;
    AddBall(b, {0, 0, 0}, size * 0.45f, core, 10, 6);
    for (int i = 0; i < spikes; ++i) AddCone(b, Spread(i, spikes) * size * 0.3f, Spread(i, spikes) * size, size * 0.14f, rays, 5);
    return b.Take();
}

// Pieces flying apart: stone chips and blocks, bits of a broken bullet.
MeshData Pieces(const glm::vec4& color, const glm::vec4& flash, float size, int count) {
    MeshBuilder b;
    AddBall(b, {0, 0, 0}, size * 0.3f, flash, 8, 5);
    for (int i = 0; i < count; ++i) {
        const glm::vec3 d = Spread(i, count);
        const float s = size * (0.16f + 0.06f * static_cast<float>(i % 3));
        AddBox(b, d * size * 0.75f, {s, s * 0.8f, s * 1.1f}, color, {static_cast<float>(i) * 47, static_cast<float>(i) * 31, 0});
    }
    return b.Take();
}

// Flames standing on the origin: a few tongues around a bright heart.
MeshData Flames(float size) {
    MeshBuilder b;
    AddCone(b, {0, 0, 0}, {0, size * 1.3f, 0}, size * 0.4f, p::kHazardYellow, 8);
    for (int i = 0; i < 5; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 5;
        const glm::vec3 base{std::cos(a) * size * 0.3f, 0, std::sin(a) * size * 0.3f};
        AddCone(b, base, base + glm::vec3(0, size * (0.7f + 0.1f * static_cast<float>(i % 2)), 0), size * 0.22f,
                glm::vec4(1, 0.42f, 0.08f, 1), 6);
    }
    return b.Take();
}

}  // namespace

void RegisterEffectModels(engine::MeshLibrary& library) {
    const glm::vec4 white{1, 1, 0.92f, 1}, gold{1, 0.82f, 0.25f, 1}, orange{1, 0.55f, 0.12f, 1};
    const glm::vec4 stone{0.62f, 0.58f, 0.52f, 1}, brass{0.9f, 0.68f, 0.25f, 1};
    Register(library, kEffReload, Flash(white, glm::vec4(0.55f, 0.85f, 1, 1), 0.35f, 8));
    Register(library, kEffMuzzleFlash, Flash(white, orange, 0.55f, 10));
    Register(library, kEffBulletHit, Flash(white, gold, 0.45f, 10));
    Register(library, kEffBulletBreak, Pieces(brass, gold, 0.5f, 7));
    Register(library, kEffBombSmall, Flash(gold, orange, 1.0f, 12));
    Register(library, kEffBombMedium, Flash(gold, orange, 1.5f, 14));
    Register(library, kEffBombLarge, Flash(gold, orange, 2.2f, 16));
    Register(library, kEffStoneChips, Pieces(stone, gold, 0.8f, 8));
    Register(library, kEffStoneBlocks, Pieces(stone, orange, 1.2f, 9));
    Register(library, kEffCollapse, Pieces(stone, orange, 2.0f, 12));
    Register(library, kEffFireSmall, Flames(0.8f));
    Register(library, kEffFireLarge, Flames(1.3f));
}

}  // namespace trailshot::models
