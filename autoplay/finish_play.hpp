#pragma once
// The autoplayer at the finish: it picks the best finish gun it owns on the weapon select (the
// highest one on the rack whose SELECT button shows: it browses to the top end with the arrows,
// then comes back down to the first it owns), then fires at the castle on the shooting screen:
// a tap-shot gun is tapped at a standing part of the castle until its bullets are gone; a drag
// gun is pressed (a force gun when the needle shows the full force "10"), dragged until the
// screen's centre lies on the castle, and let go.

#include "autoplay/finger.hpp"
#include "engine/core/math.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace trailshot {
class MngUI;
}

namespace trailshot::autoplay {

class FinishPlay {
public:
    // Presses a screen button by its path below the canvas; false when it cannot be pressed now.
    using PressButton = std::function<bool(std::string_view path)>;

    FinishPlay(engine::World& world, Finger& finger, PressButton press)
        : world_(&world), finger_(&finger), press_(std::move(press)) {}

    // One frame on the weapon select.
    void SelectFrame(double now);
    // One frame on the shooting screen.
    void ShootFrame(const MngUI& ui, double now);
    // The shooting screen is not showing (between turns): the next showing is a new turn.
    void Away() { screenShown_ = false; }
    // A new level: forget the browsing and the aim.
    void Reset();

    int Weapon() const { return weapon_; }
    const std::string& WeaponName() const { return weaponName_; }
    int Shots() const { return shots_; }

private:
    enum class Aim { Idle, Pressed, ProbeX, ProbeY, Steering, Done };
    // The point on the castle to hit: the middle of its standing parts, on the nearest of them.
    bool AimPoint(engine::Vec3& at) const;
    bool OnScreen(const engine::Vec3& world, engine::Vec2& screen) const;
    void DragAim();

    engine::World* world_;
    Finger* finger_;
    PressButton press_;
    bool atTop_ = false;
    bool selected_ = false;
    double nextPress_ = 0;
    int weapon_ = -1;
    std::string weaponName_;
    int shots_ = 0;
    // Shooting.
    Aim aim_ = Aim::Idle;
    bool screenShown_ = false;
    double nextTap_ = 0;
    int steps_ = 0;
    engine::Vec2 pressAt_{0, 0};
    engine::Vec2 errorBefore_{0, 0};
    engine::Vec2 columnX_{0, 0}, columnY_{0, 0};  // screen shift of the aim per pixel of finger travel
};

}  // namespace trailshot::autoplay
