// The track itself: road pieces, dividers, ramps, the finish, water and scenery.

#include "content/models/model_groups.hpp"
#include "content/models/models.hpp"
#include "content/models/palette.hpp"
#include "content/models/shape_kit.hpp"

#include <cmath>

namespace trailshot::models {
namespace {

namespace p = palette;
using engine::MakeBox;
using engine::MakePlane;

constexpr float kHalfWidth = 3.2f;
constexpr float kCurbWidth = 0.3f;
constexpr float kCurbHeight = 0.22f;
constexpr float kSlabDepth = 0.6f;

// One metre of road from z 0 to 1: asphalt top, a sandy slab under it and a red curb with a white
// top line on each side; every part runs the full length so the piece stretches cleanly.
MeshData RoadStraight() {
    MeshBuilder b;
    b.Add(MakePlane({2 * kHalfWidth, 1}, {1, 1}), Place({0, 0, 0.5f}), p::kRoad);
    AddBox(b, {0, -kSlabDepth / 2 - 0.001f, 0.5f}, {2 * kHalfWidth + 2 * kCurbWidth, kSlabDepth, 1}, p::kRoadEdge);
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (kHalfWidth + kCurbWidth / 2);
        AddBox(b, {x, kCurbHeight / 2, 0.5f}, {kCurbWidth, kCurbHeight, 1}, p::kCurbRed);
        AddBox(b, {x, kCurbHeight + 0.02f, 0.5f}, {kCurbWidth * 0.5f, 0.04f, 1}, p::kCurbWhite);
    }
    return b.Take();
}

// A square corner: the runner comes in across the -z edge and leaves across the +x edge (or
// the -x edge when `left`). The two closed sides carry curbs.
MeshData RoadTurn(bool left) {
    const float w = 2 * kHalfWidth;
    const float outer = left ? 1.0f : -1.0f;  // the closed side across from the exit
    MeshBuilder b;
    b.Add(MakePlane({w, w}, {1, 1}), Place({0, 0, 0}), p::kRoad);
    AddBox(b, {0, -kSlabDepth / 2 - 0.001f, 0}, {w + 2 * kCurbWidth, kSlabDepth, w + 2 * kCurbWidth}, p::kRoadEdge);
    const int pieces = 8;
    for (int i = 0; i < pieces; ++i) {
        const float t = -kHalfWidth - kCurbWidth + (static_cast<float>(i) + 0.5f) * (w + 2 * kCurbWidth) / pieces;
        const glm::vec4& c = i % 2 == 0 ? p::kCurbRed : p::kCurbWhite;
        const float len = (w + 2 * kCurbWidth) / pieces;
        AddBox(b, {t, kCurbHeight / 2, kHalfWidth + kCurbWidth / 2}, {len, kCurbHeight, kCurbWidth}, c);       // far side
        AddBox(b, {outer * (kHalfWidth + kCurbWidth / 2), kCurbHeight / 2, t}, {kCurbWidth, kCurbHeight, len}, c);  // outer side
    }
    // An arrow painted on the corner shows the way.
    const float dir = left ? -1.0f : 1.0f;
    AddBox(b, {0, 0.005f, -0.6f}, {0.5f, 0.01f, 2.2f}, p::kLaneStripe);
    AddBox(b, {dir * 0.9f, 0.005f, 0.25f}, {1.8f, 0.01f, 0.5f}, p::kLaneStripe);
    b.Add(engine::MakeCone(0.7f, 0.9f, 3), Place({dir * 2.0f, 0.01f, 0.25f}, {0, 0, dir * -90}, {0.02f, 1, 1}), p::kLaneStripe);
    return b.Take();
}

MeshData RoadEnd() {
    MeshBuilder b;
    for (int i = 0; i < 8; ++i) {
        const float x = -kHalfWidth + (static_cast<float>(i) + 0.5f) * 0.8f;
        AddBox(b, {x, 0.45f, 0}, {0.8f, 0.9f, 0.6f}, i % 2 == 0 ? p::kHazardYellow : p::kInk);
    }
    return b.Take();
}

MeshData HalfLine() {
    MeshBuilder b;
    for (int i = 0; i < 10; ++i)
        AddBox(b, {0, 0.15f, static_cast<float>(i) + 0.5f}, {0.18f, 0.3f, 0.96f}, i % 2 == 0 ? p::kCurbRed : p::kCurbWhite);
    return b.Take();
}

MeshData HalfLineBorder() {
    MeshBuilder b;
    AddRod(b, {0, 0, 0}, {0, 0.9f, 0}, 0.16f, p::kCurbWhite, 10);
    AddRod(b, {0, 0.3f, 0}, {0, 0.6f, 0}, 0.17f, p::kCurbRed, 10);
    AddBall(b, {0, 0.95f, 0}, 0.18f, p::kCurbRed, 10, 5);
    return b.Take();
}

// Orange ramp: low end at -z, high end at +z; the runner jumps off the top.
MeshData SlopeOrange() {
    MeshBuilder b;
    b.Add(engine::MakeRamp({3, 1, 4}), Place({0, 0.5f, 0}), p::kSlopeOrange);
    for (float side : {-1.0f, 1.0f})
        b.Add(engine::MakeRamp({0.2f, 1.1f, 4.1f}), Place({side * 1.6f, 0.55f, 0}), p::kSlopeOrangeDark);
    return b.Take();
}

// A strip lying on the slope's surface, slightly above it, uv v running up the slope.
MeshData SlopeOrangeArrows() {
    const float length = std::sqrt(1.0f + 16.0f);
    const float pitch = -glm::degrees(std::atan2(1.0f, 4.0f));  // tips the strip's +z end up
    MeshBuilder b;
    b.Add(MakePlane({2.6f, length}, {1, 2}), Place({0, 0.5f + 0.02f, 0}, {pitch, 0, 0}), p::kWhite);
    return b.Take();
}

MeshData Slope2() {
    MeshBuilder b;
    b.Add(engine::MakeRamp({2 * kHalfWidth, 1.2f, 3}), Place({0, 0.6f, 0}), p::kSlope2Blue);
    const float pitch = -glm::degrees(std::atan2(1.2f, 3.0f));
    const float length = std::sqrt(1.2f * 1.2f + 9.0f);
    for (int i = 0; i < 4; ++i) {
        const float x = -2.4f + static_cast<float>(i) * 1.6f;
        b.Add(MakeBox({0.5f, 0.02f, length}), Place({x, 0.61f, 0}, {pitch, 0, 0}), p::kSlope2Yellow);
    }
    AddBox(b, {0, 0.6f, 1.55f}, {2 * kHalfWidth, 1.2f, 0.1f}, p::kSlope2Yellow);
    return b.Take();
}

MeshData FinishLine() {
    MeshBuilder b;
    const int columns = 16, rows = 3;
    const float cell = 2 * kHalfWidth / columns;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const float x = -kHalfWidth + (static_cast<float>(c) + 0.5f) * cell;
            const float z = (static_cast<float>(r) - 1) * cell;
            b.Add(MakePlane({cell, cell}), Place({x, 0.01f, z}), (r + c) % 2 == 0 ? p::kFinishWhite : p::kFinishBlack);
        }
    }
    return b.Take();
}

MeshData FinishArch() {
    MeshBuilder b;
    for (float side : {-1.0f, 1.0f}) {
        AddRod(b, {side * 3.6f, 0, 0}, {side * 3.6f, 4.2f, 0}, 0.25f, p::kBannerRed, 10);
        AddBall(b, {side * 3.6f, 4.4f, 0}, 0.35f, p::kHazardYellow, 10, 6);
    }
    AddBox(b, {0, 4.2f, 0}, {7.6f, 1.0f, 0.3f}, p::kBannerRed);
    const int cells = 12;
    for (int i = 0; i < cells; ++i) {  // chequered bands on the banner's front and back
        const float x = -3.5f + (static_cast<float>(i) + 0.5f) * 7.0f / cells;
        for (float y : {3.78f, 4.62f}) {
            const bool white = (i + (y > 4 ? 1 : 0)) % 2 == 0;
            AddBox(b, {x, y, 0}, {7.0f / cells, 0.16f, 0.34f}, white ? p::kFinishWhite : p::kFinishBlack);
        }
    }
    return b.Take();
}

MeshData WaterPlane() {
    MeshBuilder b;
    b.Add(MakePlane({10, 10}, {2, 2}, 2), Place({0, 0, 0}), p::kWhite);
    return b.Take();
}

MeshData Cloud() {
    MeshBuilder b;
    const glm::vec4 puffs[] = {{0, 0, 0, 2.2f}, {-2.4f, -0.4f, 0.3f, 1.6f}, {2.5f, -0.3f, -0.2f, 1.7f},
                               {-1.0f, 1.0f, 0.2f, 1.5f}, {1.2f, 0.9f, -0.3f, 1.4f}};
    for (const glm::vec4& puff : puffs) AddBall(b, {puff.x, puff.y, puff.z}, puff.w, p::kCloud, 12, 7, {1, 0.8f, 1});
    return b.Take();
}

MeshData Island() {
    MeshBuilder b;
    b.Add(engine::MakeCylinder(6, 1, 14), Place({0, -0.5f, 0}), p::kGrass);
    b.Add(engine::MakeCone(6, 5, 14), Place({0, -3.5f, 0}, {180, 0, 0}), p::kStoneDark);
    const glm::vec3 trees[] = {{-3, 0, 2}, {2.5f, 0, -2.5f}, {3.5f, 0, 2.5f}, {-2, 0, -3}};
    for (const glm::vec3& t : trees) {
        AddRod(b, t, t + glm::vec3(0, 1.2f, 0), 0.2f, p::kWoodDark, 6);
        AddBall(b, t + glm::vec3(0, 2.0f, 0), 1.1f, p::kGrassDark, 8, 5);
    }
    return b.Take();
}

}  // namespace

void RegisterTrackModels(engine::MeshLibrary& library) {
    Register(library, kRoadStraight, RoadStraight());
    MeshBuilder surface;
    surface.Add(MakePlane({2 * kHalfWidth, 1}, {1, 1}), Place({0, 0, 0.5f}));
    Register(library, kRoadSurface, surface.Take());
    Register(library, kRoadTurnRight, RoadTurn(false));
    Register(library, kRoadTurnLeft, RoadTurn(true));
    Register(library, kRoadEnd, RoadEnd());
    Register(library, kHalfLine, HalfLine());
    Register(library, kHalfLineBorder, HalfLineBorder());
    Register(library, kSlopeOrange, SlopeOrange());
    Register(library, kSlopeOrangeArrows, SlopeOrangeArrows());
    Register(library, kSlope2, Slope2());
    Register(library, kFinishLine, FinishLine());
    Register(library, kFinishArch, FinishArch());
    Register(library, kWaterPlane, WaterPlane());
    Register(library, kCloud, Cloud());
    Register(library, kIsland, Island());
}

}  // namespace trailshot::models
