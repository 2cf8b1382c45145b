#pragma once
// The small pieces the finish phase moves: the gun rack (ListGunFinish) that slides to show the
// weapon being browsed, the finish guns on it (GunFinish) with their skins, grey look and fire
// positions, the bullets (BulletFinish) that fly straight or along the arc, and the arc's root
// (ParabolRoot), stretched and turned so that the arc ends on the target point.

#include "engine/core/action.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/tween.hpp"

#include <array>
#include <string>
#include <vector>

namespace engine {
class PathFollower;
}

namespace trailshot {

class GunFinish;

class ListGunFinish : public engine::ComponentOf<ListGunFinish> {
public:
    static constexpr float kSlot = 9.5f;      // rack slot spacing along its local x
    static constexpr float kRestHeight = 2.58f;
    static constexpr float kSlideSeconds = 0.1f;

    std::vector<engine::Ref<GunFinish>> gunFinishes;  // one gun per gun number, in order
    engine::Action onSlideEnd;                        // the select screen shows the weapon's name

    // Local position ("WeaponUse" x 9.5, 2.58, 0).
    void Start() override;
    // Slides to gun `index` in 0.1 s, cancelling a slide under way; the select screen shows the
    // weapon's name when it ends.
    void Move(int index);
    bool IsSliding() const { return tweener->IsActive(); }
    GunFinish* Gun(int index) const;

private:
    engine::Transient<engine::TweenRef> tweener;
};

class GunFinish : public engine::ComponentOf<GunFinish> {
public:
    int index = 0;                                     // gun number
    std::string skinGray;                              // the model shown while castle-locked
    engine::Ref<engine::Object> renderer;              // the default model (a Look)
    std::array<engine::Ref<engine::Object>, 3> skins;  // model variants 0 (default), 1, 2
    std::vector<engine::Vec3> posFireSkin;             // fire positions of skins 1 and 2
    std::vector<engine::Ref<engine::Object>> posFire;  // 0 the main one, 1 the second barrel

    // The saved skin, or the grey look while the weapon may not be bought yet.
    void Start() override;
    // Shows skin k (0 own look); skins 1 and 2 move the fire positions to posFireSkin.
    void ChangeSkin(int k);
    // Grows by 0.02 in 0.1 s: once per bullet loaded in.
    void Scale();
    // World position of fire position k (the main one when k is out of range).
    engine::Vec3 FirePosition(std::size_t k = 0) const;
    bool IsGrey() const { return grey; }

private:
    bool grey = false;
};

class BulletFinish : public engine::ComponentOf<BulletFinish> {
public:
    // How long a bullet that met nothing may fly before it is counted as a miss.
    static constexpr float kLostAfter = 6.0f;

    float speed = 60;                                 // velocity factor
    engine::Ref<engine::Object> rb;                   // carries the straight bullet's body
    engine::Ref<engine::Object> dir;                  // a point behind: position - dir is forward
    engine::Ref<engine::PathFollower> parabola;       // the arc follower of parabolic weapons
    std::array<engine::Ref<engine::Object>, 3> renderer;  // projectile models 0, 1, 2
    float damageSupport = 0;                          // extra damage of this bullet's hits

    // Picks its model and flight by the chosen weapon, the first time it is shown.
    void Start() override;
    void OnEnable() override;
    // Straight flight: velocity = speed x (position - dir position).
    void Update() override;
    // Stops any spin and faces `target`.
    void ChangeAngle(const engine::Vec3& target);
    float FlightTime() const { return flying; }

private:
    void Lost();
    float flying = 0;
    bool started = false;
};

class ParabolRoot : public engine::ComponentOf<ParabolRoot> {
public:
    // At unit scale the last point lies this far along the root's forward axis.
    static constexpr float kReach = 11.64f;

    // Turns the root to face `target` and scales it so that the arc ends there.
    void ChangeEnd(const engine::Vec3& target);
};

}  // namespace trailshot
