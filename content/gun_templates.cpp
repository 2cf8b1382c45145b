// Roadside guns. A pistol barrier needs as many bullets as it has slots; its template number in
// the level file ("gunBarrier1" "index") picks the slot count and how much road it closes:
//   pistols 0 to 3 stand alone and their trigger spans the whole road: 2, 3, 5, 7 slots
//   pistols 4 to 7 are for couples (a left and a right gun, "gunCouple"): the same slot counts,
//   each trigger covering its own half of the road, so the player picks a gun by steering
// A pistol stands 4.5 beside the road centre: on the right with yaw 0 (its local -x points at the
// road), on the left with yaw 180 and "isLeft" (Init mirrors its slots). Its slots stand in a row
// from 0.9 short of the gun outwards, 1 towards the runner, each a tray holding one upright bullet.
// Magazines of the Anaconda revolver ("magazineGuns" "index"), bullets needed = shots fired:
//   magazine 0: 3 slots   magazine 1: 5   magazine 2: 6   magazine 3: 7
// each a drum standing on the road with its chambers round an axis across the road, its trigger
// 3 wide, so two magazines side by side at +-1.6 offer a choice. A fed magazine flies onto its
// revolver and becomes the revolver's cylinder.
// Revolvers ("gunBarrier2" "index"): 0 the steel Anaconda, 1 the gold one.
//
// Every gun's model plays "Shoot" when it has turned to its target: one recoil per shot, and the
// clip's first moment is the firing moment (BeginShoot).

#include "content/models/models.hpp"
#include "content/pool_templates.hpp"
#include "engine/anim/animator.hpp"

#include <cmath>
#include <memory>

namespace trailshot::content {

namespace {
constexpr int kPistolSlots[] = {2, 3, 5, 7};
constexpr int kPistolKinds = 4;
constexpr float kGunSide = 4.5f;  // the gun's distance from the road centre
constexpr float kRoadWidth = 6.4f;
constexpr int kMagazineSlots[] = {3, 5, 6, 7};
constexpr float kSlotSpacing = 0.3f;
constexpr float kSlotsTowardRunner = 1.0f;
constexpr float kFirstSlot = -0.9f;  // the slot nearest the road; the row runs outwards from it
constexpr float kPistolScale = 1.5f;
const engine::Vec3 kPistolAt{0, 1.4f, 0};
const engine::Vec3 kPistolMuzzle{1.15f, 0.62f, 0};  // in the pistol model
constexpr float kRevolverScale = 1.8f;
const engine::Vec3 kRevolverAt{0, 1.6f, 0};
const engine::Vec3 kRevolverMuzzle{1.6f, 0.81f, 0};
constexpr int kRevolverMostShots = 7;
constexpr float kShotStep = 0.1f;  // the guns fire one bullet per 0.1 s
constexpr float kPi = 3.14159265f;

// The gun's animator, on the gun's own object (so the firing moment reaches the gun's
// component): the model at rest, and "Shoot": `shots` kicks 0.1 s apart (barrel back and up),
// with the firing moment at its start. Back to rest when it ends.
template <class Gun>
void AddShootClips(Gun& gun, const engine::Object& model, int shots, float kick) {
    using engine::AnimationClip;
    const engine::Vec3 rest = model.LocalPosition();
    const std::string path = model.Name();
    auto idle = std::make_shared<AnimationClip>();
    idle->name = "Idle";
    idle->length = 1;
    idle->loop = true;
    idle->LocalPosition(path).Key(0, rest);
    idle->LocalEuler(path).Key(0, engine::Vec3(0));
    auto shoot = std::make_shared<AnimationClip>();
    shoot->name = "Shoot";
    shoot->length = kShotStep * static_cast<float>(shots) + 0.05f;
    engine::AnimationTrack& position = shoot->LocalPosition(path).Key(0, rest);
    for (int k = 0; k < shots; ++k) {
        const float t = kShotStep * static_cast<float>(k);
        position.Key(t + 0.03f, rest + engine::Vec3(-kick, kick * 0.3f, 0)).Key(t + 0.09f, rest);
    }
    engine::AnimationTrack& euler = shoot->LocalEuler(path).Key(0, engine::Vec3(0));  // a new track: `position` is done
    for (int k = 0; k < shots; ++k) {
        const float t = kShotStep * static_cast<float>(k);
        euler.Key(t + 0.03f, engine::Vec3(0, 0, 12)).Key(t + 0.09f, engine::Vec3(0));
    }
    shoot->AddEvent(0, engine::Action::OnObject<&Gun::BeginShoot>());
    auto controller = std::make_shared<engine::AnimatorController>("Gun");
    controller->AddState("Idle", idle);
    controller->AddState("Shoot", shoot);
    controller->SetDefaultState("Idle");
    controller->SetNext("Shoot", "Idle");
    gun.GetObject().template AddComponent<engine::Animator>(controller);
    gun.anim = &gun.GetObject();
}

// A row of pistol slots across the gun's local x, each turned so its bullet (laid into the slot
// at local rotation (0, -90, 0)) stands upright, with its tray under it.
void AddPistolSlots(Kit& kit, engine::Object* gun, int count, std::vector<engine::Ref<engine::Object>>& slots) {
    for (int i = 0; i < count; ++i) {
        const float offset = kFirstSlot + static_cast<float>(i) * kSlotSpacing;
        engine::Object* slot = kit.Child(gun, "Slot" + std::to_string(i), {offset, models::kSlotHeight, -kSlotsTowardRunner});
        slot->SetLocalEulerAngles({0, 0, -90});
        kit.Model(slot, "Tray", models::kGunSlot)->SetLocalEulerAngles({0, 0, 90});
        slots.emplace_back(slot);
    }
}

// Chambers round the drum's axis (local x); each slot turned so its bullet points along +x,
// towards the revolver's muzzle once loaded.
void AddMagazineSlots(Kit& kit, engine::Object* magazine, int count, std::vector<engine::Ref<engine::Object>>& slots) {
    for (int i = 0; i < count; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(count);
        const engine::Vec3 at{0, models::kDrumHeight + std::cos(a) * models::kChamberRing, std::sin(a) * models::kChamberRing};
        engine::Object* slot = kit.Child(magazine, "Slot" + std::to_string(i), at);
        slot->SetLocalEulerAngles({0, 180, 0});
        slots.emplace_back(slot);
    }
}

void BuildPistols(Kit& kit, MngPool& pool) {
    pool.gunBarrier1Prefab.clear();
    for (int i = 0; i < 2 * kPistolKinds; ++i) {
        const bool coupled = i >= kPistolKinds;
        const int slots = kPistolSlots[i % kPistolKinds];
        engine::Object* t = kit.Template("GunBarrier1_" + std::to_string(i));
        auto* gun = t->AddComponent<GunBarrier1>();
        kit.Model(t, "Stand", models::kPistolStand);
        engine::Object* model = kit.Model(t, "Pistol", models::kPistol, kPistolAt, engine::Vec3(kPistolScale));
        gun->posEff = kit.Child(model, "Muzzle", kPistolMuzzle);
        gun->offsetTut = {2.2f, 3.2f};
        AddPistolSlots(kit, t, slots, gun->posBullets);
        engine::Object* col = kit.Child(t, "Col");
        if (coupled) {
            // The gun's own half of the road.
            kit.Trigger(col, "PistolBarrier", {kRoadWidth / 2, 3, 1}, {-(kGunSide - kRoadWidth / 4), 1.5f, 0});
        } else {
            kit.Trigger(col, "PistolBarrier", {kRoadWidth, 3, 1}, {-kGunSide, 1.5f, 0});
        }
        gun->col = col;
        AddShootClips(*gun, *model, slots, 0.12f);
        pool.gunBarrier1Prefab.emplace_back(gun);
    }
}

void BuildMagazines(Kit& kit, MngPool& pool) {
    pool.magazineGunPrefab.clear();
    for (int i = 0; i < 4; ++i) {
        engine::Object* t = kit.Template("MagazineGun_" + std::to_string(i));
        auto* m = t->AddComponent<MagazineGun>();
        m->isAnacoda = true;
        m->angleTut = -90;
        m->offsetTut = {1.4f, 1.8f};
        kit.Model(t, "Model", models::MagazineMesh(kMagazineSlots[i]));
        AddMagazineSlots(kit, t, kMagazineSlots[i], m->posBullets);
        engine::Object* col = kit.Child(t, "Col");
        kit.Trigger(col, "MagazineAnaconda", {3, 2, 1.5f}, {0, 1, 0});
        m->col = col;
        pool.magazineGunPrefab.emplace_back(m);
    }
}

void BuildRevolvers(Kit& kit, MngPool& pool) {
    pool.gunBarrier2Prefab.clear();
    const engine::Color finishes[] = {{1, 1, 1, 1}, {1.0f, 0.82f, 0.3f, 1}};  // plain and gold
    for (int i = 0; i < 2; ++i) {
        engine::Object* t = kit.Template("GunBarrier2_" + std::to_string(i));
        auto* gun = t->AddComponent<GunBarrier2>();
        kit.Model(t, "Stand", models::kAnacondaStand);
        engine::Object* model = kit.Model(t, "Revolver", models::kAnaconda, kRevolverAt, engine::Vec3(kRevolverScale));
        model->GetComponent<Look>()->color = finishes[i];
        gun->posEff = kit.Child(model, "Muzzle", kRevolverMuzzle);
        // A magazine's root stands on the road under its drum: its seat is the open frame's
        // centre less the drum's height.
        const engine::Vec3 frame = kRevolverAt + kRevolverScale * models::kAnacondaCylinder;
        gun->posMagazine = kit.Child(t, "MagazineSeat", frame - engine::Vec3(0, models::kDrumHeight, 0));
        AddShootClips(*gun, *model, kRevolverMostShots, 0.2f);
        pool.gunBarrier2Prefab.emplace_back(gun);
    }
}
}  // namespace

void BuildGunTemplates(Kit& kit, MngPool& pool) {
    BuildPistols(kit, pool);
    BuildMagazines(kit, pool);
    BuildRevolvers(kit, pool);
}

}  // namespace trailshot::content
