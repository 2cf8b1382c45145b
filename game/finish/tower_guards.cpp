// The castle's guards, the volume that catches the misses, and how a finish bullet is spent.

#include "game/finish/tower.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/contact.hpp"
#include "engine/settings/settings_store.hpp"
#include "game/base/saved_progress.hpp"
#include "game/base/sound_index.hpp"
#include "game/finish/finish_bullets.hpp"
#include "game/finish/tower_reports.hpp"
#include "game/run/feedback.hpp"

namespace trailshot {

namespace {

engine::Collider* ColliderOf(const engine::Ref<engine::Object>& o) {
    return o ? o->GetComponent<engine::Collider>() : nullptr;
}

}  // namespace

// The tag sits on the collider's object, while the BulletFinish and the active state that marks a
// bullet as unspent belong to its parent. This only tests the bullet; the caller has to spend it.
engine::Object* LiveFinishBullet(const engine::Contact& contact) {
    if (!contact.object || !contact.CompareTag("BulletShoot")) return nullptr;
    engine::Object* bullet = contact.object->Parent();
    // Roadside shots carry the same tag; a spent bullet may still touch a second collider in the
    // step it was spent in.
    if (!bullet || !bullet->GetComponent<BulletFinish>() || !bullet->ActiveInHierarchy()) return nullptr;
    return bullet;
}

void SpendFinishBullet(engine::Object& bullet, bool missed) {
    // Hidden before the report and even without a screen: LiveFinishBullet then rejects further
    // contacts, so one bullet is counted once.
    bullet.SetActive(false);
    CastleListener* screen = FinishListener();
    if (!screen) return;
    if (missed) {
        screen->BulletMissed();
    } else {
        screen->BulletHit();
    }
}

// --- Guards ---

void Quards::Start() {
    engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>();
    if (!store || SavedProgress(*store).Get(saved::kQuardsDie, index) != 1) return;
    // The collider goes off as well, because IsAlive reads its state.
    if (engine::Collider* c = ColliderOf(col)) c->SetEnabled(false);
    GetObject().SetActive(false);
}

bool Quards::IsAlive() const {
    const engine::Collider* c = ColliderOf(col);
    // The enabled collider is the only record of life, so a guard without a collider counts as
    // dead and Die ignores it.
    return c && c->IsEnabled();
}

void Quards::Die() {
    engine::Collider* c = ColliderOf(col);
    if (!c || !c->IsEnabled()) return;
    // Must precede the rest: a second call stops at the check above, so the death is saved and
    // played once.
    c->SetEnabled(false);
    if (engine::Animator* animator = anim ? anim->GetComponent<engine::Animator>() : nullptr) animator->SetTrigger("die");
    if (engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>())
        SavedProgress(*store).Set(saved::kQuardsDie, index, 1);
    // The object stays active for kHideDelay so that the fall can be seen; the saved key is
    // already written by then.
    Invoke("Active", kHideDelay, [this] { Active(); });
    PlayGameSound(sound::kBossDeath);
}

void Quards::Active() { GetObject().SetActive(false); }

void Quards::OnTriggerEnter(const engine::Contact& contact) {
    if (!IsLive() || !LiveFinishBullet(contact)) return;
    const Tower* tower = GetObject().GetComponentInParent<Tower>();
    if (!tower) return;
    for (const auto& part : tower->towerSmalls) {
        // The part that lists this guard takes the hit and spends the bullet, and its BulletHit
        // also calls Die here. A guard listed by no part leaves the bullet flying.
        if (part && part->quards.Get() == this) {
            part->BulletHit(*contact.object);
            return;
        }
    }
}

// --- The out volume ---

void TowerOut::OnTriggerEnter(const engine::Contact& contact) {
    if (!IsLive()) return;
    // A bullet already spent on a part in the same step is no longer live, so it is not counted
    // again as a miss.
    if (engine::Object* bullet = LiveFinishBullet(contact)) SpendFinishBullet(*bullet, /*missed=*/true);
}

}  // namespace trailshot
