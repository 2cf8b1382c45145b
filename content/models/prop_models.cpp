// What the roadside guns shoot at: glass panes, crates, target boards, balloons and bosses.

#include "content/models/model_groups.hpp"
#include "content/models/models.hpp"
#include "content/models/palette.hpp"
#include "content/models/shape_kit.hpp"

#include <cmath>

namespace trailshot::models {
namespace {

namespace p = palette;

MeshData GlassPane() {
    MeshBuilder b;
    AddBox(b, {0, 1.5f, 0}, {3, 2.6f, 0.08f}, p::kGlass);
    // Two pale streaks make the pane read as glass even when it is flat on screen.
    const glm::vec4 shine(1, 1, 1, 0.6f);
    AddBox(b, {-0.6f, 1.9f, 0.05f}, {0.12f, 1.2f, 0.01f}, shine, {0, 0, -30});
    AddBox(b, {-0.25f, 1.7f, 0.05f}, {0.06f, 0.8f, 0.01f}, shine, {0, 0, -30});
    return b.Take();
}

MeshData GlassFrame() {
    MeshBuilder b;
    for (float side : {-1.0f, 1.0f}) AddBox(b, {side * 1.6f, 1.45f, 0}, {0.2f, 2.9f, 0.25f}, p::kGlassFrame);
    AddBox(b, {0, 2.85f, 0}, {3.4f, 0.2f, 0.25f}, p::kGlassFrame);
    AddBox(b, {0, 0.1f, 0}, {3.4f, 0.2f, 0.25f}, p::kGlassFrame);
    return b.Take();
}

MeshData GlassShard() {
    MeshBuilder b;
    b.Add(engine::MakeCone(0.3f, 0.5f, 3), Place({0, 0, 0}, {0, 0, 0}, {1, 1, 0.1f}), p::kGlass);
    return b.Take();
}

MeshData Crate() {
    MeshBuilder b;
    constexpr float s = 1.6f, e = 0.14f;  // size and edge-plank width
    AddBox(b, {0, s / 2, 0}, {s - 0.04f, s - 0.04f, s - 0.04f}, p::kWood);
    // Dark planks along every edge, and a cross brace on the front and back.
    for (float a : {-1.0f, 1.0f}) {
        for (float c : {-1.0f, 1.0f}) {
            AddBox(b, {a * (s - e) / 2, s / 2, c * (s - e) / 2}, {e, s, e}, p::kWoodDark);
            AddBox(b, {0, s / 2 + a * (s - e) / 2, c * (s - e) / 2}, {s, e, e}, p::kWoodDark);
            AddBox(b, {a * (s - e) / 2, s / 2 + c * (s - e) / 2, 0}, {e, e, s}, p::kWoodDark);
        }
        AddBox(b, {0, s / 2, a * (s / 2 - 0.01f)}, {e, s * 1.3f, 0.04f}, p::kWoodDark, {0, 0, 45});
    }
    return b.Take();
}

MeshData CratePlank() {
    MeshBuilder b;
    AddBox(b, {0, 0, 0}, {0.8f, 0.1f, 0.25f}, p::kWood);
    return b.Take();
}

// Rings on the +z face (its front), on three legs.
MeshData TargetBoard() {
    MeshBuilder b;
    const glm::vec3 centre(0, 1.6f, 0);
    const glm::vec4 colors[] = {p::kTargetRed, p::kTargetWhite, p::kTargetRed, p::kTargetWhite, p::kTargetRed};
    for (int i = 0; i < 5; ++i) {
        const float radius = 1.0f - 0.2f * static_cast<float>(i);
        b.Add(engine::MakeCylinder(radius, 0.12f, 24), Place(centre + glm::vec3(0, 0, 0.02f * static_cast<float>(i)), {-90, 0, 0}),
              colors[i]);
    }
    for (float side : {-1.0f, 1.0f}) AddRod(b, {side * 0.5f, 0, -0.15f}, {side * 0.3f, 1.2f, -0.1f}, 0.07f, p::kWoodDark, 6);
    AddRod(b, {0, 0, -0.6f}, {0, 1.3f, -0.08f}, 0.06f, p::kWoodDark, 6);
    return b.Take();
}

MeshData Balloon(const glm::vec4& color, const glm::vec3& at, float stringLength) {
    MeshBuilder b;
    AddBall(b, at + glm::vec3(0, stringLength + 0.45f, 0), 0.42f, color, 12, 8, {1, 1.2f, 1});
    AddCone(b, at + glm::vec3(0, stringLength - 0.02f, 0), at + glm::vec3(0, stringLength + 0.1f, 0), 0.08f, color, 6);
    AddRod(b, at, at + glm::vec3(0, stringLength, 0), 0.012f, p::kWhite, 3);
    // A highlight on the upper left sells the rubber.
    AddBall(b, at + glm::vec3(-0.16f, stringLength + 0.68f, -0.3f), 0.08f, glm::vec4(1, 1, 1, 1), 6, 4);
    return b.Take();
}

MeshData BalloonCluster() {
    MeshBuilder b;
    b.Add(engine::MakeCylinder(0.3f, 0.3f, 10), Place({0, 0.15f, 0}), p::kGunMetal);
    const glm::vec3 tops[] = {{0, 2.4f, 0}, {-0.75f, 2.1f, 0.1f}, {0.75f, 2.1f, -0.1f}, {-0.4f, 1.8f, -0.4f}, {0.4f, 1.85f, 0.45f}};
    for (int i = 0; i < 5; ++i) {
        // Each string runs from the weight to its balloon.
        const glm::vec3 knot = tops[i];
        AddRod(b, {0, 0.3f, 0}, knot, 0.012f, p::kWhite, 3);
        MeshData balloon = Balloon(p::kBalloonColors[i], knot, 0);
        b.Add(balloon, glm::mat4(1));
    }
    return b.Take();
}

// The cluster's weight with a string up to each balloon's knot; the balloons are drawn one by one.
MeshData BalloonWeight() {
    MeshBuilder b;
    b.Add(engine::MakeCylinder(0.3f, 0.3f, 10), Place({0, 0.15f, 0}), p::kGunMetal);
    for (const auto& k : kBalloonKnots) AddRod(b, {0, 0.3f, 0}, {k[0], k[1], k[2]}, 0.012f, p::kWhite, 3);
    return b.Take();
}

// A hulking green brute in purple armour, facing +z.
MeshData Boss() {
    MeshBuilder b;
    for (float side : {-1.0f, 1.0f}) {
        b.Add(engine::MakeCapsule(0.3f, 1.1f, 10, 3), Place({side * 0.45f, 0.55f, 0}), p::kRunnerPants);
        AddBox(b, {side * 0.45f, 0.12f, 0.12f}, {0.45f, 0.24f, 0.65f}, p::kInk);
        b.Add(engine::MakeCapsule(0.26f, 1.3f, 10, 3), Place({side * 1.05f, 1.75f, 0.1f}, {0, 0, side * 20}), p::kBossSkin);
        AddBall(b, {side * 1.3f, 1.1f, 0.15f}, 0.32f, p::kBossSkin, 10, 6);
        AddBall(b, {side * 0.85f, 2.4f, 0}, 0.38f, p::kBossArmour, 10, 6);  // shoulder pads
        AddCone(b, {side * 0.9f, 2.65f, 0}, {side * 1.0f, 3.0f, 0}, 0.12f, p::kSpike, 6);
    }
    AddBall(b, {0, 1.8f, 0}, 0.85f, p::kBossArmour, 14, 8, {1, 0.95f, 0.8f});
    AddBox(b, {0, 1.35f, 0.2f}, {1.3f, 0.2f, 0.8f}, p::kHazardYellow);  // belt
    AddBall(b, {0, 2.75f, 0.05f}, 0.45f, p::kBossSkin, 12, 8);
    for (float side : {-1.0f, 1.0f}) {
        AddBall(b, {side * 0.17f, 2.82f, 0.4f}, 0.1f, p::kWhite, 8, 5);
        AddBall(b, {side * 0.17f, 2.82f, 0.48f}, 0.05f, p::kInk, 6, 4);
        AddBox(b, {side * 0.18f, 2.98f, 0.43f}, {0.22f, 0.06f, 0.05f}, p::kInk, {0, 0, side * -20});  // angry brows
    }
    AddBox(b, {0, 2.58f, 0.43f}, {0.35f, 0.07f, 0.05f}, p::kInk);
    return b.Take();
}

// The sign above a power gate, in white so the gate tints it red or blue.
MeshData GateTop() {
    MeshBuilder b;
    AddBox(b, {0, 0.35f, 0}, {3.8f, 0.7f, 0.3f}, p::kWhite);
    return b.Take();
}

// A castle's hit-point bar: a red fill from x -4 to 0 that shrinks toward x 0 (the left end for
// someone facing its front, +z), in front of a dark frame centred on the bar.
MeshData HpBarFill() {
    MeshBuilder b;
    AddBox(b, {-2.0f, 0, 0.04f}, {4.0f, 0.4f, 0.06f}, p::kHazardRed);
    return b.Take();
}

MeshData HpBarFrame() {
    MeshBuilder b;
    AddBox(b, {0, 0, 0}, {4.2f, 0.55f, 0.05f}, p::kInk);
    return b.Take();
}

// A piece of a broken target board: a red and white chip of the bullseye.
MeshData TargetPiece() {
    MeshBuilder b;
    AddBox(b, {0, 0, 0}, {0.6f, 0.5f, 0.12f}, p::kTargetRed, {0, 0, 15});
    AddBox(b, {0.12f, 0.08f, -0.07f}, {0.3f, 0.25f, 0.04f}, p::kTargetWhite, {0, 0, 15});
    return b.Take();
}

// The glow a checkpoint plays when the runner passes: a golden ring across the road.
MeshData CheckpointSparkle() {
    MeshBuilder b;
    b.Add(engine::MakeTorus(2.6f, 0.12f, 24, 6), Place({0, 1.6f, 0}, {90, 0, 0}), p::kHazardYellow);
    return b.Take();
}

}  // namespace

void RegisterPropModels(engine::MeshLibrary& library) {
    Register(library, kGlassPane, GlassPane());
    Register(library, kGlassFrame, GlassFrame());
    Register(library, kGlassShard, GlassShard());
    Register(library, kCrate, Crate());
    Register(library, kCratePlank, CratePlank());
    Register(library, kTargetBoard, TargetBoard());
    Register(library, kBalloon, Balloon(p::kBalloonColors[0], {0, 0, 0}, 1.0f));
    Register(library, kBalloonCluster, BalloonCluster());
    Register(library, kBalloonWeight, BalloonWeight());
    Register(library, kBoss, Boss());
    Register(library, kGateTop, GateTop());
    Register(library, kHpBar, HpBarFill());
    Register(library, kHpBarFrame, HpBarFrame());
    Register(library, kTargetPiece, TargetPiece());
    Register(library, kCheckpointSparkle, CheckpointSparkle());
}

}  // namespace trailshot::models
