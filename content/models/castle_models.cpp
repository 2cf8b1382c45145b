// The four castles at the end of the track. Each is a base that never moves plus parts that take
// damage (the game moves and tilts a part's pieces as it breaks); guards stand on some parts.
// A castle faces +z, toward the runner, and is 12 to 18 m tall so it reads from the finish.

#include "content/models/model_groups.hpp"
#include "content/models/models.hpp"
#include "content/models/palette.hpp"
#include "content/models/shape_kit.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace trailshot::models {
namespace {

namespace p = palette;

constexpr float kPi = std::numbers::pi_v<float>;

// Where a guard stands on a tower's balcony, from the tower's foot.
constexpr glm::vec3 Balcony(float radius, float height) { return {0, height * 0.6f + 0.1f, radius + 0.45f}; }

// A round tower from y 0 to `height` with a ring of merlons, slit windows, a pointed roof and,
// for towers with a guard, a balcony in front for the guard to stand on.
void RoundTower(MeshBuilder& b, const glm::vec3& at, float radius, float height, const glm::vec4& roof, bool pointed, bool balcony) {
    b.Add(engine::MakeCylinder(radius, height, 14), Place(at + glm::vec3(0, height / 2, 0)), p::kStone);
    if (balcony) {
        const glm::vec3 floor = at + Balcony(radius, height) - glm::vec3(0, 0.1f, 0.1f);
        b.Add(engine::MakeCylinder(0.8f, 0.2f, 10), Place(floor), p::kStoneDark);
        b.Add(engine::MakeCone(0.8f, 0.6f, 10), Place(floor - glm::vec3(0, 0.4f, 0), {180, 0, 0}), p::kStoneDark);
    }
    b.Add(engine::MakeCylinder(radius * 1.15f, 0.5f, 14), Place(at + glm::vec3(0, height + 0.25f, 0)), p::kStoneDark);
    for (int i = 0; i < 8; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 8;
        AddBox(b, at + glm::vec3(std::sin(a), 0, std::cos(a)) * radius * 1.05f + glm::vec3(0, height + 0.75f, 0), {0.5f, 0.5f, 0.5f},
               p::kStoneDark, {0, glm::degrees(a), 0});
    }
    for (float y : {0.45f, 0.75f}) {  // two dark slit windows facing the runner
        AddBox(b, at + glm::vec3(0, height * y, radius - 0.02f), {0.35f, 0.8f, 0.1f}, p::kInk);
    }
    if (pointed) {
        b.Add(engine::MakeCone(radius * 1.3f, radius * 2.2f, 14), Place(at + glm::vec3(0, height + 0.5f + radius * 1.1f, 0)), roof);
        AddRod(b, at + glm::vec3(0, height + 0.5f + radius * 2.2f, 0), at + glm::vec3(0, height + 1.7f + radius * 2.2f, 0), 0.05f,
               p::kInk, 4);
        AddBox(b, at + glm::vec3(0.35f, height + 1.45f + radius * 2.2f, 0), {0.6f, 0.4f, 0.04f}, p::kFlag);
    }
}

// A square block with battlements along its top edge.
void Wall(MeshBuilder& b, const glm::vec3& at, const glm::vec3& size, bool gate) {
    AddBox(b, at + glm::vec3(0, size.y / 2, 0), size, p::kStone);
    const int merlons = std::max(2, static_cast<int>(size.x / 1.0f));
    for (int i = 0; i < merlons; i += 2) {
        const float x = -size.x / 2 + (static_cast<float>(i) + 0.5f) * size.x / static_cast<float>(merlons);
        AddBox(b, at + glm::vec3(x, size.y + 0.3f, size.z / 2 - 0.25f), {size.x / static_cast<float>(merlons), 0.6f, 0.5f}, p::kStoneDark);
    }
    if (gate) {
        AddBox(b, at + glm::vec3(0, 1.4f, size.z / 2 + 0.01f), {2.2f, 2.8f, 0.1f}, p::kDoor);
        b.Add(engine::MakeCylinder(1.1f, 0.1f, 12), Place(at + glm::vec3(0, 2.8f, size.z / 2 + 0.01f), {90, 0, 0}), p::kDoor);
    }
}

MeshData Ground(float width, float depth) {
    MeshBuilder b;
    AddBox(b, {0, -0.3f, 0}, {width, 0.6f, depth}, p::kGrass);
    // Deep enough to reach under the water: a part toppling into the rubble sinks out of sight.
    AddBox(b, {0, -3.4f, 0}, {width - 0.6f, 5.6f, depth - 0.6f}, p::kStoneDark);
    AddBox(b, {0, 0.01f, depth / 2 - 1.5f}, {3, 0.02f, 3}, p::kRoadEdge);  // a path to the gate
    return b.Take();
}

MeshData TowerPart(float radius, float height, const glm::vec4& roof, bool pointed, bool balcony) {
    MeshBuilder b;
    RoundTower(b, {0, 0, 0}, radius, height, roof, pointed, balcony);
    return b.Take();
}

MeshData WallPart(const glm::vec3& size, bool gate) {
    MeshBuilder b;
    Wall(b, {0, 0, 0}, size, gate);
    return b.Take();
}

// A square keep with a corner turret on each side and a roof.
MeshData KeepPart(float width, float height, const glm::vec4& roof) {
    MeshBuilder b;
    AddBox(b, {0, height / 2, 0}, {width, height, width}, p::kStone);
    AddBox(b, {0, height + 0.2f, 0}, {width + 0.4f, 0.4f, width + 0.4f}, p::kStoneDark);
    b.Add(engine::MakeCone(width * 0.8f, width * 0.9f, 4), Place({0, height + 0.4f + width * 0.45f, 0}, {0, 45, 0}), roof);
    for (float x : {-1.0f, 1.0f}) AddBox(b, {x * width * 0.25f, height * 0.6f, width / 2 + 0.01f}, {0.5f, 1.0f, 0.1f}, p::kInk);
    AddBox(b, {0, height * 0.3f, width / 2 + 0.01f}, {1.4f, 2.0f, 0.1f}, p::kDoor);
    return b.Take();
}

// Model 0: a gate wall between two towers with a keep behind.
constexpr CastlePart kCastle0[] = {
    {"castle_0_tower_left", {-5, 0, 0}, true, Balcony(1.8f, 9)},
    {"castle_0_tower_right", {5, 0, 0}, true, Balcony(1.8f, 9)},
    {"castle_0_wall", {0, 0, 0.5f}, true, {0, 6, 0}},
    {"castle_0_keep", {0, 0, -3}, false, {}},
};
// Model 1: one tall tower in three stacked sections and a low front wall.
constexpr CastlePart kCastle1[] = {
    {"castle_1_section_low", {0, 0, 0}, false, {}},
    {"castle_1_section_mid", {0, 6, 0}, true, {0, 5.5f, 2.3f}},
    {"castle_1_section_top", {0, 11, 0}, true, Balcony(1.9f, 4)},
    {"castle_1_wall", {0, 0, 4.5f}, true, {0, 3, 0}},
};
// Model 2: three towers in a row joined by walls.
constexpr CastlePart kCastle2[] = {
    {"castle_2_tower_left", {-6.5f, 0, 0}, true, Balcony(1.6f, 8)},
    {"castle_2_wall_left", {-3.25f, 0, 0}, true, {0, 5, 0}},
    {"castle_2_tower_mid", {0, 0, 0}, true, Balcony(2.2f, 12)},
    {"castle_2_wall_right", {3.25f, 0, 0}, true, {0, 5, 0}},
    {"castle_2_tower_right", {6.5f, 0, 0}, false, {}},
};
// Model 3: a fortress of four corner towers round a big keep.
constexpr CastlePart kCastle3[] = {
    {"castle_3_tower_front_left", {-5.5f, 0, 3.5f}, true, Balcony(1.5f, 8)},
    {"castle_3_tower_front_right", {5.5f, 0, 3.5f}, true, Balcony(1.5f, 8)},
    {"castle_3_wall_front", {0, 0, 3.5f}, true, {-2.8f, 5, 0}},
    {"castle_3_keep", {0, 0, -1}, false, {}},
    {"castle_3_tower_back_left", {-5.5f, 0, -4.5f}, true, Balcony(1.7f, 10)},
    {"castle_3_tower_back_right", {5.5f, 0, -4.5f}, true, Balcony(1.7f, 10)},
};

constexpr CastleModel kModels[] = {
    {"castle_0_base", kCastle0, 14.2f},
    {"castle_1_base", kCastle1, 20.9f},
    {"castle_2_base", kCastle2, 18.5f},
    {"castle_3_base", kCastle3, 17.8f},
};

}  // namespace

CastleModel CastleLayout(int model) { return kModels[std::clamp(model, 0, kCastleCount - 1)]; }

void RegisterCastleModels(engine::MeshLibrary& library) {
    const glm::vec4* roofs = p::kRoofColors;
    // Model 0
    Register(library, "castle_0_base", Ground(16, 12));
    Register(library, "castle_0_tower_left", TowerPart(1.8f, 9, roofs[0], true, true));
    Register(library, "castle_0_tower_right", TowerPart(1.8f, 9, roofs[0], true, true));
    Register(library, "castle_0_wall", WallPart({7, 6, 1.5f}, true));
    Register(library, "castle_0_keep", KeepPart(5, 10, roofs[0]));
    // Model 1
    Register(library, "castle_1_base", Ground(12, 12));
    Register(library, "castle_1_section_low", WallPart({6, 6, 6}, true));
    Register(library, "castle_1_section_mid", TowerPart(2.6f, 5, roofs[1], false, false));
    Register(library, "castle_1_section_top", TowerPart(1.9f, 4, roofs[1], true, true));
    Register(library, "castle_1_wall", WallPart({10, 3, 1}, false));
    // Model 2
    Register(library, "castle_2_base", Ground(18, 10));
    Register(library, "castle_2_tower_left", TowerPart(1.6f, 8, roofs[2], true, true));
    Register(library, "castle_2_wall_left", WallPart({4.5f, 5, 1.2f}, false));
    Register(library, "castle_2_tower_mid", TowerPart(2.2f, 12, roofs[2], true, true));
    Register(library, "castle_2_wall_right", WallPart({4.5f, 5, 1.2f}, false));
    Register(library, "castle_2_tower_right", TowerPart(1.6f, 8, roofs[2], true, false));
    // Model 3
    Register(library, "castle_3_base", Ground(16, 14));
    Register(library, "castle_3_tower_front_left", TowerPart(1.5f, 8, roofs[3], true, true));
    Register(library, "castle_3_tower_front_right", TowerPart(1.5f, 8, roofs[3], true, true));
    Register(library, "castle_3_wall_front", WallPart({9.5f, 5, 1.2f}, true));
    Register(library, "castle_3_keep", KeepPart(6, 12, roofs[3]));
    Register(library, "castle_3_tower_back_left", TowerPart(1.7f, 10, roofs[3], true, true));
    Register(library, "castle_3_tower_back_right", TowerPart(1.7f, 10, roofs[3], true, true));
}

}  // namespace trailshot::models
