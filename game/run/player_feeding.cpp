// Feeding a roadside gun from the front of the chain, started by the gun contact: each bullet
// bound for a slot lines up, vanishes from the chain and flies from the runner into its slot;
// the rest of the chain closes up. When the last bullet is due the feeding is decided: a chain
// of at least N bullets lets the gun shoot; a shorter one gives the head bullet too and the run
// is lost. After the volley the gun lets the runner go (EndShoot).

#include "engine/core/world.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_pool.hpp"
#include "game/run/bullets.hpp"
#include "game/run/effects.hpp"
#include "game/run/guns.hpp"
#include "game/run/player.hpp"
#include "game/run/mng_ui.hpp"

#include <algorithm>

namespace trailshot {

namespace {

constexpr double kFeedStep = 0.1;    // between chain entries, and a gun bullet's flight to its slot
constexpr float kFlightSeconds = 0.1f;
constexpr std::size_t kRevealAbove = 12;
constexpr float kReleaseSeconds = 0.4f;
const engine::Vec3 kSlotRotation{0, -90, 0};
// The head bullet, the last into a gun that runs dry, arrives a little squashed and turned over.
const engine::Vec3 kLastScaleFrom{0.0515f, 0.0515f, 0.0535f};
constexpr float kLastScale = 0.054f;
const engine::Vec3 kLastRotation{0, -90, -180};

MngPool* Pool() { return Mng::ins ? Mng::ins->pool.Get() : nullptr; }

engine::Tweens::Axis AxisOf(bool alongZ) { return alongZ ? engine::Tweens::Axis::Z : engine::Tweens::Axis::X; }
float Coordinate(const engine::Vec3& p, bool alongZ) { return alongZ ? p.z : p.x; }

// `back` behind `slot` along the running axis (dirTurn.y gives the way of travel).
engine::Vec3 ReloadAt(engine::Vec3 slot, float back, const TurnDirection& dir) {
    (dir.x == -1 ? slot.z : slot.x) -= back * static_cast<float>(dir.y);
    return slot;
}

void PlayReload(const engine::Vec3& at) {
    MngPool* pool = Pool();
    if (EffectPar* eff = pool ? pool->GetEffReloadBullet() : nullptr) {
        eff->GetObject().SetPosition(at);
        eff->Init();
    }
}

}  // namespace

void Player::RemoveBulletByPistol(GunBarrier1* gun) {
    if (gun) Feed(*gun);
}

void Player::RemoveBulletByAnaconda(MagazineGun* magazine) {
    if (!magazine) return;
    magazine->DisableCollider();
    Feed(*magazine);
}

void Player::Feed(FedGun& gun) {
    BulletEle* head = bulletBegin.Get();
    if (!head) return;
    const std::size_t slots = gun.posBullets.size();
    const std::size_t n = bullets.size();
    engine::Ref<FedGun> gunRef = &gun;
    engine::Tweens& tweens = GetWorld().Tweens();

    if (n == 0) {
        StartRoutine(WaitFeed(1, gunRef));
        head->isPlay = false;
        tweens.Delay(head->GetObject(), kFlightSeconds).OnComplete([this, gunRef] {
            if (BulletEle* h = bulletBegin.Get()) h->GetObject().SetActive(false);
            if (FedGun* g = gunRef.Get()) SendToSlot(*g, 0, g->ReloadBack(true), true);
        });
        return;
    }

    StartRoutine(WaitFeed(static_cast<int>(std::min(slots, n)), gunRef));
    const bool magazine = gun.IsMagazine();
    const engine::Vec3 headAt = head->GetObject().Position();
    for (std::size_t j = 0; j < bullets.size(); ++j) {
        BulletEle* entry = bullets[j].Get();
        if (!entry) continue;
        entry->isPlay = false;
        engine::Object& o = entry->GetObject();
        const auto seconds = static_cast<float>(static_cast<double>(j) * kFeedStep);
        engine::Ref<BulletEle> entryRef = entry;
        if (j < slots) {
            // Pistols take their bullets across the road to the runner, magazines along it.
            const bool alongZ = (dirTurn.x == -1) == magazine;
            tweens.MoveAxis(o, AxisOf(alongZ), Coordinate(headAt, alongZ), seconds)
                .SetEase(engine::Ease::Linear)
                .OnComplete([this, gunRef, entryRef, j] {
                    if (BulletEle* e = entryRef.Get()) {
                        e->isPlay = true;
                        e->isDie = true;
                        e->GetObject().SetActive(false);
                    }
                    if (FedGun* g = gunRef.Get()) SendToSlot(*g, j, g->ReloadBack(false), true);
                    if (BulletEle* h = bulletBegin.Get()) h->GetObject().SetActive(false);
                });
        } else {
            // The bullets that stay close up by N places.
            if (magazine && dirTurn.x == 0) continue;  // no move while turning; freed by EndShoot
            const bool alongZ = dirTurn.x == -1;
            const engine::Vec3 ahead = bullets[j - slots] ? bullets[j - slots]->GetObject().Position() : o.Position();
            tweens.MoveAxis(o, AxisOf(alongZ), Coordinate(ahead, alongZ), seconds)
                .SetEase(engine::Ease::Linear)
                .OnComplete([entryRef] {
                    if (BulletEle* e = entryRef.Get()) e->isPlay = true;
                });
        }
    }
}

BulletItem* Player::SendToSlot(FedGun& gun, std::size_t i, float reloadBack, bool reload) {
    engine::Object* slot = gun.Slot(i);
    MngPool* pool = Pool();
    BulletEle* head = bulletBegin.Get();
    // Our rule: a bullet bound for a slot the gun does not have (the empty chain's second copy on
    // a single-slot gun) is not made; the feeding decides as it would otherwise.
    if (!slot || !pool || !head) return nullptr;
    BulletItem* b = pool->GetBulletPistol(slot);
    if (!b) return nullptr;
    engine::Object& o = b->GetObject();
    const engine::Object& from = head->GetObject();
    o.SetPositionAndRotation(from.Position(), from.Rotation());
    o.SetActive(true);
    engine::Tweens& tweens = GetWorld().Tweens();
    const engine::Vec3 flashAt = ReloadAt(slot->Position(), reloadBack, dirTurn);
    tweens.Move(o, slot->Position(), kFlightSeconds).SetEase(engine::Ease::Linear).OnComplete([reload, flashAt] {
        if (reload) PlayReload(flashAt);
    });
    tweens.LocalRotate(o, kSlotRotation, kFlightSeconds).SetEase(engine::Ease::Linear);
    gun.bullets.emplace_back(b);
    return b;
}

engine::Routine Player::WaitFeed(int i, engine::Ref<FedGun> gunRef) {
    co_await engine::WaitForSeconds(static_cast<double>(i - 1) * kFeedStep);
    // The last bullet's flight starts in the frame its wait ends: decide after it.
    co_await engine::NextFrame();
    FedGun* gun = gunRef.Get();
    if (!gun) co_return;
    if (gun->posBullets.size() < bullets.size() + 1) {
        FeedingSucceeded(*gun);
    } else {
        RanDry(*gun, static_cast<std::size_t>(i));
    }
}

void Player::FeedingSucceeded(FedGun& gun) {
    BulletEle* head = bulletBegin.Get();
    if (head) head->GetObject().SetActive(true);
    // The first N entries are the gun's, even the last one whose flight starts this very frame.
    const std::size_t slots = gun.posBullets.size();
    std::vector<engine::Ref<BulletEle>> rest;
    for (std::size_t j = slots; j < bullets.size(); ++j)
        if (bullets[j] && !bullets[j]->isDie) rest.push_back(bullets[j]);
    bullets.swap(rest);
    for (std::size_t k = 0; k < bullets.size(); ++k) bullets[k]->target = k == 0 ? head : bullets[k - 1].Get();
    gun.Shoot();
}

void Player::RanDry(FedGun& gun, std::size_t i) {
    if (BulletItem* last = SendToSlot(gun, i, 0, false)) {
        engine::Object& o = last->GetObject();
        o.SetLocalScale(kLastScaleFrom);
        engine::Ref<BulletItem> lastRef = last;
        GetWorld().Tweens().Scale(o, kLastScale, kFlightSeconds).SetEase(engine::Ease::Linear).OnComplete([lastRef] {
            if (BulletItem* b = lastRef.Get()) b->GetObject().SetLocalEulerAngles(kLastRotation);
        });
    }
    // Every chain bullet is on its way into the gun: the chain is empty (a revive starts it anew).
    bullets.clear();
    if (BulletEle* head = bulletBegin.Get()) head->GetObject().SetActive(false);
    if (Mng::ins && Mng::ins->logic) Mng::ins->logic->isPlay = false;
    engine::Ref<FedGun> gunRef = &gun;
    if (Mng::ins && Mng::ins->ui) Mng::ins->ui->LoseActive([gunRef] {
        if (FedGun* g = gunRef.Get()) g->EmptySlots();
    });
    GetObject().SetActive(false);
}

void Player::EndShoot() {
    isTurn = false;
    for (auto& b : bullets)
        if (b) b->isPlay = true;
    if (bullets.size() > kRevealAbove) ActiveEleSlope();
    Invoke("WaitEndShoot", kReleaseSeconds, [this] { WaitEndShoot(); });
}

}  // namespace trailshot
