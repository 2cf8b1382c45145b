#pragma once
// The one place where the gameplay scene creates objects from templates at run time.
//
// Reuse pools (Get + private Set): Get hands back the first idle member of its list, unchanged
// and still inactive (the caller activates, places and resets it); only when none is idle does
// Set copy the template under the pool's parent, append the copy and return it active. Idle means
// inactive, and for chain bullets also isDie. Members are given back by deactivating them;
// nothing is ever removed. Two exceptions: a pistol bullet is moved under the caller's parent
// (keeping its world placement) whether new or reused, and the power pop-up is created under the
// HUD screen.
//
// Factories: a new copy of the template on every call, some also recorded in a public list that
// other elements search later. Lists start empty with the scene and only grow, so after a build
// the positions in gunBarrier1s and magazineGuns equal the level file's positions.
//
// Debug builds stop on a pool used out of turn (pool_copy.hpp): before the scene gave it its
// parents, with a parent of another world, or after someone destroyed a pooled member.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "game/base/text_overflow.hpp"
#include "game/level/level_check.hpp"
#include "game/run/barriers.hpp"
#include "game/run/bullets.hpp"
#include "game/run/effects.hpp"
#include "game/run/guns.hpp"
#include "game/run/hazards.hpp"
#include "game/run/power_port.hpp"
#include "game/run/targets.hpp"

#include <vector>

namespace trailshot {

class MngPool : public engine::ComponentOf<MngPool> {
public:
    template <class T>
    using List = std::vector<engine::Ref<T>>;

    // --- Templates ---
    engine::Ref<BulletEle> bulletElePrefab;
    engine::Ref<BulletItem> bulletPistolPrefab;
    engine::Ref<BulletShoot> bulletShootPrefab;
    engine::Ref<Glass> glassPrefab;
    engine::Ref<BarrierBreak> glassBreakPrefab;
    engine::Ref<Square> squarePrefab;
    engine::Ref<BarrierBreak> squareBreakPrefab;
    engine::Ref<TargetShoot> targetShootPrefab;
    engine::Ref<BarrierBreak> targetBreakPrefab;
    engine::Ref<engine::Object> lineSawPrefab;
    engine::Ref<BulletItem> bulletItemPrefab;
    engine::Ref<Nail> nailPrefab;
    engine::Ref<Saw> sawPrefab;
    engine::Ref<PowerPort> powerPortPrefab;
    engine::Ref<Turntable> turntablePrefab;
    engine::Ref<Boss> bossPrefab;
    engine::Ref<Bulkhead> bulkheadPrefab;
    engine::Ref<Balloons> balloonsPrefab;
    engine::Ref<NailBoard> nailBoardPrefab;
    engine::Ref<EffectPar> effReloadBulletPrefab, effShootPrefab, effBulletHitPrefab;
    engine::Ref<EffectPar> effBomb1Prefab, effBomb2Prefab, effBomb3Prefab;
    engine::Ref<engine::Object> fire1Prefab, fire2Prefab;
    engine::Ref<EffectPar> effBreak1Prefab, effBreak2Prefab, effBreak3Prefab, effBreakBulletPrefab;
    engine::Ref<TextOverflow> bulletTextTutPrefab;
    engine::Ref<EffAddPower> addPowerPrefab;

    // --- Template lists, indexed by the level file ---
    std::vector<engine::Ref<engine::Object>> mapPrefab;  // track templates 0 to 10
    List<GunBarrier1> gunBarrier1Prefab;
    List<MagazineGun> magazineGunPrefab;
    List<GunBarrier2> gunBarrier2Prefab;

    // --- Parents ---
    engine::Ref<engine::Object> mapParent;           // track pieces and the tower
    engine::Ref<engine::Object> bulletPlayerParent;  // chain bullets; first parent of pistol bullets
    engine::Ref<engine::Object> bulletShootParent;   // bullets in flight and finish bullets
    engine::Ref<engine::Object> effParent;           // effects, debris, tutorial texts
    engine::Ref<engine::Object> barrierParent;       // barriers, hazards, targets, guns, magazines
    engine::Ref<engine::Object> itemParent;          // bullet pickups and power gates

    // --- Public lists ---
    List<GunBarrier1> gunBarrier1s;
    List<MagazineGun> magazineGuns;
    List<PowerPort> powerPorts;
    List<BulletItem> bulletItems;
    List<Balloons> balloons;
    List<TargetShoot> targetShoots;
    List<Bulkhead> bulkheads;

    // --- Reuse pools ---
    BulletEle* GetBulletEle();
    // Grows the chain bullet pool to `count` members, the new ones idle (hidden and consumed).
    void WarmChain(std::size_t count);
    // A few idle members in each pool the run itself draws from (pop-ups, hit and break effects,
    // shot bullets, the gun bullets of the level's biggest gun), so a run's first gate, hit or
    // gun copies no template. Called once the level's guns are built.
    void WarmRunPools();
    BulletItem* GetBulletPistol(engine::Object* parent);
    BulletShoot* GetBulletShoot();
    EffectPar* GetEffReloadBullet();
    EffectPar* GetEffShoot();
    EffectPar* GetEffBulletHit();
    EffectPar* GetEffBomb1();
    EffectPar* GetEffBomb2();
    EffectPar* GetEffBomb3();
    EffectPar* GetEffBreak1();
    EffectPar* GetEffBreak2();
    EffectPar* GetEffBreak3();
    EffectPar* GetEffBreakBullet();
    EffAddPower* GetEffAddPower();

    // --- Factories (nullptr when the template or the index does not exist) ---
    engine::Object* GetMap(int index);
    GunBarrier1* GetGunBarrier1(int index);
    MagazineGun* GetMagazineGun(int index);
    GunBarrier2* GetGunBarrier2(int index);
    PowerPort* GetPowerPort();
    BulletItem* GetBulletItem(engine::Object* parent = nullptr);
    Nail* GetNail(engine::Object* parent = nullptr);
    Glass* GetGlass();
    Square* GetSquare();
    TargetShoot* GetTargetShoot();
    Saw* GetSaw();
    engine::Object* GetLineSaw();
    Turntable* GetTurntable();
    Boss* GetBoss();
    Bulkhead* GetBulkhead();
    Balloons* GetBalloons();
    NailBoard* GetNailBoard();
    BarrierBreak* GetGlassBreak();
    BarrierBreak* GetSquareBreak();
    BarrierBreak* GetTargetBreak();
    engine::Object* GetFire1();
    engine::Object* GetFire2();
    TextOverflow* GetBulletTextTutorial();

    // How many templates each indexed list holds (what the level check compares against).
    TemplateCounts Counts() const;

private:
    BulletEle* SetBulletEle();
    BulletItem* SetBulletPistol(engine::Object* parent);
    BulletShoot* SetBulletShoot();
    EffectPar* SetEffReloadBullet();
    EffectPar* SetEffShoot();
    EffectPar* SetBulletHit();
    EffectPar* SetEffBomb1();
    EffectPar* SetEffBomb2();
    EffectPar* SetEffBomb3();
    EffectPar* SetEffBreak1();
    EffectPar* SetEffBreak2();
    EffectPar* SetEffBreak3();
    EffectPar* SetEffBreakBullet();
    EffAddPower* SetEffAddPower();

    List<BulletEle> bulletEles;
    List<BulletItem> bulletPistolItems;
    List<BulletShoot> bulletShoots;
    List<EffectPar> effReloadBullets, effShoots, effBulletHits, effBomb1s, effBomb2s, effBomb3s;
    List<EffectPar> effBreak1s, effBreak2s, effBreak3s, effBreakBullets;
    List<EffAddPower> effAddPowers;
};

}  // namespace trailshot
