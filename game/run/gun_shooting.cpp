// What a roadside gun does once it has its bullets: a revolver first takes the magazine onto its
// seat, then either gun turns to its target, plays "Shoot" (whose firing moment calls
// BeginShoot), fires one shot bullet per 0.1 s, lifts out of the way and hides, and the camera
// and the runner are released.

#include "engine/anim/animator.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/world.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_pool.hpp"
#include "game/run/bullets.hpp"
#include "game/run/effects.hpp"
#include "game/run/feedback.hpp"
#include "game/run/guns.hpp"
#include "game/run/player.hpp"
#include "game/base/sound_index.hpp"

#include <algorithm>
#include <cmath>

namespace trailshot {

namespace {

constexpr float kTurnDelay = 0.1f;
constexpr float kTurnSeconds = 0.5f;
constexpr float kEndShootDelay = 0.8f;   // from Shoot (pistol) or the magazine's arrival
constexpr double kShotInterval = 0.1;
constexpr float kNarrowFov = 60;
constexpr float kNarrowSeconds = 0.3f;
constexpr float kLift = 15;
constexpr float kLiftDelay = 0.3f;
constexpr float kLiftSeconds = 0.3f;
constexpr float kHideAfterLift = 1;
constexpr float kLoadDelay = 0.1f;
constexpr float kLoadSeconds = 0.25f;
constexpr float kPi = 3.14159265358979f;

MngPool* Pool() { return Mng::ins ? Mng::ins->pool.Get() : nullptr; }
Player* Runner() { return Mng::ins && Mng::ins->logic ? Mng::ins->logic->player.Get() : nullptr; }

// The world yaw that points a gun's barrel (its local +x) at the target.
float YawToward(const engine::Vec3& gun, const engine::Vec3& target) {
    const float a = std::atan2(gun.z - target.z, gun.x - target.x);
    return a * (-180.0f / kPi) + 180.0f;
}

// Turns the gun to face `target` after a short pause, then runs `turned`.
void TurnTo(engine::Object& gun, const engine::Object* target, std::function<void()> turned) {
    engine::Tweens& tweens = gun.GetWorld().Tweens();
    const float yaw = target ? YawToward(gun.Position(), target->Position()) : gun.EulerAngles().y;
    tweens.Rotate(gun, {0, yaw, 0}, kTurnSeconds).SetDelay(kTurnDelay).SetEase(engine::Ease::Linear).OnComplete(std::move(turned));
}

// Turns the gun to its target; then keeps the muzzle's place in `pointShoot` and plays "Shoot".
template <class Gun>
void TurnAndPlayShoot(Gun& gun, engine::Vec3& pointShoot) {
    TurnTo(gun.GetObject(), gun.target.Get(), [&gun, &pointShoot] {
        pointShoot = gun.posEff ? gun.posEff->Position() : gun.GetObject().Position();
        engine::Object* anim = gun.anim.Get();
        if (engine::Animator* a = anim ? anim->GetComponent<engine::Animator>() : nullptr) a->Play("Shoot");
    });
}

void MuzzleFlash(const engine::Vec3& at, const engine::Object& gun) {
    MngPool* pool = Pool();
    EffectPar* flash = pool ? pool->GetEffShoot() : nullptr;
    if (!flash) return;
    const engine::Vec3 e = gun.EulerAngles();
    flash->GetObject().SetPositionAndRotation(at, engine::QuatFromEuler({e.x, e.y + 90, e.z}));
    flash->Init();
}

// One shot of a volley: the sound, the gun bullet leaving its slot, a shot bullet aimed at the
// target where it is now.
void FireOne(BulletItem* gunBullet, const engine::Vec3& from, const engine::Object* target) {
    PlayGameSound(sound::kGunShot);
    if (gunBullet) gunBullet->GetObject().SetActive(false);
    MngPool* pool = Pool();
    BulletShoot* shot = pool ? pool->GetBulletShoot() : nullptr;
    if (!shot) return;
    engine::Object& o = shot->GetObject();
    o.SetPosition(from);
    if (target) shot->ChangeAngle(target->Position());
    o.SetActive(true);
}

// The camera narrows back to 60, then the runner is let go.
void NarrowThenRelease(engine::World& world) {
    auto release = [] {
        if (Player* p = Runner()) p->EndShoot();
    };
    if (engine::Camera* camera = engine::Camera::Main(world)) {
        world.Tweens().FieldOfView(*camera, kNarrowFov, kNarrowSeconds).SetEase(engine::Ease::Linear).OnComplete(release);
    } else {
        release();
    }
}

// NarrowThenRelease; meanwhile the gun lifts out of the way and hides 1 s later.
template <class Gun>
void ReleaseAndLift(Gun& gun) {
    engine::World& world = gun.GetWorld();
    engine::Object& self = gun.GetObject();
    NarrowThenRelease(world);
    const float up = self.Position().y + kLift;
    world.Tweens()
        .MoveAxis(self, engine::Tweens::Axis::Y, up, kLiftSeconds)
        .SetDelay(kLiftDelay)
        .SetEase(engine::Ease::Linear)
        .OnComplete([&gun] { gun.Invoke("Active", kHideAfterLift, [&gun] { gun.Active(); }); });
}

}  // namespace

// --- Pistol ---

int GunBarrier1::VolleySize() const {
    // Our rule: a volley never fires more shots than the gun has slots, since each shot is one of
    // the gun's bullets leaving it (a level asking for more gets the slot count; lint reports it).
    return std::clamp(targetCount, 0, static_cast<int>(posBullets.size()));
}

void GunBarrier1::Shoot() {
    TurnAndPlayShoot(*this, pointShoot);
    Invoke("EndShoot", kEndShootDelay, [this] { EndShoot(); });
}

void GunBarrier1::BeginShoot() {
    MuzzleFlash(pointShoot, GetObject());
    for (int i = 0; i < VolleySize(); ++i) StartRoutine(FireAfter(static_cast<double>(i) * kShotInterval, i));
}

engine::Routine GunBarrier1::FireAfter(double wait, int i) {
    co_await engine::WaitForSeconds(wait);
    const auto k = static_cast<std::size_t>(i);
    FireOne(k < bullets.size() ? bullets[k].Get() : nullptr, pointShoot, target.Get());
    ++shotsFired;
}

void GunBarrier1::EndShoot() { ReleaseAndLift(*this); }

void GunBarrier1::Active() { GetObject().SetActive(false); }

// --- Revolver ---

void GunBarrier2::Shoot(MagazineGun* m) {
    if (!m) return;
    magazine = m;
    engine::Object& mo = m->GetObject();
    mo.SetParent(&GetObject(), true);
    engine::Tweens& tweens = GetWorld().Tweens();
    const engine::Vec3 seat = posMagazine ? posMagazine->Position() : GetObject().Position();
    tweens.Move(mo, seat, kLoadSeconds).SetDelay(kLoadDelay).SetEase(engine::Ease::Linear).OnComplete([this] { Turn(); });
    tweens.LocalRotate(mo, {0, 0, 0}, kLoadSeconds).SetDelay(kLoadDelay).SetEase(engine::Ease::Linear);
}

void GunBarrier2::Turn() {
    TurnAndPlayShoot(*this, pointShoot);
    Invoke("EndShoot", kEndShootDelay, [this] { EndShoot(); });
}

void GunBarrier2::BeginShoot() {
    MuzzleFlash(pointShoot, GetObject());
    const MagazineGun* m = magazine.Get();
    const int shots = m ? static_cast<int>(m->posBullets.size()) : 0;
    for (int i = 0; i < shots; ++i) StartRoutine(FireAfter(static_cast<double>(i) * kShotInterval, i));
}

engine::Routine GunBarrier2::FireAfter(double wait, int i) {
    co_await engine::WaitForSeconds(wait);
    MagazineGun* m = magazine.Get();
    const auto k = static_cast<std::size_t>(i);
    FireOne(m && k < m->bullets.size() ? m->bullets[k].Get() : nullptr, pointShoot, target.Get());
    ++shotsFired;
}

void GunBarrier2::EndShoot() { ReleaseAndLift(*this); }

void GunBarrier2::Active() { GetObject().SetActive(false); }

// --- Magazine ---

void MagazineGun::Shoot() {
    if (GunBarrier2* gun = Anaconda()) {
        gun->Shoot(this);
        return;
    }
    // Our rule for a magazine no revolver lists: it takes the bullets and goes, and the runner
    // is let go as after a volley, so the run never stalls on it.
    GetObject().SetActive(false);
    NarrowThenRelease(GetWorld());
}

}  // namespace trailshot
