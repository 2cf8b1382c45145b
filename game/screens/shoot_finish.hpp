#pragma once
// The shooting screen of the finish: the load of the chosen gun is fired at the castle. Weapons
// 0 and 5 fire one bullet per tap at the tapped point; the others turn the camera while the
// finger is down and fire the whole load in one volley at the screen centre on release (scope,
// force needle with damage support, crosshair; weapon 7 in pairs from two barrels). Every bullet
// is accounted for once (it hit the castle, a guard, or the volume behind it); after the last
// one the phase ends: the extra-turn offer once per level while the castle stands, else the win.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/physics/layer_mask.hpp"
#include "game/finish/finish_phase.hpp"
#include "game/finish/tower_reports.hpp"

#include <string>
#include <vector>

namespace engine {
class Text;
}

namespace trailshot {

class TextUIOverflow;

// What the phase came to, for tools and until the win and extra-turn screens take over.
struct FinishResult {
    bool ended = false;
    std::string outcome;          // "win" once the phase ended
    int weapon = -1;
    int loaded = 0;               // bullets loaded into the gun (first turn)
    int fired = 0;
    int hits = 0;                 // bullets that reached the castle or a guard
    int missed = 0;               // bullets caught behind the castle or lost
    int castleLevel = 0;          // "LvTower" when the phase began
    int hpBefore = 0, hpAfter = 0;
    bool fell = false;
    int turns = 0;
    int unlockedWeapon = -1;      // the weapon the castle's fall made buyable, -1 for none
};

class ShootFinish : public engine::ComponentOf<ShootFinish, FinishPhase>, public CastleListener {
public:
    static constexpr float kRayLength = 100;
    static constexpr float kVolleyStep = 0.15f;
    static constexpr float kPitchLimit = 40, kYawLimit = 30;
    static constexpr float kNeedleSpeed = 50, kNeedleTurn = 28;
    static constexpr float kCameraBack = 7;

    engine::LayerMask layerTower;
    engine::Ref<TextUIOverflow> countBullet;   // remaining bullets (tap-shot weapons)
    engine::Ref<engine::Object> binoculars;    // scope overlay
    engine::Ref<engine::Object> forceBar;      // force bar with the needle
    engine::Ref<engine::Object> arrow;         // the needle, turned about its local z
    engine::Ref<engine::Object> target;        // crosshair
    engine::Ref<engine::Text> forceText;
    engine::Ref<engine::Object> tutorial, handTutorial;
    engine::Ref<engine::Text> tutorialText;    // the hint's words, by aim mode
    engine::Ref<engine::Text> goldText;
    engine::Ref<engine::Object> newGun, shop, newShop;  // the new-gun notice, the shop button, its badge

    int count = 0;       // bullets not yet fired
    int countLast = 0;   // bullets not yet accounted for
    float scale = 1;     // screen width / 720
    bool isTap = false;  // a drag is in progress
    engine::Vec3 angleLast{0};
    engine::Vec2 mousePosLast{0};
    engine::Vec2 angleBegin{0};
    int dirArrow = 1;
    float angleArrow = 0;
    bool isExtraTurn = false;

    void Start() override;
    void Update() override;

    void Init(int load);  // first turn
    void Init();          // second turn, after the extra-turn offer's reward
    void Shoot();         // a tap (tap-shot weapons)
    // The input area's press: the tap shot, or the start of a drag.
    void Press() {
        TapDown();
        Shoot();
    }
    void TapDown();
    void TapUp();
    int Weapon() const override;
    bool TapsShots() const override;
    // One finish bullet accounted for: it hit a castle part or a guard (BulletHit), was caught
    // behind the castle (BulletMissed) or flew too long (BulletLost).
    void BulletHit() override { Account(false); }
    void BulletMissed() override { Account(true); }
    void BulletLost() override { Account(true); }
    void Win();
    // The win screen: the phase's end. Also the castle's way to end it after its fall.
    void ShowWin() override;
    void OnCastleFell(int weapon) override;
    // The shop button (shown once the castle fell): the shop opens over the finish, whose win
    // screen waits until the shop is closed again.
    void Shop();

    // The force value shown for a needle angle: "10", "7", "5", "3" or "1".
    static const char* ForceFor(float angle);
    const FinishResult& Result() const { return result; }
    // The castle's hit points now (0 without a castle).
    int TowerHp() const;

private:
    void Account(bool missed);
    void PlaceRoot(int weapon);
    void ShowAimAid(bool firstTurn);
    void Drag();
    void SwingNeedle(float dt);
    bool RayFromCamera(engine::Vec2 screenPoint, engine::Vec3& hit) const;
    void Fire(std::size_t firePosition, const engine::Vec3& at, float support);
    engine::Routine DelayedShot(int i, std::size_t firePosition, engine::Vec3 at, float support);
    void BeginTurn(int load);

    void ShopClosed();

    FinishResult result;
    bool winAfterShop = false;  // the phase ended while the shop was open
    float tapMoveY = 0;  // the counter's rest height while the hint shows
};

}  // namespace trailshot
