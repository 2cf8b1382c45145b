/*
 * Turns physics trigger events into changes of the run. OnTriggerEnter picks a handler, which may
 * edit the chain and set dirMove, isTurn or bulkhead; Update reads those fields each frame and
 * does the moving. A barrier hit ends its own push and stop through delayed calls, while a fed gun
 * holds the runner until EndShoot or until the run is lost. Managers are reached through Mng::ins
 * and tested for null, so a rule skips the effects whose manager is absent.
 */
#include "engine/core/camera.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/contact.hpp"
#include "engine/settings/settings_store.hpp"
#include "game/base/saved_progress.hpp"
#include "game/base/text_overflow.hpp"
#include "game/run/bullets.hpp"
#include "game/run/effects.hpp"
#include "game/run/feedback.hpp"
#include "game/run/guns.hpp"
#include "game/run/hazards.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_pool.hpp"
#include "game/run/mng_ui.hpp"
#include "game/run/player.hpp"
#include "game/run/power_port.hpp"

#include <algorithm>
#include <string_view>

// The runner's trigger contacts: the other collider's tag picks one rule, tested in a fixed
// order; guns, magazines and gates are debounced for 0.1 s by named delayed calls.

namespace trailshot {

namespace {

constexpr float kDebounceSeconds = 0.1f;
constexpr float kPushBackSeconds = 0.5f;
constexpr float kHideAgainSeconds = 0.5f;
constexpr std::size_t kSlopeReveal = 15;  // chain entries shown up a ramp (exclusive)
constexpr std::size_t kGunReveal = 21;    // ... at a roadside gun
// The test is strict: with 12 entries index 11 stays hidden, with 13 both 11 and 12 are shown.
constexpr std::size_t kRevealAbove = 12;  // only chains longer than this reveal anything
constexpr float kWideFov = 90;
constexpr float kFovSeconds = 0.6f;
constexpr float kFovDelay = 0.2f;

MngPool* Pool() { return Mng::ins ? Mng::ins->pool.Get() : nullptr; }
MngLogic* Logic() { return Mng::ins ? Mng::ins->logic.Get() : nullptr; }
UIPlay* Hud() {
    MngUI* ui = Mng::ins ? Mng::ins->ui.Get() : nullptr;
    return ui ? ui->uiPlay.Get() : nullptr;
}
EffAddBullet* BulletCounter() {
    UIPlay* hud = Hud();
    return hud ? hud->effAddBullet.Get() : nullptr;
}

// The first element of a pool list whose object is the entered collider's object; a trigger
// authored on a child of the element (a gate's or a bulkhead's zone) counts as the element's.
template <class T>
T* FindOwner(const std::vector<engine::Ref<T>>& list, const engine::Object& entered) {
    for (const auto& e : list)
        if (e && entered.IsChildOf(&e->GetObject())) return e.Get();
    return nullptr;
}

}  // namespace

// A named delayed call with an empty body serves as the timer. Repeats do not extend it: a contact
// at 0 s passes, one at 0.05 s is dropped, one at 0.15 s passes. Separate names keep a gun from
// blocking a gate.
bool Player::Debounced(const char* name) {
    if (IsInvoking(name)) return true;
    Invoke(name, kDebounceSeconds, [] {});
    return false;
}

void Player::Vibrate() { VibrateIfOn(GetWorld()); }

void Player::OnTriggerEnter(const engine::Contact& contact) {
    const std::string_view tag = contact.tag;
    engine::Object* other = contact.object;
    if (!other) return;
    if (tag == "Right") {
        Turn(*other, true);
    } else if (tag == "Left") {
        Turn(*other, false);
    } else if (tag == "Bullet") {
        PickUpBullet(*other);
    } else if (tag == "Barrier") {
        HitBarrier();
    } else if (tag == "PistolBarrier") {
        if (!Debounced("WaitEatGun")) GunContact(*other, true);
    } else if (tag == "MagazineAnaconda") {
        if (!Debounced("WaitEatMagazine")) GunContact(*other, false);
    } else if (tag == "Power") {
        MngPool* pool = Pool();
        if (pool) TrigerPortPower(FindOwner(pool->powerPorts, *other));
    } else if (tag == "FinishLine") {
        ReachFinish();
    } else if (tag == "Bulkhead") {
        MngPool* pool = Pool();
        // Steer and MoveForward clamp to this bulkhead's side; if no owner is found it becomes
        // null and the full road width applies.
        bulkhead = pool ? FindOwner(pool->bulkheads, *other) : nullptr;
    } else if (tag == "Slope2") {
        EnterSlope();
    }
}

void Player::OnTriggerExit(const engine::Contact& contact) {
    if (contact.CompareTag("Bulkhead")) {
        bulkhead = nullptr;
    } else if (contact.CompareTag("Slope2")) {
        LeaveSlope();
    }
}

void Player::PickUpBullet(engine::Object& item) {
    PlayGameSound(sound::kPickup);
    // The collider may sit on a child, so the whole item is hidden; an object with no BulletItem
    // above it is hidden itself.
    BulletItem* owner = item.GetComponentInParent<BulletItem>();
    (owner ? owner->GetObject() : item).SetActive(false);
    AddBullet(1);
    Vibrate();
    if (EffAddBullet* counter = BulletCounter()) counter->Add();
    MngLogic* logic = Logic();
    if (!logic) return;
    logic->goldInGame += 1;
    UIPlay* hud = Hud();
    if (!hud || !hud->goldText) return;
    if (auto* text = hud->goldText->GetComponent<TextUIOverflow>()) {
        const engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>();
        const int gold = store ? store->GetInt(saved::kGold.name, saved::kGold.defaultValue) : saved::kGold.defaultValue;
        // Shows the sum without writing the store: 120 saved and goldInGame at 4 give 124 before
        // formatting.
        text->text = MngUI::FormatNumber(gold + logic->goldInGame);
    }
}

// dirMove is -1 for 0.5 s, then StopMove holds it at 0 for 0.25 s, then ChangeDirMove sets it to
// 1. At speed 5 the push covers 2.5 units.
void Player::HitBarrier() {
    PlayGameSound(sound::kBarrierHit);
    dirMove = -1;
    // An empty chain deactivates the runner here, which also ends its pending calls.
    RemoveBullet(1);
    // Restarts the push: a second hit 0.3 s after the first keeps the runner going back until 0.8
    // s.
    CancelInvoke("StopMove");
    Invoke("StopMove", kPushBackSeconds, [this] { StopMove(); });
    if (MngPool* pool = Pool()) {
        if (EffectPar* eff = pool->GetEffBreakBullet()) {
            eff->GetObject().SetPosition(GetObject().Position());
            eff->Init();
        }
    }
    Vibrate();
    if (EffAddBullet* counter = BulletCounter()) counter->Remove(1);
}

void Player::GunContact(engine::Object& trigger, bool pistol) {
    PlayGameSound(sound::kGunContact);
    engine::World& world = GetWorld();
    if (engine::Camera* camera = engine::Camera::Main(world)) {
        world.Tweens()
            .Float(
                camera->GetObject(), [camera] { return camera->fieldOfView; },
                [camera](float v) { camera->fieldOfView = v; }, kWideFov, kFovSeconds)
            .SetDelay(kFovDelay)
            .SetEase(engine::Ease::Linear);
    }
    MngPool* pool = Pool();
    GunBarrier1* gun = pistol && pool ? FindOwner(pool->gunBarrier1s, trigger) : nullptr;
    MagazineGun* magazine = !pistol && pool ? FindOwner(pool->magazineGuns, trigger) : nullptr;
    // A magazine's collider is switched off later, inside RemoveBulletByAnaconda.
    if (gun) gun->DisableCollider();
    isTurn = true;
    dirMove = 0;
    // Must run before feeding, because Feed reads entry positions to work out where the rest
    // closes up. A chain of 30 shows 11 to 20, one of 15 shows 11 to 14.
    if (bullets.size() > kRevealAbove) RevealChain(kVisibleChain, std::min(kGunReveal, bullets.size()));
    std::size_t slots = 0;
    if (gun) {
        RemoveBulletByPistol(gun);
        slots = gun->posBullets.size();
    } else if (magazine) {
        RemoveBulletByAnaconda(magazine);
        slots = magazine->posBullets.size();
    }
    if (EffAddBullet* counter = BulletCounter()) counter->Remove(static_cast<int>(slots));
    // The gun (or magazine) itself, whose collider this is: revive takes exactly this one off the
    // road, whatever stands near it.
    FedGun* fed = gun ? static_cast<FedGun*>(gun) : magazine;
    barrier = fed ? &fed->GetObject() : nullptr;
}

// The trigger and the gate's own test can both report one pass, so the debounce comes first and
// drops the second report. Two different gates met within 0.1 s also count once, for the first.
void Player::TrigerPortPower(PowerPort* gate) {
    if (Debounced("WaitEatPower")) return;
    if (!gate) return;
    const int v = gate->powerValue;
    gate->DisableCollider();
    if (MngPool* pool = Pool())
        if (EffAddPower* popup = pool->GetEffAddPower()) popup->Init(v);
    // Zero takes the negative sound.
    PlayGameSound(v <= 0 ? sound::kGateNegative : sound::kGatePositive);
    if (MngLogic* logic = Logic()) logic->ChangePower(v, false);
}

void Player::ReachFinish() {
    dirMove = 0;
    // With isPlay false, Update stops steering and forward motion and the follow camera freezes.
    if (MngLogic* logic = Logic()) logic->isPlay = false;
    MngUI* ui = Mng::ins ? Mng::ins->ui.Get() : nullptr;
    if (ui && ui->selectWeapon) ui->selectWeapon->SetActive(true);
    UIPlay* hud = ui ? ui->uiPlay.Get() : nullptr;
    if (hud) {
        hud->GetObject().SetActive(false);
        hud->TapUp();
    }
    TapUp();  // the HUD's TapUp does the same; this holds even in a scene without a HUD
}

void Player::EnterSlope() {
    if (bullets.size() > kRevealAbove) RevealChain(kVisibleChain, std::min(kSlopeReveal, bullets.size()));
    if (bulletBegin) bulletBegin->MovePointFollow(true);
}

void Player::LeaveSlope() {
    if (bulletBegin) bulletBegin->MovePointFollow(false);
    // Revealed entries stay visible for 0.5 s after the ramp; the hide then works on the chain as
    // it is at that moment.
    if (bullets.size() > kRevealAbove) Invoke("ActiveEleSlope", kHideAgainSeconds, [this] { ActiveEleSlope(); });
}

}  // namespace trailshot
