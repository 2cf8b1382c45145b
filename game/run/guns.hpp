#pragma once
// Roadside guns: the pistol barrier (GunBarrier1) takes N bullets from the front of the chain
// and fires a volley at its target; the Anaconda revolver (GunBarrier2) is loaded through the
// magazines lying on the road (MagazineGun) and fires each magazine's bullets.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

#include <vector>

namespace trailshot {

class BulletItem;
class TextOverflow;
class MagazineGun;

class GunBarrier1 : public engine::ComponentOf<GunBarrier1> {
public:
    engine::Ref<engine::Object> posEff;  // the muzzle
    engine::Ref<engine::Object> anim;    // state "Shoot"; its firing moment calls BeginShoot
    int targetCount = 0;                 // bullets fired in the volley
    engine::Ref<engine::Object> target;  // what the volley is aimed at
    engine::Ref<engine::Object> col;     // the trigger the runner enters (tag "PistolBarrier")
    engine::Ref<GunBarrier1> gunCouple;  // the other pistol of a pair, or none
    bool isLeft = false;                 // slots mirrored to the other side
    engine::Vec2 offsetTut{0, 2.5f};     // offset of the bullet sign from the gun
    std::vector<engine::Ref<engine::Object>> posBullets;  // the slots: N bullets needed
    std::vector<engine::Ref<BulletItem>> bullets;         // gun bullets in slots, in arrival order
    engine::Ref<TextOverflow> textBullet;                 // the sign over the gun

    // Stores the side, mirrors the slots, and puts up the sign "-N" (red from 5 bullets on).
    void Init(bool left);
    // The runner reached the gun: no second contact with it or its couple.
    void DisableCollider();

private:
    engine::Vec3 pointShoot{0};
};

class GunBarrier2 : public engine::ComponentOf<GunBarrier2> {
public:
    engine::Ref<engine::Object> posMagazine;  // where a loaded magazine sits on the gun
    engine::Ref<engine::Object> posEff;       // the muzzle
    engine::Ref<engine::Object> anim;
    engine::Ref<engine::Object> target;
    std::vector<engine::Ref<MagazineGun>> magazines;  // the magazines that serve this gun

    // Tells every magazine which gun it serves.
    void Init();

private:
    engine::Ref<MagazineGun> magazine;  // the magazine being fired
    engine::Vec3 pointShoot{0};
};

class MagazineGun : public engine::ComponentOf<MagazineGun> {
public:
    bool isAnacoda = false;             // reload effects 0.75 behind a slot instead of 0.5
    engine::Ref<engine::Object> col;    // the trigger the runner enters (tag "MagazineAnaconda")
    int angleTut = -90;                 // extra yaw of the sign
    engine::Vec2 offsetTut{1.2f, 1.5f};
    engine::Ref<TextOverflow> textBullet;
    std::vector<engine::Ref<engine::Object>> posBullets;  // the slots: L bullets needed and fired
    std::vector<engine::Ref<BulletItem>> bullets;

    // Puts up the sign "-L" (yellow for 5 or 6, red from 7).
    void Init();
    GunBarrier2* Anaconda() const { return anaconda.Get(); }

private:
    friend class GunBarrier2;
    engine::Ref<GunBarrier2> anaconda;  // the gun this magazine serves
};

}  // namespace trailshot
