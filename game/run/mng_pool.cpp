/*
 * Creates the scene's run-time objects by copying templates, either as members of reuse pools or
 * as fresh copies. A pool's Get method searches its list for an idle member and falls back to the
 * matching Set method, which copies the template and records the copy. The warm-up methods call
 * the same Set methods ahead of need and deactivate the results, so later Gets find them idle.
 * WarmRunPools takes the gun bullet count from gunBarrier1s and magazineGuns, so it has to run
 * after those lists are filled.
 */
#include "game/run/mng_pool.hpp"

#include "engine/core/world.hpp"
#include "engine/util/log.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_ui.hpp"
#include "game/run/pool_copy.hpp"

#include <algorithm>

namespace trailshot {

using pooling::Copy;
using pooling::CopyAt;
using pooling::CopyObject;
using pooling::FirstIdle;
using pooling::kInactive;
using pooling::Record;

namespace {
// Being inactive is not enough for a chain bullet: one that is hidden while isDie is false still
// counts as in use and must not be handed out again.
constexpr auto kDeadChainBullet = [](const BulletEle& b) { return !b.GetObject().ActiveSelf() && b.isDie; };
}  // namespace

// --- Reuse pools ---

BulletEle* MngPool::GetBulletEle() {
    // Activating the returned bullet or clearing its isDie takes it out of the idle set; until
    // then the next call finds the same one.
    if (BulletEle* idle = FirstIdle(bulletEles, kDeadChainBullet)) return idle;
    return SetBulletEle();
}
void MngPool::WarmChain(std::size_t count) {
    // The target counts busy members too: with 12 in the list and a count of 20 this makes 8, and
    // with 20 or more it makes none.
    while (bulletEles.size() < count) {
        BulletEle* b = SetBulletEle();
        // Stops at the first failed copy, since trying again could keep the loop from ever
        // reaching count.
        if (!b) return;
        // Both marks are needed for kDeadChainBullet to match. A member that was only deactivated
        // here would be passed over by GetBulletEle.
        b->isDie = true;
        b->GetObject().SetActive(false);
    }
}

namespace {
// Takes the Set method as a member pointer, so one loop serves pools of different types. The list
// must be the one that make records into; with any other list the size would not grow and the loop
// would not end. Deactivating is enough here because these pools are searched with kInactive.
template <class T>
void Warm(MngPool& pool, std::vector<engine::Ref<T>>& list, std::size_t count, T* (MngPool::*make)()) {
    while (list.size() < count) {
        T* member = (pool.*make)();
        if (!member) return;
        member->GetObject().SetActive(false);
    }
}
}  // namespace

// The Set methods are private, so their addresses are taken here, inside the class, and handed to
// the free function Warm. The bomb pools and the break 1 to 3 pools are left out and copy their
// template when a Get finds no idle member.
void MngPool::WarmRunPools() {
    Warm(*this, effAddPowers, 3, &MngPool::SetEffAddPower);
    Warm(*this, effBreakBullets, 3, &MngPool::SetEffBreakBullet);
    Warm(*this, effBulletHits, 4, &MngPool::SetBulletHit);
    Warm(*this, effReloadBullets, 3, &MngPool::SetEffReloadBullet);
    Warm(*this, effShoots, 2, &MngPool::SetEffShoot);
    Warm(*this, bulletShoots, 8, &MngPool::SetBulletShoot);
    // Gun bullets: the most one gun of the level can hold (its slots and the empty chain's copy).
    std::size_t slots = 0;
    // Finds the largest posBullets among the built pistols and magazines, skipping null entries.
    // Guns of 4 and 6 slots and a magazine of 5 give 6.
    for (const auto& g : gunBarrier1s)
        if (g) slots = std::max(slots, g->posBullets.size());
    for (const auto& m : magazineGuns)
        if (m) slots = std::max(slots, m->posBullets.size());
    // With 6 slots this fills the pool to 7 members; with no slots it makes none, not even the
    // extra one. The loop is written out because SetBulletPistol takes a parent and so does not
    // fit Warm's make parameter.
    while (slots > 0 && bulletPistolItems.size() < slots + 1) {
        BulletItem* b = SetBulletPistol(bulletPlayerParent.Get());
        if (!b) break;
        b->GetObject().SetActive(false);
    }
}

BulletEle* MngPool::SetBulletEle() {
    return Record(bulletEles, Copy(GetWorld(), bulletElePrefab, bulletPlayerParent.Get(), "chain bullet"));
}

BulletItem* MngPool::GetBulletPistol(engine::Object* parent) {
    // A reused bullet still hangs under the parent of its last use, so it has to be moved before
    // it is returned.
    if (BulletItem* idle = FirstIdle(bulletPistolItems, kInactive)) {
        idle->GetObject().SetParent(parent, true);
        return idle;
    }
    return SetBulletPistol(parent);
}
BulletItem* MngPool::SetBulletPistol(engine::Object* parent) {
    // The copy starts under bulletPlayerParent and then takes the same SetParent step as a reused
    // bullet, so both kinds reach the caller attached in the same way.
    BulletItem* b = Record(bulletPistolItems, Copy(GetWorld(), bulletPistolPrefab, bulletPlayerParent.Get(), "gun bullet"));
    if (b) b->GetObject().SetParent(parent, true);
    return b;
}

// A reused member stays idle until the caller activates it, so two calls in a row without that
// hand out the same bullet. The effect pools below share this rule.
BulletShoot* MngPool::GetBulletShoot() {
    if (BulletShoot* idle = FirstIdle(bulletShoots, kInactive)) return idle;
    return SetBulletShoot();
}
BulletShoot* MngPool::SetBulletShoot() { return Record(bulletShoots, Copy(GetWorld(), bulletShootPrefab, bulletShootParent.Get(), "shot bullet")); }

EffectPar* MngPool::GetEffReloadBullet() {
    if (EffectPar* idle = FirstIdle(effReloadBullets, kInactive)) return idle;
    return SetEffReloadBullet();
}
EffectPar* MngPool::SetEffReloadBullet() { return Record(effReloadBullets, Copy(GetWorld(), effReloadBulletPrefab, effParent.Get(), "reload effect")); }

EffectPar* MngPool::GetEffShoot() {
    if (EffectPar* idle = FirstIdle(effShoots, kInactive)) return idle;
    return SetEffShoot();
}
EffectPar* MngPool::SetEffShoot() { return Record(effShoots, Copy(GetWorld(), effShootPrefab, effParent.Get(), "muzzle flash")); }

EffectPar* MngPool::GetEffBulletHit() {
    if (EffectPar* idle = FirstIdle(effBulletHits, kInactive)) return idle;
    return SetBulletHit();
}
EffectPar* MngPool::SetBulletHit() { return Record(effBulletHits, Copy(GetWorld(), effBulletHitPrefab, effParent.Get(), "bullet hit effect")); }

EffectPar* MngPool::GetEffBomb1() {
    if (EffectPar* idle = FirstIdle(effBomb1s, kInactive)) return idle;
    return SetEffBomb1();
}
EffectPar* MngPool::SetEffBomb1() { return Record(effBomb1s, Copy(GetWorld(), effBomb1Prefab, effParent.Get(), "bomb 1 effect")); }

EffectPar* MngPool::GetEffBomb2() {
    if (EffectPar* idle = FirstIdle(effBomb2s, kInactive)) return idle;
    return SetEffBomb2();
}
EffectPar* MngPool::SetEffBomb2() { return Record(effBomb2s, Copy(GetWorld(), effBomb2Prefab, effParent.Get(), "bomb 2 effect")); }

EffectPar* MngPool::GetEffBomb3() {
    if (EffectPar* idle = FirstIdle(effBomb3s, kInactive)) return idle;
    return SetEffBomb3();
}
EffectPar* MngPool::SetEffBomb3() { return Record(effBomb3s, Copy(GetWorld(), effBomb3Prefab, effParent.Get(), "bomb 3 effect")); }

EffectPar* MngPool::GetEffBreak1() {
    if (EffectPar* idle = FirstIdle(effBreak1s, kInactive)) return idle;
    return SetEffBreak1();
}
EffectPar* MngPool::SetEffBreak1() { return Record(effBreak1s, Copy(GetWorld(), effBreak1Prefab, effParent.Get(), "break 1 effect")); }

EffectPar* MngPool::GetEffBreak2() {
    if (EffectPar* idle = FirstIdle(effBreak2s, kInactive)) return idle;
    return SetEffBreak2();
}
EffectPar* MngPool::SetEffBreak2() { return Record(effBreak2s, Copy(GetWorld(), effBreak2Prefab, effParent.Get(), "break 2 effect")); }

EffectPar* MngPool::GetEffBreak3() {
    if (EffectPar* idle = FirstIdle(effBreak3s, kInactive)) return idle;
    return SetEffBreak3();
}
EffectPar* MngPool::SetEffBreak3() { return Record(effBreak3s, Copy(GetWorld(), effBreak3Prefab, effParent.Get(), "break 3 effect")); }

EffectPar* MngPool::GetEffBreakBullet() {
    if (EffectPar* idle = FirstIdle(effBreakBullets, kInactive)) return idle;
    return SetEffBreakBullet();
}
EffectPar* MngPool::SetEffBreakBullet() { return Record(effBreakBullets, Copy(GetWorld(), effBreakBulletPrefab, effParent.Get(), "bullet break effect")); }

EffAddPower* MngPool::GetEffAddPower() {
    if (EffAddPower* idle = FirstIdle(effAddPowers, kInactive)) return idle;
    return SetEffAddPower();
}
EffAddPower* MngPool::SetEffAddPower() {
    // The pop-up lives on the HUD screen, looked up when it is created.
    engine::Object* hud = nullptr;
    const Mng* mng = Mng::ins.Of(GetWorld());  // this pool's world, whichever world is current
    // If the hub, its ui or its uiPlay is missing, hud stays null and Copy gets no parent.
    // WarmRunPools comes through here too, so the HUD must be wired up before it for the warmed
    // pop-ups to land there.
    if (mng && mng->ui && mng->ui->uiPlay) hud = &mng->ui->uiPlay->GetObject();
    return Record(effAddPowers, Copy(GetWorld(), addPowerPrefab, hud, "power pop-up"));
}

// --- Factories ---

engine::Object* MngPool::GetMap(int index) {
    // Valid indexes run from 0 to size - 1: with 11 templates 10 passes, while 11 and -1 are
    // logged and give nullptr. The sign is tested before the cast to an unsigned type.
    if (index < 0 || static_cast<std::size_t>(index) >= mapPrefab.size()) {
        engine::Log::Error("MngPool: track template {} does not exist ({} templates)", index, mapPrefab.size());
        return nullptr;
    }
    return CopyObject(GetWorld(), mapPrefab[static_cast<std::size_t>(index)].Get(), mapParent.Get(), "track");
}
GunBarrier1* MngPool::GetGunBarrier1(int index) {
    return Record(gunBarrier1s, CopyAt(GetWorld(), gunBarrier1Prefab, index, barrierParent.Get(), "pistol"));
}
MagazineGun* MngPool::GetMagazineGun(int index) {
    return Record(magazineGuns, CopyAt(GetWorld(), magazineGunPrefab, index, barrierParent.Get(), "magazine"));
}
// Revolvers are not recorded, unlike pistols and magazines, so WarmRunPools does not see their
// slots.
GunBarrier2* MngPool::GetGunBarrier2(int index) {
    return CopyAt(GetWorld(), gunBarrier2Prefab, index, barrierParent.Get(), "revolver");
}
PowerPort* MngPool::GetPowerPort() {
    return Record(powerPorts, Copy(GetWorld(), powerPortPrefab, itemParent.Get(), "power gate"));
}
// The record in bulletItems is how MngLogic::ChangePower reaches the pickups on the track. One
// left out of the list would keep its old skin when the power changes.
BulletItem* MngPool::GetBulletItem(engine::Object* parent) {
    return Record(bulletItems, Copy(GetWorld(), bulletItemPrefab, parent ? parent : itemParent.Get(), "bullet pickup"));
}
// The pool keeps no record of a nail, so the caller has to hold the pointer to reach it later.
Nail* MngPool::GetNail(engine::Object* parent) {
    return Copy(GetWorld(), nailPrefab, parent ? parent : barrierParent.Get(), "nail");
}
Glass* MngPool::GetGlass() { return Copy(GetWorld(), glassPrefab, barrierParent.Get(), "glass"); }
Square* MngPool::GetSquare() { return Copy(GetWorld(), squarePrefab, barrierParent.Get(), "square"); }
TargetShoot* MngPool::GetTargetShoot() {
    return Record(targetShoots, Copy(GetWorld(), targetShootPrefab, barrierParent.Get(), "target board"));
}
Saw* MngPool::GetSaw() { return Copy(GetWorld(), sawPrefab, barrierParent.Get(), "saw"); }
// The template is a plain object and not a component, so it goes through CopyObject, as the track
// pieces and the two fires do.
engine::Object* MngPool::GetLineSaw() {
    return CopyObject(GetWorld(), lineSawPrefab.Get(), barrierParent.Get(), "saw rail");
}
Turntable* MngPool::GetTurntable() { return Copy(GetWorld(), turntablePrefab, barrierParent.Get(), "turntable"); }
Boss* MngPool::GetBoss() { return Copy(GetWorld(), bossPrefab, barrierParent.Get(), "boss"); }
Bulkhead* MngPool::GetBulkhead() {
    return Record(bulkheads, Copy(GetWorld(), bulkheadPrefab, barrierParent.Get(), "bulkhead"));
}
Balloons* MngPool::GetBalloons() {
    return Record(balloons, Copy(GetWorld(), balloonsPrefab, barrierParent.Get(), "balloons"));
}
NailBoard* MngPool::GetNailBoard() { return Copy(GetWorld(), nailBoardPrefab, barrierParent.Get(), "nail board"); }
// Debris is copied on each call and not pooled, unlike the break effects above: deactivating a
// piece does not make it available for reuse.
BarrierBreak* MngPool::GetGlassBreak() { return Copy(GetWorld(), glassBreakPrefab, effParent.Get(), "glass debris"); }
BarrierBreak* MngPool::GetSquareBreak() { return Copy(GetWorld(), squareBreakPrefab, effParent.Get(), "crate debris"); }
BarrierBreak* MngPool::GetTargetBreak() { return Copy(GetWorld(), targetBreakPrefab, effParent.Get(), "target debris"); }
engine::Object* MngPool::GetFire1() { return CopyObject(GetWorld(), fire1Prefab.Get(), effParent.Get(), "fire 1"); }
engine::Object* MngPool::GetFire2() { return CopyObject(GetWorld(), fire2Prefab.Get(), effParent.Get(), "fire 2"); }
TextOverflow* MngPool::GetBulletTextTutorial() {
    return Copy(GetWorld(), bulletTextTutPrefab, effParent.Get(), "bullet sign");
}

// Reads the templates, not the placed guns, so the answer does not depend on what has been built.
TemplateCounts MngPool::Counts() const {
    // The four sizes are passed by position and are all int, so swapping two of them would still
    // compile; keep them in the order TemplateCounts expects.
    TemplateCounts counts{static_cast<int>(mapPrefab.size()), static_cast<int>(gunBarrier1Prefab.size()),
                          static_cast<int>(magazineGunPrefab.size()), static_cast<int>(gunBarrier2Prefab.size()), {}, {}};
    // A null template adds 0 instead of being skipped, so entry i keeps describing template i.
    for (const auto& p : gunBarrier1Prefab) counts.pistolSlots.push_back(p ? static_cast<int>(p->posBullets.size()) : 0);
    for (const auto& m : magazineGunPrefab) counts.magazineSlots.push_back(m ? static_cast<int>(m->posBullets.size()) : 0);
    return counts;
}

}  // namespace trailshot
