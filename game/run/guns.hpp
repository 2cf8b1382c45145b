#pragma once
// Roadside guns: the pistol barrier (GunBarrier1) takes N bullets from the front of the chain
// and fires a volley at its target; the Anaconda revolver (GunBarrier2) is loaded through the
// magazines lying on the road (MagazineGun) and fires each magazine's bullets.
//
// Both the pistol and a magazine are fed by the runner (Player::RemoveBulletByPistol and
// RemoveBulletByAnaconda, player_feeding.cpp): bullets fly from the runner into their slots, and
// the feeding then either succeeds (Shoot) or runs dry (the slots are emptied again after the
// lose screen has opened, EmptySlots).
//
// Timeline of a pistol that is fed enough: contact; feeding over (min(N, n) - 1) x 0.1 s; a 0.1 s
// pause and a 0.5 s turn to the target; the "Shoot" clip's firing moment starts the volley, one
// shot per 0.1 s; 0.8 s after Shoot the camera narrows back (0.3 s) and the gun lifts by 15 (0.3 s
// after a 0.3 s delay) and hides 1 s later; the runner runs on 0.4 s after the camera is narrow.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

#include <vector>

namespace trailshot {

class BulletItem;
class TextOverflow;
class MagazineGun;

// What the runner's feeding needs of a gun with slots: a pistol barrier or a magazine.
class FedGun : public engine::Component {
public:
    engine::Ref<engine::Object> col;                      // the trigger the runner enters
    engine::Ref<TextOverflow> textBullet;                 // the sign "-N"
    std::vector<engine::Ref<engine::Object>> posBullets;  // the slots: N bullets needed
    std::vector<engine::Ref<BulletItem>> bullets;         // gun bullets in slots, in arrival order
    int filledAtLoss = -1;  // gun bullets it held when the runner last ran dry here (-1: never)

    // The feeding succeeded: fire (a magazine loads its revolver first).
    virtual void Shoot() = 0;
    // Enterable again after a loss (the whole couple, or every magazine of the revolver).
    virtual void EnableCollider() = 0;
    // Taken off the road by a revive, with whatever shares its contact.
    virtual void ActiveRevive() = 0;
    // Magazines take their bullets along the running axis, pistols across it.
    virtual bool IsMagazine() const = 0;
    // How far behind a slot, along the running axis, a bullet's reload flash plays; `fromHead`
    // for the bullet an empty chain's head gives.
    virtual float ReloadBack(bool fromHead) const = 0;

    // The loss follow-up: every gun bullet hidden, the slots empty, the gun enterable again.
    void EmptySlots();
    // The slot `i`, or none when the gun has fewer slots.
    engine::Object* Slot(std::size_t i) const;
};

class GunBarrier1 : public engine::ComponentOf<GunBarrier1, FedGun> {
public:
    engine::Ref<engine::Object> posEff;  // the muzzle
    engine::Ref<engine::Object> anim;    // state "Shoot"; its firing moment calls BeginShoot
    int targetCount = 0;                 // bullets fired in the volley
    engine::Ref<engine::Object> target;  // what the volley is aimed at
    engine::Ref<GunBarrier1> gunCouple;  // the other pistol of a pair, or none
    bool isLeft = false;                 // slots mirrored to the other side
    engine::Vec2 offsetTut{0, 2.5f};     // offset of the bullet sign from the gun
    int shotsFired = 0;                  // shot bullets this gun has fired

    // Stores the side, mirrors the slots, and puts up the sign "-N" (red from 5 bullets on).
    void Init(bool left);
    // The runner reached the gun: this gun and its couple are locked, their signs shrink and the
    // target drops into view.
    void DisableCollider();
    void EnableCollider() override;
    void ActiveRevive() override;
    // Turns to the target and plays "Shoot"; the camera and the runner are released 0.8 s later.
    void Shoot() override;
    // The firing moment of "Shoot": muzzle flash, then one shot every 0.1 s.
    void BeginShoot();
    void Active();  // hides the gun
    // Shots the volley fires: targetCount, but never more than the slots hold.
    int VolleySize() const;

    bool IsMagazine() const override { return false; }
    float ReloadBack(bool fromHead) const override { return fromHead ? 0.0f : 0.5f; }

private:
    void EndShoot();
    engine::Routine FireAfter(double wait, int i);
    engine::Vec3 pointShoot{0};
};

class GunBarrier2 : public engine::ComponentOf<GunBarrier2> {
public:
    engine::Ref<engine::Object> posMagazine;  // where a loaded magazine sits on the gun
    engine::Ref<engine::Object> posEff;       // the muzzle
    engine::Ref<engine::Object> anim;         // state "Shoot"; its firing moment calls BeginShoot
    engine::Ref<engine::Object> target;
    std::vector<engine::Ref<MagazineGun>> magazines;  // the magazines that serve this gun
    int shotsFired = 0;

    // Tells every magazine which gun it serves.
    void Init();
    // Loads `m` (it flies onto posMagazine), then turns to the target and plays "Shoot".
    void Shoot(MagazineGun* m);
    // One shot per slot of the loaded magazine, 0.1 s apart.
    void BeginShoot();
    void Active();  // hides the gun, the loaded magazine with it
    MagazineGun* Loaded() const { return magazine.Get(); }

private:
    void Turn();
    void EndShoot();
    engine::Routine FireAfter(double wait, int i);
    engine::Ref<MagazineGun> magazine;  // the magazine being fired
    engine::Vec3 pointShoot{0};
};

class MagazineGun : public engine::ComponentOf<MagazineGun, FedGun> {
public:
    bool isAnacoda = false;  // reload effects 0.75 behind a slot instead of 0.5
    int angleTut = -90;      // extra yaw of the sign
    engine::Vec2 offsetTut{1.2f, 1.5f};

    // Puts up the sign "-L" (yellow for 5 or 6, red from 7).
    void Init();
    // Serves `gun` from now on.
    void AddAnaconda(GunBarrier2* gun) { anaconda = gun; }
    GunBarrier2* Anaconda() const { return anaconda.Get(); }
    // The runner entered this magazine: the revolver's target drops into view and every magazine
    // of the revolver is locked, its sign shrinking.
    void DisableCollider();
    void EnableCollider() override;
    // Hides the revolver and every magazine serving it.
    void ActiveRevive() override;
    void Shoot() override;

    bool IsMagazine() const override { return true; }
    float ReloadBack(bool fromHead) const override { return isAnacoda ? 0.75f : fromHead ? 0.0f : 0.5f; }

private:
    // Every magazine of the revolver, or this one alone when it serves none.
    template <class F>
    void ForEachSibling(F f);
    engine::Ref<GunBarrier2> anaconda;  // the gun this magazine serves
};

// Drops the gun's target into view when it is a balloon cluster or a target board.
void RaiseTarget(const engine::Object* target);

}  // namespace trailshot
