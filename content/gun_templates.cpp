// Roadside guns. A pistol barrier needs as many bullets as it has slots; its template number in
// the level file ("gunBarrier1" "index") picks the slot count:
//   pistol 0: 2 slots   pistol 1: 3 slots   pistol 2: 5 slots   pistol 3: 7 slots
// Magazines of the Anaconda revolver ("magazineGuns" "index"), bullets needed = shots fired:
//   magazine 0: 3 slots   magazine 1: 5   magazine 2: 6   magazine 3: 7
// Revolvers ("gunBarrier2" "index"): 0 the steel Anaconda, 1 the gold one.
// A pistol stands 4.5 to the side of the road centre with yaw 0 on the right (yaw 180 and "isLeft"
// on the left); its trigger spans the road. Slots line up across the road from the gun, 0.5 apart, on the gun's local -z (Init mirrors
// them to +z for a gun on the left).

#include "content/pool_templates.hpp"

namespace trailshot::content {

namespace {
constexpr int kPistolSlots[] = {2, 3, 5, 7};
constexpr int kMagazineSlots[] = {3, 5, 6, 7};
constexpr float kSlotSpacing = 0.5f;

void AddSlots(Kit& kit, engine::Object* parent, int count, std::vector<engine::Ref<engine::Object>>& slots,
              float height) {
    for (int i = 0; i < count; ++i) {
        float offset = (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * kSlotSpacing;
        slots.emplace_back(kit.Child(parent, "Slot" + std::to_string(i), {offset, height, -1.2f}));
    }
}
}  // namespace

void BuildGunTemplates(Kit& kit, MngPool& pool) {
    pool.gunBarrier1Prefab.clear();
    for (int i = 0; i < 4; ++i) {
        engine::Object* t = kit.Template("GunBarrier1_" + std::to_string(i));
        auto* gun = t->AddComponent<GunBarrier1>();
        kit.Model(t, "Stand", "pistol_stand");
        gun->anim = kit.Model(t, "Pistol", "pistol", {0, 1.4f, 0});
        gun->posEff = kit.Child(gun->anim.Get(), "Muzzle", {1.6f, 0.15f, 0});
        gun->offsetTut = {2.2f, 3.2f};
        AddSlots(kit, t, kPistolSlots[i], gun->posBullets, 0.6f);
        // Across the whole road: the gun stands 4.5 beside the road centre, on its local +x side
        // (Init turns a left gun's slots; the level file turns the gun itself by 180).
        engine::Object* col = kit.Child(t, "Col");
        kit.Trigger(col, "PistolBarrier", {6.4f, 3, 1}, {-4.5f, 1.5f, 0});
        gun->col = col;
        pool.gunBarrier1Prefab.emplace_back(gun);
    }

    pool.magazineGunPrefab.clear();
    for (int i = 0; i < 4; ++i) {
        engine::Object* t = kit.Template("MagazineGun_" + std::to_string(i));
        auto* m = t->AddComponent<MagazineGun>();
        m->isAnacoda = true;
        m->angleTut = -90;
        m->offsetTut = {1.4f, 1.8f};
        kit.Model(t, "Model", "magazine");
        AddSlots(kit, t, kMagazineSlots[i], m->posBullets, 0.3f);
        engine::Object* col = kit.Child(t, "Col");
        kit.Trigger(col, "MagazineAnaconda", {3, 2, 1.5f}, {0, 1, 0});
        m->col = col;
        pool.magazineGunPrefab.emplace_back(m);
    }

    pool.gunBarrier2Prefab.clear();
    const char* looks[] = {"anaconda", "anaconda_gold"};
    for (int i = 0; i < 2; ++i) {
        engine::Object* t = kit.Template("GunBarrier2_" + std::to_string(i));
        auto* gun = t->AddComponent<GunBarrier2>();
        kit.Model(t, "Stand", "anaconda_stand");
        gun->anim = kit.Model(t, "Revolver", looks[i], {0, 1.6f, 0});
        gun->posEff = kit.Child(gun->anim.Get(), "Muzzle", {2.4f, 0.2f, 0});
        gun->posMagazine = kit.Child(gun->anim.Get(), "MagazineSeat", {0.6f, 0, 0});
        pool.gunBarrier2Prefab.emplace_back(gun);
    }
}

}  // namespace trailshot::content
