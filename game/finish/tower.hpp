#pragma once
// The castle at the end of the track: parts that take damage (TowerSmall), guards on some of
// them (Quards) and a volume behind that catches misses (TowerOut). Its damage is saved, so the
// same castle waits at the end of the next track, burning, until it falls. A fallen castle pays
// 500 gold, makes the next finish gun buyable and raises the castle level; the level builder
// creates the tower and calls Init, finish bullets report their hits here.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/tween.hpp"
#include "engine/ui/world_label.hpp"

#include <array>
#include <vector>

namespace engine {
struct Contact;
}

namespace trailshot {

class Quards;
class Tower;
class EffectPar;
class MngPool;

// A damage look: one local position and rotation per movable piece of a part.
struct StateTower {
    std::vector<engine::Vec3> point;
    std::vector<engine::Vec3> angle;
};

class TowerSmall : public engine::ComponentOf<TowerSmall> {
public:
    static constexpr int kDamagedLook = 1;
    static constexpr int kDestroyedLook = 2;

    engine::Ref<Quards> quards;  // its guard, or none
    int hpVaule = 0;             // current hp
    int hpVauleTmp = 0;          // full hp
    std::vector<engine::Ref<engine::Object>> renderer;  // movable pieces
    // 0 intact (the scene placement), 1 damaged, 2 destroyed.
    std::array<StateTower, 3> stateTowers;
    int index = 0;   // position in the tower's part list
    int state = -1;  // damage look last applied

    // Set-up by the tower: a new castle stores `hp` as this part's hp; a damaged one restores the
    // saved hp, sets the part burning and shows its damage look at once.
    void SetHp(int hp, bool isTowerNew);
    // One finish bullet hits this part; `other` is the bullet's collider object (a child of the
    // bullet). Sound, report, effects, the guard's death, then the damage.
    void BulletHit(engine::Object& other);
    // A finish bullet entering the part: hits it, or another standing part once this one is down.
    void OnTriggerEnter(const engine::Contact& contact) override;

    // Moves the look forward to damaged (hp at or below half) or destroyed (hp 0).
    void ApplyDamageLook(bool tweened);
    // Where an effect goes: at one of the part's pieces, chosen at random, moved 3 out of the
    // castle's front (toward the finish) and by up to `spread` up or down and sideways. `piece`
    // gets the chosen piece (null, and the part's own position, when it has none).
    engine::Vec3 EffectPoint(float spread, engine::Object** piece = nullptr) const;
    // Fire 1 or 2, even odds, burning on a random piece.
    void StartFire();

private:
    Tower* Owner() const;
    void ShowLook(int look, bool tweened);
    // Two effects of one kind (explosions or debris), 1, 2 or 3 each: at the bullet, and by the
    // effect placement with spread 3.
    void StartPair(EffectPar* (*take)(MngPool&, int), engine::Object& other);
};

class Tower : public engine::ComponentOf<Tower> {
public:
    static constexpr int kHpPerLevel = 5000;
    static constexpr int kFallGold = 500;
    static constexpr float kHpTweenSeconds = 0.1f;
    static constexpr float kWinDelay = 2;

    engine::Ref<engine::WorldLabel> nameText;  // "CASTLE " + number, above the castle
    engine::Ref<engine::WorldLabel> hpText;    // hp left / maximum hp, under the name
    engine::Ref<engine::Object> fillHp;        // the hp bar's fill: its x scale is the share of hp left
    engine::Ref<engine::Object> model;         // everything the castle shows, turned to face the finish
    std::vector<engine::Ref<TowerSmall>> towerSmalls;  // the parts, in a fixed order
    int hpVaule = 0;
    int countTurn = 0;    // turns of the track (from the level builder)
    bool isLeft = false;  // the track's turn went left
    engine::Transient<engine::TweenRef> tweener;  // the running hp-display tween

    // Castle maximum hp: 5000 x (castle level + 1).
    static int MaxHp(int castleLevel) { return kHpPerLevel * (castleLevel + 1); }
    // The maximum hp shared among `parts` parts: each gets trunc(maxHp / parts), the last the rest,
    // so they add up to the maximum.
    static std::vector<int> PartShares(int maxHp, int parts);
    // This castle's level (saved "LvTower" when the level was built: castles destroyed before it).
    int CastleLevel() const { return *castleLevel_; }
    int MaxHp() const { return MaxHp(CastleLevel()); }

    // Called by the level builder before it places the tower: shares the maximum hp among the
    // parts and sets them up, new or restored.
    void Init(int turns, bool left);
    // Hp, name and hp display; the castle turns its front to the finish, where the camera looks from.
    void Start() override;
    // Damage from a part: the saved total grows, hp and its display follow; at 0 the castle falls.
    void Hit(int damage);
    // Ends the finish phase once the castle has fallen (tap-shot weapons only).
    void Win();

    // "CASTLE " + number, and the hp text and bar for `hp`.
    void ShowName();
    void ShowHp(int hp);

private:
    void Fall();
    void FaceFinish();
    engine::Transient<int> castleLevel_;  // read once per level: a fall must not change this castle's numbers
    engine::Transient<int> shownHp_;      // what the hp display shows while it counts down
};

class Quards : public engine::ComponentOf<Quards> {
public:
    static constexpr float kHideDelay = 1.2f;

    int index = 0;  // guard number 0 to 4, used in its saved key
    engine::Ref<engine::Object> anim;  // carries the animator with the trigger "die"
    engine::Ref<engine::Object> col;   // carries the guard's collider

    // A guard that died in an earlier level stays gone.
    void Start() override;
    // Once only: the fall, its saved key, the sound, and hidden 1.2 s later.
    void Die();
    void Active();  // hides the guard
    // A finish bullet hitting the guard hits its part, whatever that part's hp.
    void OnTriggerEnter(const engine::Contact& contact) override;

    bool IsAlive() const;
};

// The volume around the castle that catches the shots that miss (and those the fallen parts let
// through): the bullet is spent and counted, without damage.
class TowerOut : public engine::ComponentOf<TowerOut> {
public:
    void OnTriggerEnter(const engine::Contact& contact) override;
};

// The finish bullet a castle collider was touched by: the bullet object, the parent of the
// collider's object, when it carries a finish bullet and has not been spent yet; else null.
engine::Object* LiveFinishBullet(const engine::Contact& contact);
// Spends a finish bullet (hides it, which gives it back to its pool) and counts it on the shooting
// screen. Before any damage of the hit it belongs to.
void SpendFinishBullet(engine::Object& bullet, bool missed = false);

}  // namespace trailshot
