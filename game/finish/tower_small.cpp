// A part of the castle: its saved hp, the hit of one finish bullet (sound, explosions, fires,
// debris, its guard, the damage) and the damage looks.

#include "game/finish/tower.hpp"

#include "engine/core/world.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/physics/contact.hpp"
#include "engine/settings/settings_store.hpp"
#include "engine/util/random.hpp"
#include "game/base/saved_progress.hpp"
#include "game/base/sound_index.hpp"
#include "game/finish/finish_bullets.hpp"
#include "game/run/effects.hpp"
#include "game/run/feedback.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_pool.hpp"

#include <algorithm>
#include <cmath>

namespace trailshot {

namespace {

constexpr float kLookSeconds = 0.3f;
constexpr float kTowardFinish = 3;  // effects come out this far in front of a piece
constexpr float kFireSpread = 2;
constexpr float kBlastSpread = 3;
constexpr int kRestoredFires = 4;   // a damaged castle burns on every part
constexpr float kPowerToDamage = 2;  // a hit deals 0.8 to 1.1 times twice the run's power
constexpr float kDamageLow = 0.8f;
constexpr float kDamageHigh = 1.1f;

MngPool* Pool() { return Mng::ins ? Mng::ins->pool.Get() : nullptr; }

// 1, 2 or 3: a first draw below 33 gives 1, else a second draw below 66 gives 2, else 3.
int OneOfThree(engine::Random& random) {
    if (random.Range(0, 100) < 33) return 1;
    return random.Range(0, 100) < 66 ? 2 : 3;
}

EffectPar* Explosion(MngPool& pool, int kind) {
    if (kind == 1) return pool.GetEffBomb1();
    if (kind == 2) return pool.GetEffBomb2();
    return pool.GetEffBomb3();
}

EffectPar* Debris(MngPool& pool, int kind) {
    if (kind == 1) return pool.GetEffBreak1();
    if (kind == 2) return pool.GetEffBreak2();
    return pool.GetEffBreak3();
}

void StartAt(EffectPar* effect, const engine::Vec3& at) {
    if (!effect) return;
    effect->GetObject().SetPosition(at);
    effect->Init();
}

int SavedInt(const engine::World& world, IntKeyFamily family, int number) {
    const engine::SettingsStore* store = world.GetService<engine::SettingsStore>();
    if (!store) return family.defaultValue;
    return store->GetInt(FamilyKeyName(family.prefix, number).View(), family.defaultValue);
}

void SaveInt(engine::World& world, IntKeyFamily family, int number, int value) {
    if (engine::SettingsStore* store = world.GetService<engine::SettingsStore>())
        SavedProgress(*store).Set(family, number, value);
}

}  // namespace

Tower* TowerSmall::Owner() const { return GetObject().GetComponentInParent<Tower>(); }

void TowerSmall::SetHp(int hp, bool isTowerNew) {
    if (Tower* tower = Owner()) {
        const auto& parts = tower->towerSmalls;
        const auto at = std::find_if(parts.begin(), parts.end(), [this](const auto& p) { return p.Get() == this; });
        if (at != parts.end()) index = static_cast<int>(at - parts.begin());
    }
    hpVauleTmp = hp;
    if (isTowerNew) {
        hpVaule = hp;
        SaveInt(GetWorld(), saved::kHpLast, index, hpVaule);
        return;
    }
    hpVaule = SavedInt(GetWorld(), saved::kHpLast, index);
    for (int i = 0; i < kRestoredFires; ++i) StartFire();
    ApplyDamageLook(/*tweened=*/false);
}

engine::Vec3 TowerSmall::EffectPoint(float spread, engine::Object** piece) const {
    engine::Random& random = engine::GlobalRandom();
    engine::Object* chosen = nullptr;
    if (!renderer.empty()) chosen = renderer[static_cast<std::size_t>(random.RangeInt(0, static_cast<int>(renderer.size()) - 1))].Get();
    if (piece) *piece = chosen;
    const engine::Vec3 p = chosen ? chosen->Position() : GetObject().Position();
    const Tower* tower = Owner();
    const float u = random.Range(-spread, spread);
    const float v = random.Range(-spread, spread);
    // Out of the castle's front, which faces the finish and the camera there. On a track with one
    // right turn this is 3 toward -x with the spread on y and z; the same offset taken along fixed
    // world axes would put the effects behind the castle on every other track.
    const engine::Object* front = tower && tower->model ? tower->model.Get() : nullptr;
    const engine::Vec3 forward = front ? front->Forward() : engine::Vec3(0, 0, 1);
    const engine::Vec3 right = front ? front->Right() : engine::Vec3(1, 0, 0);
    return p + forward * kTowardFinish + engine::Vec3(0, u, 0) + right * v;
}

void TowerSmall::StartFire() {
    MngPool* pool = Pool();
    if (!pool) return;
    const bool small = engine::GlobalRandom().Range(0, 100) < 50;
    engine::Object* fire = small ? pool->GetFire1() : pool->GetFire2();
    if (!fire) return;
    engine::Object* piece = nullptr;
    const engine::Vec3 at = EffectPoint(kFireSpread, &piece);
    fire->SetParent(piece ? piece : &GetObject());
    fire->SetPosition(at);
    fire->SetActive(true);
    std::vector<engine::ParticleSystem*> systems;
    fire->GetComponentsInChildren<engine::ParticleSystem>(systems);
    for (engine::ParticleSystem* s : systems) s->Play();
}

void TowerSmall::OnTriggerEnter(const engine::Contact& contact) {
    if (!IsLive() || !LiveFinishBullet(contact)) return;
    if (hpVaule > 0) {
        BulletHit(*contact.object);
        return;
    }
    Tower* tower = Owner();
    if (!tower) return;
    std::vector<TowerSmall*> standing;
    for (const auto& part : tower->towerSmalls)
        if (part && part.Get() != this && part->hpVaule > 0) standing.push_back(part.Get());
    // With every part down the bullet flies on into the out volume.
    if (standing.empty()) return;
    standing[static_cast<std::size_t>(engine::GlobalRandom().RangeInt(0, static_cast<int>(standing.size()) - 1))]->BulletHit(
        *contact.object);
}

void TowerSmall::BulletHit(engine::Object& other) {
    PlayGameSound(sound::kCastleHit);
    VibrateIfOn(GetWorld());

    engine::Object* bullet = other.Parent();
    const BulletFinish* shot = bullet ? bullet->GetComponent<BulletFinish>() : nullptr;
    const float support = shot ? shot->damageSupport : 0.0f;
    if (bullet) SpendFinishBullet(*bullet);

    StartPair(&Explosion, other);
    StartFire();
    StartFire();
    StartPair(&Debris, other);
    if (quards) quards->Die();

    const MngLogic* logic = Mng::ins ? Mng::ins->logic.Get() : nullptr;
    const float power = logic ? static_cast<float>(logic->powerInfo) : 0.0f;
    const float base = engine::GlobalRandom().Range(kDamageLow * kPowerToDamage * power, kDamageHigh * kPowerToDamage * power);
    const int damage = static_cast<int>(base + support);
    Tower* tower = Owner();
    // Overkill on a part is lost: the tower only loses what the part had left.
    if (damage > hpVaule) {
        const int rest = hpVaule;
        if (tower) tower->Hit(rest);
        hpVaule = 0;
    } else {
        hpVaule -= damage;
        if (tower) tower->Hit(damage);
    }
    SaveInt(GetWorld(), saved::kHpLast, index, hpVaule);
    ApplyDamageLook(/*tweened=*/true);
}

void TowerSmall::StartPair(EffectPar* (*take)(MngPool&, int), engine::Object& other) {
    MngPool* pool = Pool();
    if (!pool) return;
    engine::Random& random = engine::GlobalRandom();
    StartAt(take(*pool, OneOfThree(random)), other.Position());
    if (EffectPar* second = take(*pool, OneOfThree(random))) StartAt(second, EffectPoint(kBlastSpread));
}

void TowerSmall::ApplyDamageLook(bool tweened) {
    const float ratio = hpVauleTmp > 0 ? static_cast<float>(hpVaule) / static_cast<float>(hpVauleTmp) : 0.0f;
    if (ratio <= 0 && state != kDestroyedLook) {
        ShowLook(kDestroyedLook, tweened);
    } else if (ratio > 0 && ratio <= 0.5f && state != kDamagedLook) {
        ShowLook(kDamagedLook, tweened);
    }
}

void TowerSmall::ShowLook(int look, bool tweened) {
    state = look;
    const StateTower& pose = stateTowers[static_cast<std::size_t>(look)];
    for (std::size_t j = 0; j < renderer.size(); ++j) {
        engine::Object* piece = renderer[j].Get();
        if (!piece || j >= pose.point.size() || j >= pose.angle.size()) continue;
        if (tweened) {
            GetWorld().Tweens().LocalMove(*piece, pose.point[j], kLookSeconds);
            GetWorld().Tweens().LocalRotate(*piece, pose.angle[j], kLookSeconds);
        } else {
            piece->SetLocalPosition(pose.point[j]);
            piece->SetLocalEulerAngles(pose.angle[j]);
        }
    }
}

}  // namespace trailshot
