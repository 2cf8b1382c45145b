// Power gates and the hazards that cost bullets: saws, nails, nail boards, turntables, bulkheads.

#include "content/models/model_groups.hpp"
#include "content/models/models.hpp"
#include "content/models/palette.hpp"
#include "content/models/shape_kit.hpp"

#include <cmath>
#include <numbers>

namespace trailshot::models {
namespace {

namespace p = palette;
using engine::MakeBox;

constexpr float kPi = std::numbers::pi_v<float>;

// Two posts and a top bar around a 3.2-wide opening, 3 tall. The panel is a separate mesh
// because it is drawn blended.
MeshData GateFrame() {
    MeshBuilder b;
    for (float side : {-1.0f, 1.0f}) {
        AddBox(b, {side * 1.75f, 1.6f, 0}, {0.3f, 3.2f, 0.3f}, p::kGateFrame);
        AddBox(b, {side * 1.75f, 0.08f, 0}, {0.6f, 0.16f, 0.6f}, p::kGunMetal);
    }
    AddBox(b, {0, 3.3f, 0}, {3.8f, 0.35f, 0.35f}, p::kGateFrame);
    return b.Take();
}

MeshData GatePanel(const glm::vec4& color) {
    MeshBuilder b;
    AddBox(b, {0, 1.6f, 0}, {3.2f, 3.1f, 0.06f}, color);
    return b.Take();
}

// A flat toothed blade on a short spindle; it spins about y.
MeshData Saw() {
    MeshBuilder b;
    constexpr int teeth = 12;
    constexpr float radius = 0.7f, y = 0.3f;
    b.Add(engine::MakeCylinder(radius, 0.06f, 24), Place({0, y, 0}), p::kBlade);
    for (int i = 0; i < teeth; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / teeth;
        const glm::vec3 out(std::sin(a), 0, std::cos(a));
        const glm::vec3 side(std::cos(a), 0, -std::sin(a));
        // A tooth is a flattened cone leaning round the rim, so the blade reads as a saw.
        AddCone(b, glm::vec3(0, y, 0) + out * (radius - 0.05f), glm::vec3(0, y, 0) + out * (radius + 0.12f) + side * 0.12f, 0.12f,
                p::kBlade, 4);
    }
    b.Add(engine::MakeCylinder(0.28f, 0.1f, 12), Place({0, y, 0}), p::kHazardRed);
    b.Add(engine::MakeCylinder(0.08f, y, 8), Place({0, y / 2, 0}), p::kDarkSteel);
    return b.Take();
}

MeshData SawRail() {
    MeshBuilder b;
    AddBox(b, {0, 0.02f, 0}, {5, 0.04f, 0.3f}, p::kInk);
    for (float side : {-1.0f, 1.0f}) AddBox(b, {0, 0.04f, side * 0.2f}, {5.1f, 0.08f, 0.1f}, p::kHazardYellow);
    for (float end : {-1.0f, 1.0f}) AddBox(b, {end * 2.55f, 0.05f, 0}, {0.1f, 0.1f, 0.5f}, p::kHazardYellow);
    return b.Take();
}

// A red post with steel spikes all round it; the game spins it about the vertical.
MeshData Nail() {
    MeshBuilder b;
    b.Add(engine::MakeCylinder(0.35f, 0.12f, 12), Place({0, 0.06f, 0}), p::kGunMetal);
    AddRod(b, {0, 0, 0}, {0, 1.1f, 0}, 0.14f, p::kHazardRed, 8);
    for (int level = 0; level < 3; ++level) {
        const float y = 0.35f + 0.3f * static_cast<float>(level);
        for (int i = 0; i < 4; ++i) {
            const float a = kPi / 2 * static_cast<float>(i) + (level % 2) * kPi / 4;
            const glm::vec3 out(std::sin(a), 0, std::cos(a));
            AddCone(b, glm::vec3(0, y, 0) + out * 0.1f, glm::vec3(0, y, 0) + out * 0.55f, 0.07f, p::kSpike, 5);
        }
    }
    AddCone(b, {0, 1.1f, 0}, {0, 1.35f, 0}, 0.1f, p::kSpike, 6);
    return b.Take();
}

MeshData NailBoard() {
    MeshBuilder b;
    AddBox(b, {0, 0.05f, 0}, {3, 0.1f, 2}, p::kHazardYellow);
    for (int i = 0; i < 6; ++i) AddBox(b, {-1.25f + 0.5f * static_cast<float>(i), 0.101f, 0}, {0.25f, 0.01f, 2}, p::kInk);
    return b.Take();
}

// Spikes in a 6 × 4 grid; raised they stand 0.5 above the board, the game lowers them into it.
MeshData NailBoardSpikes() {
    MeshBuilder b;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 4; ++j)
            AddCone(b, {-1.25f + 0.5f * static_cast<float>(i), 0.1f, -0.75f + 0.5f * static_cast<float>(j)},
                    {-1.25f + 0.5f * static_cast<float>(i), 0.6f, -0.75f + 0.5f * static_cast<float>(j)}, 0.1f, p::kSpike, 5);
    return b.Take();
}

MeshData Turntable() {
    MeshBuilder b;
    b.Add(engine::MakeCylinder(1.8f, 0.15f, 24), Place({0, 0.075f, 0}), p::kTurntable);
    b.Add(engine::MakeTorus(1.8f, 0.08f, 24, 5), Place({0, 0.15f, 0}), p::kWhite);
    b.Add(engine::MakeCylinder(0.35f, 0.25f, 12), Place({0, 0.2f, 0}), p::kHazardYellow);
    for (int i = 0; i < 4; ++i) {
        const float a = kPi / 2 * static_cast<float>(i);
        AddBox(b, {std::sin(a) * 1.0f, 0.16f, std::cos(a) * 1.0f}, {0.18f, 0.02f, 1.1f}, p::kWhite, {0, glm::degrees(a), 0});
    }
    return b.Take();
}

// A slice of wall along x with hazard stripes; the game stretches it by the level's scale.
MeshData Bulkhead() {
    MeshBuilder b;
    const float w = kBulkheadWallWidth;
    AddBox(b, {0, 0.7f, 0}, {w, 1.4f, 0.4f}, p::kBulkhead);
    for (float y : {0.35f, 1.05f}) AddBox(b, {0, y, 0}, {w, 0.2f, 0.42f}, p::kWhite);
    AddBox(b, {0, 1.45f, 0}, {w, 0.1f, 0.5f}, p::kHazardRed);
    return b.Take();
}

// An end post 0.14 wide once the wall's fit has stretched it (so modelled thin along x).
MeshData BulkheadBorder() {
    MeshBuilder b;
    const float x = 1 / kBulkheadStretch;
    AddBox(b, {0, 0.8f, 0}, {0.14f * x, 1.6f, 0.6f}, p::kHazardYellow);
    for (int i = 0; i < 4; ++i) AddBox(b, {0, 0.25f + 0.4f * static_cast<float>(i), 0}, {0.15f * x, 0.15f, 0.62f}, p::kInk);
    AddBall(b, {0, 1.7f, 0}, 0.07f, p::kHazardRed, 10, 5, {x, 1, 1});
    return b.Take();
}

}  // namespace

void RegisterHazardModels(engine::MeshLibrary& library) {
    Register(library, kGateFrame, GateFrame());
    Register(library, kGatePanelPositive, GatePanel(p::kGatePositive));
    Register(library, kGatePanelPositiveBlue, GatePanel(p::kGatePositiveBlue));
    Register(library, kGatePanelNegative, GatePanel(p::kGateNegative));
    Register(library, kSaw, Saw());
    Register(library, kSawRail, SawRail());
    Register(library, kNail, Nail());
    Register(library, kNailBoard, NailBoard());
    Register(library, kNailBoardSpikes, NailBoardSpikes());
    Register(library, kTurntable, Turntable());
    Register(library, kBulkhead, Bulkhead());
    Register(library, kBulkheadBorder, BulkheadBorder());
}

}  // namespace trailshot::models
