// The runner and the castle's guards: chunky toy figures with big heads, readable from far away.

#include "content/models/model_groups.hpp"
#include "content/models/models.hpp"
#include "content/models/palette.hpp"
#include "content/models/shape_kit.hpp"

namespace trailshot::models {
namespace {

namespace p = palette;

// 1.6 tall, mid-stride, facing +z.
MeshData Runner() {
    MeshBuilder b;
    // Legs: one forward, one back.
    for (float side : {-1.0f, 1.0f}) {
        const float stride = side * 14;
        b.Add(engine::MakeCapsule(0.11f, 0.72f, 8, 2), Place({side * 0.13f, 0.42f, 0}, {stride, 0, 0}) * Place({0, 0, 0}), p::kRunnerPants);
        AddBox(b, {side * 0.13f, 0.07f, side * -0.09f + 0.05f}, {0.17f, 0.13f, 0.3f}, p::kRunnerShoe, {stride, 0, 0});
    }
    // Body and shorts.
    b.Add(engine::MakeCapsule(0.24f, 0.62f, 10, 3), Place({0, 0.98f, 0}, {8, 0, 0}), p::kRunnerShirt);
    b.Add(engine::MakeCylinder(0.23f, 0.16f, 10), Place({0, 0.76f, 0}), p::kRunnerPants);
    // Arms swing against the legs.
    for (float side : {-1.0f, 1.0f}) {
        b.Add(engine::MakeCapsule(0.075f, 0.52f, 8, 2), Place({side * 0.31f, 1.02f, 0}, {side * -28, 0, side * 8}), p::kRunnerShirt);
        AddBall(b, {side * 0.33f, 0.8f, side * 0.11f}, 0.08f, p::kRunnerSkin, 8, 4);
    }
    // Head, hair and face.
    AddBall(b, {0, 1.42f, 0.03f}, 0.2f, p::kRunnerSkin, 12, 8);
    AddBall(b, {0, 1.5f, -0.02f}, 0.205f, p::kRunnerHair, 12, 6, {1, 0.7f, 1});
    for (float side : {-1.0f, 1.0f}) AddBall(b, {side * 0.075f, 1.44f, 0.2f}, 0.035f, p::kInk, 6, 4);
    AddBox(b, {0, 1.36f, 0.205f}, {0.07f, 0.02f, 0.02f}, p::kInk);
    return b.Take();
}

// 1.4 tall, red tunic, silver helmet, spear upright in the right hand.
MeshData Guard() {
    MeshBuilder b;
    for (float side : {-1.0f, 1.0f}) {
        b.Add(engine::MakeCapsule(0.1f, 0.55f, 8, 2), Place({side * 0.12f, 0.28f, 0}), p::kRunnerPants);
        b.Add(engine::MakeCapsule(0.07f, 0.45f, 8, 2), Place({side * 0.3f, 0.82f, 0.02f}, {0, 0, side * 12}), p::kGuardArmour);
    }
    b.Add(engine::MakeCapsule(0.22f, 0.55f, 10, 3), Place({0, 0.8f, 0}), p::kGuardTunic);
    AddBox(b, {0, 0.83f, 0.2f}, {0.22f, 0.3f, 0.04f}, p::kHazardYellow);  // the crest on the tunic
    AddBall(b, {0, 1.2f, 0}, 0.18f, p::kRunnerSkin, 10, 6);
    AddBall(b, {0, 1.26f, 0}, 0.195f, p::kGuardArmour, 10, 5, {1, 0.8f, 1});
    AddCone(b, {0, 1.38f, 0}, {0, 1.52f, 0}, 0.05f, p::kGuardTunic, 6);
    for (float side : {-1.0f, 1.0f}) AddBall(b, {side * 0.06f, 1.2f, 0.16f}, 0.03f, p::kInk, 6, 4);
    AddRod(b, {0.36f, 0.2f, 0.08f}, {0.36f, 1.55f, 0.08f}, 0.025f, p::kWoodDark, 5);
    AddCone(b, {0.36f, 1.55f, 0.08f}, {0.36f, 1.78f, 0.08f}, 0.06f, p::kSteel, 5);
    return b.Take();
}

}  // namespace

void RegisterCharacterModels(engine::MeshLibrary& library) {
    Register(library, kRunner, Runner());
    Register(library, kGuard, Guard());
}

}  // namespace trailshot::models
