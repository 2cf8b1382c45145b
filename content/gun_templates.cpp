// Roadside guns. A pistol barrier needs as many bullets as it has slots; its template number in
// the level file ("gunBarrier1" "index") picks the slot count and how much road it closes:
//   pistols 0 to 3 stand alone and their trigger spans the whole road: 2, 3, 5, 7 slots
//   pistols 4 to 7 are for couples (a left and a right gun, "gunCouple"): the same slot counts,
//   each trigger covering its own half of the road, so the player picks a gun by steering
// A pistol stands 4.5 beside the road centre: on the right with yaw 0 (its local -x points at the
// road), on the left with yaw 180 and "isLeft" (Init mirrors its slots). Slots line up 0.5 apart
// beside the gun, 1.2 behind it.
// Magazines of the Anaconda revolver ("magazineGuns" "index"), bullets needed = shots fired:
//   magazine 0: 3 slots   magazine 1: 5   magazine 2: 6   magazine 3: 7
// each trigger 3 wide, so two magazines side by side at +-1.6 offer a choice.
// Revolvers ("gunBarrier2" "index"): 0 the steel Anaconda, 1 the gold one.

#include "content/models/models.hpp"
#include "content/pool_templates.hpp"

namespace trailshot::content {

namespace {
constexpr int kPistolSlots[] = {2, 3, 5, 7};
constexpr int kPistolKinds = 4;
constexpr float kGunSide = 4.5f;  // the gun's distance from the road centre
constexpr float kRoadWidth = 6.4f;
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
    for (int i = 0; i < 2 * kPistolKinds; ++i) {
        const bool coupled = i >= kPistolKinds;
        engine::Object* t = kit.Template("GunBarrier1_" + std::to_string(i));
        auto* gun = t->AddComponent<GunBarrier1>();
        kit.Model(t, "Stand", models::kPistolStand);
        gun->anim = kit.Model(t, "Pistol", models::kPistol, {0, 1.4f, 0});
        gun->posEff = kit.Child(gun->anim.Get(), "Muzzle", {1.6f, 0.15f, 0});
        gun->offsetTut = {2.2f, 3.2f};
        AddSlots(kit, t, kPistolSlots[i % kPistolKinds], gun->posBullets, 0.6f);
        engine::Object* col = kit.Child(t, "Col");
        if (coupled) {
            // The gun's own half of the road.
            kit.Trigger(col, "PistolBarrier", {kRoadWidth / 2, 3, 1}, {-(kGunSide - kRoadWidth / 4), 1.5f, 0});
        } else {
            kit.Trigger(col, "PistolBarrier", {kRoadWidth, 3, 1}, {-kGunSide, 1.5f, 0});
        }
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
        kit.Model(t, "Model", models::kMagazine);
        AddSlots(kit, t, kMagazineSlots[i], m->posBullets, 0.3f);
        engine::Object* col = kit.Child(t, "Col");
        kit.Trigger(col, "MagazineAnaconda", {3, 2, 1.5f}, {0, 1, 0});
        m->col = col;
        pool.magazineGunPrefab.emplace_back(m);
    }

    pool.gunBarrier2Prefab.clear();
    const engine::Color finishes[] = {{1, 1, 1, 1}, {1.0f, 0.82f, 0.3f, 1}};  // plain and gold
    for (int i = 0; i < 2; ++i) {
        engine::Object* t = kit.Template("GunBarrier2_" + std::to_string(i));
        auto* gun = t->AddComponent<GunBarrier2>();
        kit.Model(t, "Stand", models::kAnacondaStand);
        gun->anim = kit.Model(t, "Revolver", models::kAnaconda, {0, 1.6f, 0});
        gun->anim->GetComponent<Look>()->color = finishes[i];
        gun->posEff = kit.Child(gun->anim.Get(), "Muzzle", {2.4f, 0.2f, 0});
        gun->posMagazine = kit.Child(gun->anim.Get(), "MagazineSeat", {0.6f, 0, 0});
        pool.gunBarrier2Prefab.emplace_back(gun);
    }
}

}  // namespace trailshot::content
