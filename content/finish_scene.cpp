#include "content/finish_scene.hpp"

#include "content/models/models.hpp"
#include "game/finish/finish_bullets.hpp"
#include "game/finish/weapons.hpp"

#include <string>

namespace trailshot::content {

namespace {

// Guns rest turned so the player sees them side-on, barrel to the right; the load-in turns them
// to (0, 0, 0), barrel towards the castle.
constexpr engine::Vec3 kRestAngles{0, 70, 0};
constexpr float kGunScale = 2.2f;

GunFinish* BuildGun(Kit& kit, engine::Object* rack, int index) {
    engine::Object* o = kit.Child(rack, "GunFinish" + std::to_string(index),
                                  {-static_cast<float>(index) * ListGunFinish::kSlot, 0, 0});
    o->SetLocalEulerAngles(kRestAngles);
    o->SetLocalScale(engine::Vec3(kGunScale));
    auto* gun = o->AddComponent<GunFinish>();
    gun->index = index;
    gun->skinGray = std::string(models::FinishGunMesh(index, /*locked=*/true));
    // The models lie along +x; the "Model" child turns them to face the gun's forward (+z) and
    // centres them on the gun's origin.
    engine::Object* model = kit.Child(o, "Model", {0, -0.3f, 0});
    model->SetLocalEulerAngles({0, -90, 0});
    for (int k = 0; k < 3; ++k) {
        engine::Object* skin = kit.Model(model, "Skin" + std::to_string(k), models::FinishGunSkinMesh(index, k),
                                         {-1.0f, 0, 0});
        skin->SetActive(k == 0);
        gun->skins[static_cast<std::size_t>(k)] = skin;
    }
    gun->renderer = gun->skins[0];
    const models::FinishMuzzles muzzles = models::FinishGunMuzzles(index);
    for (int k = 0; k < muzzles.count; ++k) {
        const engine::Vec3 at = muzzles.at[static_cast<std::size_t>(k)] + engine::Vec3(-1.0f, 0, 0);
        gun->posFire.emplace_back(kit.Child(model, "PosFire" + std::to_string(k), at));
        gun->posFireSkin.push_back(at + engine::Vec3(models::kSkinMuzzle, 0, 0));
    }
    // The pedestal it rests on, down to the road.
    kit.Model(rack, "Stand" + std::to_string(index), models::kGunRack,
              {-static_cast<float>(index) * ListGunFinish::kSlot, -ListGunFinish::kRestHeight, 0}, {1.2f, 2.9f, 1.2f});
    return gun;
}

}  // namespace

FinishPieces BuildFinishPieces(Kit& kit) {
    FinishPieces pieces;
    pieces.rackPlace = kit.Child(nullptr, "GunRackPlace");
    pieces.rackPlace->SetActive(false);  // it comes out at the finish line
    engine::Object* rackObject = kit.Child(pieces.rackPlace, "ListGunFinish");
    pieces.rack = rackObject->AddComponent<ListGunFinish>();
    for (int i = 0; i < kWeaponCount; ++i) pieces.rack->gunFinishes.emplace_back(BuildGun(kit, rackObject, i));

    engine::Object* root = kit.Child(nullptr, "ParabolRoot");
    pieces.parabolaRoot = root->AddComponent<ParabolRoot>();
    for (int k = 0; k < kArcPoints; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(kArcPoints - 1);
        kit.Child(root, "Point" + std::to_string(k), {0, 4 * t * (1 - t) * kArcHeight, t * ParabolRoot::kReach});
    }
    return pieces;
}

}  // namespace trailshot::content
