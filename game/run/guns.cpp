/*
 * Prepares roadside guns with their slots and bullet signs, then locks, reopens or removes them as
 * the runner meets them. Contact switches the triggers off, shrinks the signs and raises the
 * target; a loss goes through EmptySlots, which clears the bullets and reopens the triggers; a
 * revive hides the whole group. A pistol shares these steps with its couple, a magazine with the
 * magazines of its revolver. GunBarrier2::Init makes that second link, so it has to run before the
 * first contact.
 */
#include "game/run/guns.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "game/run/bullets.hpp"
#include "game/run/targets.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_pool.hpp"
#include "game/base/text_overflow.hpp"

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace trailshot {

namespace {
constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kYellow{1, 1, 0, 1};

TextOverflow* TakeSign() {
    MngPool* pool = Mng::ins ? Mng::ins->pool.Get() : nullptr;
    return pool ? pool->GetBulletTextTutorial() : nullptr;
}

// A yaw in [0, 360) read back from the scene can land a hair away from an exact multiple of
// 90; the sign rules test for exact values, so read it to a thousandth.
float CleanYaw(float yaw) { return std::round(yaw * 1000.0f) / 1000.0f; }
}  // namespace

void GunBarrier1::Init(bool left) {
    isLeft = left;
    textBullet = TakeSign();
    for (auto& slot : posBullets) {
        if (!slot) continue;
        engine::Vec3 p = slot->LocalPosition();
        // The side is set from the magnitude rather than by negating, so a repeated Init with the
        // same side changes nothing: z = -0.4 becomes 0.4 for left and stays there.
        p.z = left ? std::fabs(p.z) : -std::fabs(p.z);
        slot->SetLocalPosition(p);
    }
    // The slots are mirrored before this exit, so a gun that gets no sign can still be fed.
    if (!textBullet) return;
    int n = static_cast<int>(posBullets.size());
    textBullet->text = fmt::format("-{}", n);
    if (n >= 5) textBullet->color = kRed;
    engine::Object& self = GetObject();
    engine::Vec3 at = self.Position();
    float yaw = CleanYaw(self.EulerAngles().y);
    engine::Object& sign = textBullet->GetObject();
    // At yaw 90 or 270 the remainder is 90 and the sign is shifted along world z; at 0 or 180 it
    // is shifted along world x, towards -x for 0 and +x for 180.
    if (std::fmod(yaw, 180.0f) != 0) {
        sign.SetPosition({at.x, at.y + offsetTut.y, at.z + offsetTut.x});
    } else {
        float s = yaw == 0 ? -1.0f : 1.0f;
        sign.SetPosition({at.x + offsetTut.x * s, at.y + offsetTut.y, at.z});
    }
    engine::Vec3 e = self.EulerAngles();
    sign.SetEulerAngles({e.x, left ? e.y - 180 : e.y, e.z});
}

void GunBarrier2::Init() {
    for (auto& m : magazines)
        if (m) m->AddAnaconda(this);
}

void MagazineGun::Init() {
    textBullet = TakeSign();
    if (!textBullet) return;
    int n = static_cast<int>(posBullets.size());
    textBullet->text = fmt::format("-{}", n);
    // Below 5 the sign keeps the colour it came with from the pool.
    if (n == 5 || n == 6) textBullet->color = kYellow;
    if (n >= 7) textBullet->color = kRed;
    engine::Object& self = GetObject();
    engine::Vec3 at = self.Position();
    engine::Vec3 e = self.EulerAngles();
    float y0 = CleanYaw(e.y);
    float a = std::fmod(y0, 180.0f);
    float s0 = y0 == 0 ? -1.0f : 1.0f;
    // The sign's own extra yaw decides the axis together with the magazine's. With the default
    // angleTut of -90 the sign stands across: at yaw 0 it goes to z - 1.2, at yaw 180 to z + 1.2,
    // and at yaw 90 to x - 1.2.
    bool across = angleTut % 180 != 0;
    float height = at.y + offsetTut.y;
    engine::Vec3 signAt;
    if (across && a == 0) signAt = {at.x, height, at.z + offsetTut.x * s0};
    else if (across) signAt = {at.x - offsetTut.x, height, at.z};
    else if (a != 0) signAt = {at.x, height, at.z + offsetTut.x};
    else signAt = {at.x + offsetTut.x * s0, height, at.z};
    engine::Object& sign = textBullet->GetObject();
    sign.SetPosition(signAt);
    sign.SetEulerAngles({e.x, e.y + static_cast<float>(angleTut), e.z});
    sign.SetLocalScale({0.6f, 0.6f, 1});
}

}  // namespace trailshot

namespace trailshot {

// --- Locking, unlocking and revive ---

namespace {
constexpr float kSignShrinkSeconds = 0.1f;

void SetTrigger(engine::Object* col, bool on) {
    if (!col) return;
    if (auto* c = col->GetComponent<engine::Collider>()) c->SetEnabled(on);
}

// Closes one gun only; the callers decide who shares the contact. EnableCollider later restores
// the trigger alone, not the sign's scale.
void Lock(FedGun& gun) {
    SetTrigger(gun.col.Get(), false);
    if (TextOverflow* sign = gun.textBullet.Get()) {
        engine::Object& o = sign->GetObject();
        o.GetWorld().Tweens().Scale(o, 0.0f, kSignShrinkSeconds).SetEase(engine::Ease::Linear);
    }
}
}  // namespace

// A balloon cluster is itself the target, while a board is found through the object it holds as
// its target. The first match ends the search, and a target in neither list is left alone.
void RaiseTarget(const engine::Object* target) {
    MngPool* pool = Mng::ins ? Mng::ins->pool.Get() : nullptr;
    if (!pool || !target) return;
    for (auto& cluster : pool->balloons) {
        if (cluster && &cluster->GetObject() == target) {
            cluster->Display();
            return;
        }
    }
    for (auto& board : pool->targetShoots) {
        if (board && board->target.Get() == target) {
            board->Display();
            return;
        }
    }
}

engine::Object* FedGun::Slot(std::size_t i) const { return i < posBullets.size() ? posBullets[i].Get() : nullptr; }

void FedGun::EmptySlots() {
    // Has to be read before the clear below: a gun that ran dry with 3 bullets in its slots
    // records 3, not 0.
    filledAtLoss = static_cast<int>(bullets.size());
    for (auto& b : bullets)
        if (b) b->GetObject().SetActive(false);
    bullets.clear();
    // Virtual, so a pistol reopens its couple too and a magazine reopens all of its revolver's
    // magazines.
    EnableCollider();
}

void GunBarrier1::DisableCollider() {
    Lock(*this);
    RaiseTarget(target.Get());
    // The couple is locked directly, not through its own DisableCollider: two pistols pointing at
    // each other would otherwise call back and forth without end.
    if (gunCouple) Lock(*gunCouple);
}

void GunBarrier1::EnableCollider() {
    SetTrigger(col.Get(), true);
    if (gunCouple) SetTrigger(gunCouple->col.Get(), true);
}

void GunBarrier1::ActiveRevive() {
    GetObject().SetActive(false);
    if (gunCouple) gunCouple->GetObject().SetActive(false);
}

// A linked magazine is reached through the revolver's list, not by itself, so f runs once per list
// entry and includes the caller only if the list holds it. Null entries are skipped.
template <class F>
void MagazineGun::ForEachSibling(F f) {
    GunBarrier2* gun = anaconda.Get();
    if (!gun) {
        f(*this);
        return;
    }
    for (auto& m : gun->magazines)
        if (m) f(*m);
}

void MagazineGun::DisableCollider() {
    if (GunBarrier2* gun = anaconda.Get()) RaiseTarget(gun->target.Get());
    ForEachSibling([](MagazineGun& m) { Lock(m); });
}

void MagazineGun::EnableCollider() {
    ForEachSibling([](MagazineGun& m) { SetTrigger(m.col.Get(), true); });
}

void MagazineGun::ActiveRevive() {
    ForEachSibling([](MagazineGun& m) { m.GetObject().SetActive(false); });
    if (GunBarrier2* gun = anaconda.Get()) gun->GetObject().SetActive(false);
}

}  // namespace trailshot
