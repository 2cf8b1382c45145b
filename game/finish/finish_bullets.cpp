/*
 * Slides the gun rack in steps of kSlot, dresses each gun from saved progress and flies the finish
 * bullets. A bullet takes one of two routes, picked from ChosenWeapon(): a velocity rewritten in
 * Update, or a path follower that starts when enabled. ParabolRoot fits the arc to its target by
 * turning and scaling its own object. Both routes share one flight clock, and a bullet that runs
 * out of time is hidden and reported to the live FinishPhase.
 */
#include "game/finish/finish_bullets.hpp"

#include "engine/anim/path_follower.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/settings/settings_store.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/finish/finish_phase.hpp"
#include "game/finish/weapons.hpp"
#include "game/run/look.hpp"
#include "game/base/saved_progress.hpp"

#include <glm/geometric.hpp>

namespace trailshot {

namespace {

int SavedInt(engine::World& world, IntKey key) {
    engine::SettingsStore* store = world.GetService<engine::SettingsStore>();
    return store ? SavedProgress(*store).Get(key) : key.defaultValue;
}

int SavedInt(engine::World& world, IntKeyFamily family, int n) {
    engine::SettingsStore* store = world.GetService<engine::SettingsStore>();
    return store ? SavedProgress(*store).Get(family, n) : family.defaultValue;
}

// Turns `o` so its forward axis points at `target`, in one step.
void Face(engine::Object& o, const engine::Vec3& target) {
    const engine::Vec3 to = target - o.Position();
    // With the target on the object there is no direction to normalize, so the rotation stays as
    // it is.
    if (glm::length(to) < 1e-6f) return;
    o.SetRotation(engine::QuatLookRotation(glm::normalize(to)));
}

}  // namespace

// --- ListGunFinish ---

void ListGunFinish::Start() {
    // Uses the same spacing as Move, so weapon 3 rests at x = 28.5, just where Move(3) would slide
    // to.
    const int use = SavedInt(GetWorld(), saved::kWeaponUse);
    GetObject().SetLocalPosition({static_cast<float>(use) * kSlot, kRestHeight, 0});
}

void ListGunFinish::Move(int index) {
    // Ends the old slide before a new one is stored; two tweens would otherwise both drive the
    // rack's x.
    tweener->Kill(false);
    engine::Object& self = GetObject();
    *tweener = GetWorld()
                   .Tweens()
                   .LocalMoveAxis(self, engine::Tweens::Axis::X, static_cast<float>(index) * kSlot, kSlideSeconds)
                   .OnComplete([this] { onSlideEnd.Run(&GetObject()); });
}

GunFinish* ListGunFinish::Gun(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= gunFinishes.size()) return nullptr;
    return gunFinishes[static_cast<std::size_t>(index)].Get();
}

// --- GunFinish ---

void GunFinish::Start() {
    // The saved skin counts from 0 over the extra models, so saved 0 shows variant 1 and saved 1
    // shows variant 2. A negative value means no skin is chosen and falls through to the grey
    // check.
    const int skin = SavedInt(GetWorld(), saved::kUseSkin, index);
    if (skin >= 0) {
        ChangeSkin(skin + 1);
        return;
    }
    // Guns 0 and 1 never turn grey. The flag is set only together with the mesh, so IsGrey() tells
    // what is really shown.
    if (index > 1 && SavedInt(GetWorld(), saved::kWeaponUnlock, index) == 0 && renderer && !skinGray.empty())
        if (auto* look = renderer->GetComponent<Look>()) {
            look->mesh = skinGray;
            grey = true;
        }
}

void GunFinish::ChangeSkin(int k) {
    // Hides the other variants in the same pass, so at most one stays visible; a k that names no
    // variant hides them all.
    for (std::size_t i = 0; i < skins.size(); ++i)
        if (skins[i]) skins[i]->SetActive(static_cast<int>(i) == k);
    if (k <= 0) return;
    for (std::size_t i = 0; i < posFire.size() && i < posFireSkin.size(); ++i)
        if (posFire[i]) posFire[i]->SetLocalPosition(posFireSkin[i]);
}

void GunFinish::Scale() {
    engine::Object& self = GetObject();
    // The target is measured from the x scale at the moment of the call and applied to all three
    // axes: 1.00 grows to 1.02.
    const float s = self.LocalScale().x + 0.02f;
    GetWorld().Tweens().Scale(self, engine::Vec3(s), 0.1f);
}

engine::Vec3 GunFinish::FirePosition(std::size_t k) const {
    if (k < posFire.size() && posFire[k]) return posFire[k]->Position();
    // A missing second barrel falls back to the main position, and a gun without that one fires
    // from its own origin.
    if (!posFire.empty() && posFire[0]) return posFire[0]->Position();
    return GetObject().Position();
}

// --- BulletFinish ---

void BulletFinish::Start() {
    // The weapon cannot change within a level, so the model and the flight are chosen once.
    started = true;
    const int weapon = ChosenWeapon();
    if (weapon > 1 && renderer[0]) renderer[0]->SetActive(false);
    if (IsParabolic(weapon)) {
        if (renderer[2]) renderer[2]->SetActive(true);
        if (parabola) {
            MngLogic* logic = Mng::ins ? Mng::ins->logic.Get() : nullptr;
            // The root has to be in place before SetEnabled below, because enabling is what starts
            // the flight.
            if (logic && logic->parabolaRoot) parabola->root = &logic->parabolaRoot->GetObject();
            parabola->startOnEnable = true;
            parabola->SetEnabled(true);  // starts flying now, and again whenever the bullet is shown
        }
    } else if (weapon == 2 || weapon == 3 || weapon == 7) {
        if (renderer[1]) renderer[1]->SetActive(true);
    }
}

// Pooled bullets are hidden and shown again, so the clock restarts on each showing; otherwise a
// reused bullet would be lost too early.
void BulletFinish::OnEnable() { flying = 0; }

void BulletFinish::Update() {
    flying += GetWorld().GetTime().DeltaTime();
    // Checked before the parabolic exit below, so the time limit holds for both kinds of flight.
    if (flying >= kLostAfter) {
        Lost();
        return;
    }
    if (IsParabolic(ChosenWeapon()) || !rb || !dir) return;
    // The distance to `dir` scales the speed as well: 1 unit behind at factor 60 gives 60 units
    // per second, half a unit gives 30.
    if (auto* body = rb->GetComponent<engine::Rigidbody>()) body->SetVelocity(speed * (GetObject().Position() - dir->Position()));
}

void BulletFinish::ChangeAngle(const engine::Vec3& target) {
    // Spin left from an earlier flight would turn the body away from the target again.
    if (rb)
        if (auto* body = rb->GetComponent<engine::Rigidbody>()) body->angularVelocity = engine::Vec3(0);
    Face(GetObject(), target);
}

// A bullet that met neither the castle nor the volume behind it would leave the shooting screen
// waiting for ever: after kLostAfter seconds it counts as a miss.
void BulletFinish::Lost() {
    GetObject().SetActive(false);
    if (FinishPhase* phase = FinishPhase::Of()) phase->BulletLost();
}

// --- ParabolRoot ---

void ParabolRoot::ChangeEnd(const engine::Vec3& target) {
    engine::Object& self = GetObject();
    Face(self, target);
    // A target 23.28 away gives scale 2. The scale is uniform, so a longer arc also rises higher.
    self.SetLocalScale(engine::Vec3(glm::length(target - self.Position()) / kReach));
}

}  // namespace trailshot
