// The six bullet skins in their three uses: trailing in the chain, lying on the road as a
// pickup, and flying from a gun. A chain can hold hundreds, so each stays under 200 triangles.

#include "content/models/model_groups.hpp"
#include "content/models/models.hpp"
#include "content/models/palette.hpp"
#include "content/models/shape_kit.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace trailshot::models {
namespace {

namespace p = palette;

constexpr std::string_view kChainNames[] = {"bullet_chain_0", "bullet_chain_1", "bullet_chain_2",
                                            "bullet_chain_3", "bullet_chain_4", "bullet_chain_5"};
constexpr std::string_view kPickupNames[] = {"bullet_pickup_0", "bullet_pickup_1", "bullet_pickup_2",
                                             "bullet_pickup_3", "bullet_pickup_4", "bullet_pickup_5"};
constexpr std::string_view kShotNames[] = {"bullet_shot_0", "bullet_shot_1", "bullet_shot_2",
                                           "bullet_shot_3", "bullet_shot_4", "bullet_shot_5"};

constexpr int kSides = 10;

// A cartridge 0.5 long along +y, centred on the origin: casing, a rim at the back, the head.
// Every skin has its own head shape and trim so the six tell apart by outline as well as colour.
MeshData Cartridge(int skin) {
    MeshBuilder b;
    const float r = 0.11f;
    switch (skin) {
        case 0:  // brass casing, round lead head
            b.Add(engine::MakeCylinder(r, 0.3f, kSides), Place({0, -0.08f, 0}), p::kBrass);
            AddBall(b, {0, 0.07f, 0}, r * 0.95f, p::kLead, kSides, 5, {1, 1.5f, 1});
            break;
        case 1:  // copper: pointed copper head on a darker casing with a groove
            b.Add(engine::MakeCylinder(r, 0.28f, kSides), Place({0, -0.09f, 0}), p::kCopper * glm::vec4(0.8f, 0.8f, 0.8f, 1));
            AddCone(b, {0, 0.05f, 0}, {0, 0.25f, 0}, r, p::kCopper, kSides);
            b.Add(engine::MakeCylinder(r * 1.05f, 0.03f, kSides), Place({0, 0.0f, 0}), p::kCopper);
            break;
        case 2:  // silver with a blue band and a steel spike head
            b.Add(engine::MakeCylinder(r, 0.3f, kSides), Place({0, -0.08f, 0}), p::kSilver);
            b.Add(engine::MakeCylinder(r * 1.06f, 0.06f, kSides), Place({0, -0.02f, 0}), p::kGunAccentCyan * glm::vec4(0.5f, 0.6f, 1, 1));
            AddCone(b, {0, 0.07f, 0}, {0, 0.25f, 0}, r * 0.9f, p::kSteel, kSides);
            break;
        case 3:  // gold, fatter, with a ring and a rounded gold head
            b.Add(engine::MakeCylinder(r * 1.15f, 0.3f, kSides), Place({0, -0.08f, 0}), p::kGold);
            AddBall(b, {0, 0.08f, 0}, r * 1.1f, p::kGold * glm::vec4(1, 0.9f, 0.6f, 1), 9, 4, {1, 1.5f, 1});
            b.Add(engine::MakeCylinder(r * 1.22f, 0.04f, kSides), Place({0, 0.0f, 0}), p::kWhite);
            break;
        case 4:  // plasma: a glowing blue capsule with a bright core ring
            b.Add(engine::MakeCapsule(r * 1.1f, 0.5f, kSides, 2), Place({0, 0, 0}), p::kPlasma);
            b.Add(engine::MakeCylinder(r * 1.2f, 0.05f, kSides), Place({0, 0.02f, 0}), p::kPlasmaCore);
            b.Add(engine::MakeCylinder(r * 1.2f, 0.04f, kSides), Place({0, -0.12f, 0}), p::kPlasmaCore);
            break;
        default:  // fire: red slug in a yellow flame collar with fins at the back
            b.Add(engine::MakeCylinder(r, 0.24f, kSides), Place({0, -0.06f, 0}), p::kFire);
            AddCone(b, {0, 0.06f, 0}, {0, 0.25f, 0}, r, p::kFireGlow, kSides);
            for (int i = 0; i < 3; ++i) {
                const float a = 2.0944f * static_cast<float>(i);
                const glm::vec3 out(std::sin(a), 0, std::cos(a));
                AddCone(b, out * r * 0.6f + glm::vec3(0, -0.12f, 0), out * r * 1.6f + glm::vec3(0, -0.25f, 0), 0.05f,
                        p::kFireGlow, 4);
            }
            break;
    }
    if (skin < 4) b.Add(engine::MakeCylinder(r * 1.12f, 0.04f, kSides), Place({0, -0.23f, 0}), p::kSkinColors[skin] * glm::vec4(0.8f, 0.8f, 0.8f, 1));
    return b.Take();
}

MeshData Chain(int skin) {
    MeshBuilder b;
    b.Add(Cartridge(skin), Place({0, 0, 0}, {90, 0, 0}));  // head toward +z
    return b.Take();
}

// Standing on its rim, bigger, on a bright glowing disc so it reads as "take me".
MeshData Pickup(int skin) {
    MeshBuilder b;
    b.Add(Cartridge(skin), Place({0, 0.39f, 0}, {0, 0, 0}, {1.5f, 1.5f, 1.5f}));
    b.Add(engine::MakeRing(0.22f, 0.36f, 10), Place({0, 0.01f, 0}), p::kSkinColors[skin]);
    return b.Take();
}

// The head alone flying along +z with a tapering streak behind it.
MeshData Shot(int skin) {
    MeshBuilder b;
    const glm::vec4 color = p::kSkinColors[skin];
    AddBall(b, {0, 0, 0.08f}, 0.1f, skin == 4 ? p::kPlasmaCore : color, kSides, 5, {1, 1, 1.6f});
    const glm::vec4 trail = skin >= 4 ? color : glm::mix(color, p::kWhite, 0.5f);
    AddCone(b, {0, 0, 0.02f}, {0, 0, -0.6f}, 0.095f, trail, kSides);
    return b.Take();
}

int ClampSkin(int skin) { return std::clamp(skin, 0, kBulletSkinCount - 1); }

}  // namespace

std::string_view BulletSkinMesh(int skin, BulletUse use) {
    const auto i = static_cast<std::size_t>(ClampSkin(skin));
    switch (use) {
        case BulletUse::Pickup: return kPickupNames[i];
        case BulletUse::Shot: return kShotNames[i];
        case BulletUse::Chain: break;
    }
    return kChainNames[i];
}

float BulletSkinEmissive(int skin) {
    switch (ClampSkin(skin)) {
        case 4: return 0.7f;
        case 5: return 0.5f;
        default: return 0.0f;
    }
}

void RegisterBulletModels(engine::MeshLibrary& library) {
    for (int skin = 0; skin < kBulletSkinCount; ++skin) {
        Register(library, BulletSkinMesh(skin, BulletUse::Chain), Chain(skin));
        Register(library, BulletSkinMesh(skin, BulletUse::Pickup), Pickup(skin));
        Register(library, BulletSkinMesh(skin, BulletUse::Shot), Shot(skin));
    }
}

}  // namespace trailshot::models
