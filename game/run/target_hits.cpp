// What shot bullets do to target boards, balloon clusters and bosses, and the checkpoint marker.

#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/physics/contact.hpp"
#include "engine/util/random.hpp"
#include "game/base/text_overflow.hpp"
#include "game/run/barriers.hpp"
#include "game/run/feedback.hpp"
#include "game/run/look_ops.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_pool.hpp"
#include "game/run/player.hpp"
#include "game/run/targets.hpp"
#include "game/run/ui_play.hpp"

#include <algorithm>
#include <string>

namespace trailshot {

namespace {
constexpr float kDropHeight = 10;   // targets wait this far above their place
constexpr float kDropTime = 0.25f;
constexpr float kVolleyEnd = 0.2f;  // a board breaks this long after the last hit
constexpr int kClusterReward = 5;   // gold, and the hit that pays it
constexpr float kClusterHideDelay = 3;
constexpr float kBossHideDelay = 1.125f;
constexpr float kMarkerEffDelay = 0.25f;

void DropIntoView(engine::Object& o) {
    const float y = o.LocalPosition().y;
    engine::Vec3 p = o.LocalPosition();
    p.y = y + kDropHeight;
    o.SetLocalPosition(p);
    o.SetActive(true);
    o.GetWorld().Tweens().LocalMoveAxis(o, engine::Tweens::Axis::Y, y, kDropTime);
}

void PlayParticles(engine::Object* o) {
    if (!o) return;
    if (auto* p = o->GetComponentInChildren<engine::ParticleSystem>()) p->Play();
}

// The start shared by every target's hit rule: the bullet is spent. Returns where it was.
engine::Vec3 SpendShot(const engine::Contact& contact) {
    engine::Object& shot = ShotOf(*contact.object);
    const engine::Vec3 at = shot.Position();
    shot.SetActive(false);
    return at;
}

bool IsShot(const engine::Component& target, const engine::Contact& contact) {
    return target.IsLive() && contact.object && contact.CompareTag("BulletShoot");
}
}  // namespace

// --- Target board ---

void TargetShoot::Display() {
    if (renderer) DropIntoView(*renderer);
}

void TargetShoot::OnTriggerEnter(const engine::Contact& contact) {
    if (!IsShot(*this, contact)) return;
    PlayBulletHit(SpendShot(contact));
    ++count;
    CancelInvoke("EndShoot");
    Invoke("EndShoot", kVolleyEnd, [this] { EndShoot(); });
    VibrateIfOn(GetWorld());
}

void TargetShoot::EndShoot() {
    engine::Object& self = GetObject();
    PlayGameSound(sound::kCrateBreak);
    self.SetActive(false);
    RewardGold(count);
    MngPool* pool = Mng::ins ? Mng::ins->pool.Get() : nullptr;
    if (BarrierBreak* debris = pool ? pool->GetTargetBreak() : nullptr) {
        const engine::Vec3 e = self.EulerAngles();
        debris->GetObject().SetPositionAndRotation(self.Position(), engine::QuatFromEuler({e.x, e.y + 180, e.z}));
        debris->GetObject().SetActive(true);
    }
}

// --- Balloon cluster ---

void Balloons::Display() {
    for (std::size_t i = 0; i < eff.size() && i < renderers.size(); ++i)
        if (renderers[i]) DropIntoView(*renderers[i]);
}

void Balloons::OnTriggerEnter(const engine::Contact& contact) {
    if (!IsShot(*this, contact)) return;
    SpendShot(contact);
    const int balloonCount = static_cast<int>(eff.size());
    // Our rule for a cluster hit more often than it has balloons: the extra bullet is spent and
    // felt (vibration) but nothing pops, so no pop sound plays and no gold is paid again.
    if (static_cast<int>(indexs.size()) < balloonCount) {
        engine::Random& random = engine::GlobalRandom();
        int index = random.RangeInt(0, balloonCount - 1);
        while (std::find(indexs.begin(), indexs.end(), index) != indexs.end()) index = random.RangeInt(0, balloonCount - 1);
        const auto i = static_cast<std::size_t>(index);
        if (i < renderers.size() && renderers[i]) SetRendererVisible(*renderers[i], false);
        PlayParticles(eff[i].Get());
        indexs.push_back(index);
        PlayGameSound(sound::kBalloonPop);
        ++count;
        if (count == kClusterReward) {
            Invoke("Active", kClusterHideDelay, [this] { Active(); });
            RewardGold(kClusterReward);
        }
    }
    VibrateIfOn(GetWorld());
}

void Balloons::Active() { GetObject().SetActive(false); }

// --- Boss ---

void Boss::OnTriggerEnter(const engine::Contact& contact) {
    if (!IsShot(*this, contact)) return;
    PlayBulletHit(SpendShot(contact));
    --count;
    if (count == 0) {
        if (countText) {
            if (engine::Object* badge = countText->GetObject().Parent()) badge->SetActive(false);
        }
        if (engine::Animator* animator = anim ? anim->GetComponent<engine::Animator>() : nullptr) animator->SetTrigger("die");
        Invoke("Active", kBossHideDelay, [this] { Active(); });
        PlayGameSound(sound::kBossDeath);
        RewardGold(countLast);
    } else if (countText) {
        // Bullets still arriving while it falls only lower the hidden counter.
        countText->text = std::to_string(count);
    }
    VibrateIfOn(GetWorld());
}

void Boss::Active() { GetObject().SetActive(false); }

// --- Checkpoint marker ---

void PistolEff::OnTriggerEnter(const engine::Contact& contact) {
    if (!IsLive() || !contact.CompareTag("Player")) return;
    Player* runner = Mng::ins && Mng::ins->logic ? Mng::ins->logic->player.Get() : nullptr;
    if (!runner && contact.object) runner = contact.object->GetComponentInParent<Player>();
    if (runner) {
        UIPlay::dirTurn = runner->dirTurn;
        UIPlay::yReload = runner->GetObject().Position().y;
    }
    if (engine::Animator* animator = anim ? anim->GetComponent<engine::Animator>() : nullptr) animator->Play("Play");
    Invoke("PlayEff", kMarkerEffDelay, [this] { PlayEff(); });
}

void PistolEff::PlayEff() {
    PlayParticles(eff.Get());
    PlayGameSound(sound::kBalloonPop);
}

}  // namespace trailshot
