/*
 * Browses the weapon select for a gun and then fires it at the castle, a step per call, through
 * button presses and the finger's pointer events. SelectFrame paces its presses and goes quiet
 * once a gun is chosen. ShootFrame finds a standing part of the tower on the screen, then either
 * taps it or hands over to DragAim, whose states carry one drag from press to release over many
 * frames. Reset readies both halves for a new level, and Away lets the next showing of the
 * shooting screen start a fresh aim.
 */
#include "autoplay/finish_play.hpp"

#include "autoplay/track_sight.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/text.hpp"
#include "game/base/text_overflow.hpp"
#include "game/finish/tower.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_ui.hpp"
#include "game/screens/select_weapon.hpp"
#include "game/screens/shoot_finish.hpp"

#include <cmath>
#include <limits>

namespace trailshot::autoplay {

namespace {

constexpr double kBrowseStep = 0.25;   // seconds between presses on the weapon select (the rack slides 0.1 s)
constexpr double kTapStep = 0.18;      // seconds between taps at the castle
constexpr float kProbe = 40;           // pixels the finger moves to learn how the view follows it
constexpr float kOnTarget = 6;         // pixels: close enough to let go
// Steering frames allowed before the shot is let go even off target, so a drag that never settles
// still ends.
constexpr int kMaxSteps = 40;

bool Shown(const engine::Object* o) { return o && o->ActiveInHierarchy(); }

template <class T>
bool Shown(const engine::Ref<T>& r) {
    return r && r->GetObject().ActiveInHierarchy();
}

}  // namespace

// The weapon, its name and the shot count are kept, so the count runs on across levels.
void FinishPlay::Reset() {
    atTop_ = false;
    selected_ = false;
    nextPress_ = 0;
    aim_ = Aim::Idle;
    screenShown_ = false;
    steps_ = 0;
}

// The wait is set before anything is pressed, so a refused press is also retried only after
// kBrowseStep.
void FinishPlay::SelectFrame(double now) {
    if (selected_ || now < nextPress_) return;
    nextPress_ = now + kBrowseStep;
    finger_->Up();
    // Up to the top end of the rack first; the arrow switches off there.
    if (!atTop_) {
        if (press_("SelectWeapon/Previor")) return;
        // A refused press counts as the top end, and the same call goes on to try SELECT there.
        atTop_ = true;
    }
    // Then down to the first gun it owns: the one whose SELECT shows.
    if (press_("SelectWeapon/Select")) {
        selected_ = true;
        if (const auto* select = world_->FindComponent<SelectWeapon>()) {
            weapon_ = select->indexWeapon;
            if (select->nameWeaponText) weaponName_ = select->nameWeaponText->text;
        }
        return;
    }
    press_("SelectWeapon/Next");
}

bool FinishPlay::OnScreen(const engine::Vec3& world, engine::Vec2& screen) const {
    const engine::Camera* camera = engine::Camera::Main(*world_);
    if (!camera) return false;
    const engine::Input& input = world_->GetInput();
    const engine::Vec2 size(static_cast<float>(input.ScreenWidth()), static_cast<float>(input.ScreenHeight()));
    const engine::Vec3 p = camera->WorldToScreenPoint(world, size);
    // A point level with or behind the camera has no usable place on the screen.
    if (p.z <= 0) return false;
    screen = {p.x, p.y};
    return true;
}

// Works in two passes, because the average of the standing parts may fall in a gap between them.
// With parts at x = 0, 1 and 5 the average is 2, so the part at 1 is the one aimed at.
bool FinishPlay::AimPoint(engine::Vec3& at) const {
    const MngLogic* logic = Mng::ins ? Mng::ins->logic.Get() : nullptr;
    const Tower* tower = logic ? logic->tower.Get() : nullptr;
    if (!tower) return false;
    // The parts that still stand (a destroyed part shows its broken look).
    engine::Vec3 sum{0};
    int standing = 0;
    for (const auto& part : tower->towerSmalls) {
        if (!part || !part->GetObject().ActiveInHierarchy() || part->state == TowerSmall::kDestroyedLook) continue;
        engine::Vec3 centre, half;
        if (!ShapeOf(part->GetObject(), centre, half)) centre = part->GetObject().Position();
        sum += centre;
        ++standing;
    }
    if (standing == 0) {
        // With no part standing there is no average to divide out, so it aims 3 units above the
        // tower's own position.
        at = tower->GetObject().Position() + engine::Vec3(0, 3, 0);
        return true;
    }
    const engine::Vec3 middle = sum / static_cast<float>(standing);
    float nearest = std::numeric_limits<float>::max();
    for (const auto& part : tower->towerSmalls) {
        if (!part || !part->GetObject().ActiveInHierarchy() || part->state == TowerSmall::kDestroyedLook) continue;
        engine::Vec3 centre, half;
        if (!ShapeOf(part->GetObject(), centre, half)) centre = part->GetObject().Position();
        const float d = glm::length(centre - middle);
        if (d < nearest) {
            nearest = d;
            at = centre;
        }
    }
    return true;
}

void FinishPlay::ShootFrame(const MngUI& ui, double now) {
    const auto* shoot = ui.shootFinish ? ui.shootFinish->GetComponent<ShootFinish>() : nullptr;
    if (!shoot) return;
    if (!screenShown_) {  // a new turn: the first, or the extra one
        screenShown_ = true;
        aim_ = Aim::Idle;
        steps_ = 0;
    }
    engine::Vec3 target;
    engine::Vec2 onScreen;
    if (!AimPoint(target) || !OnScreen(target, onScreen)) return;

    // Tap-shot guns: one tap per bullet, at the castle.
    if (Shown(shoot->countBullet)) {
        if (now < nextTap_ || shoot->countBullet->text == "0") return;
        nextTap_ = now + kTapStep;
        finger_->Tap(onScreen);
        ++shots_;
        return;
    }
    DragAim();
}

// Moves at most one state per frame, except from ProbeY into Steering, so the effect of the last
// finger move can be read from the next frame's error.
void FinishPlay::DragAim() {
    const auto* shoot = world_->FindComponent<ShootFinish>();
    if (!shoot) return;
    const engine::Input& input = world_->GetInput();
    const engine::Vec2 centre(static_cast<float>(input.ScreenWidth()) * 0.5f, static_cast<float>(input.ScreenHeight()) * 0.5f);
    engine::Vec3 target;
    engine::Vec2 onScreen;
    if (!AimPoint(target) || !OnScreen(target, onScreen)) return;
    const engine::Vec2 error = onScreen - centre;
    switch (aim_) {
        case Aim::Idle: {
            const bool force = shoot->forceBar && shoot->forceBar->ActiveInHierarchy();
            const bool aid = Shown(shoot->binoculars.Get()) || Shown(shoot->target.Get());
            if (!force && !aid) return;
            // A force gun waits for the needle to show the full force.
            if (force && (!shoot->forceText || shoot->forceText->text != "10")) return;
            pressAt_ = centre;
            finger_->Down(pressAt_);
            aim_ = Aim::Pressed;
            break;
        }
        case Aim::Pressed:
            // Measured a frame after the press, so a view change the press itself causes is not
            // taken for the probe's.
            errorBefore_ = error;
            pressAt_ += engine::Vec2(kProbe, 0);
            finger_->MoveTo(pressAt_);
            aim_ = Aim::ProbeX;
            break;
        case Aim::ProbeX:
            // If 40 pixels of travel take the error from (100, 50) to (80, 50), the column is
            // (-0.5, 0).
            columnX_ = (error - errorBefore_) / kProbe;
            errorBefore_ = error;
            pressAt_ += engine::Vec2(0, kProbe);
            finger_->MoveTo(pressAt_);
            aim_ = Aim::ProbeY;
            break;
        case Aim::ProbeY:
            columnY_ = (error - errorBefore_) / kProbe;
            aim_ = Aim::Steering;
            [[fallthrough]];
        case Aim::Steering: {
            ++steps_;
            if (glm::length(error) <= kOnTarget || steps_ > kMaxSteps) {
                finger_->Up();
                ++shots_;
                aim_ = Aim::Done;
                break;
            }
            // Solve columnX * dx + columnY * dy = -error for the finger's move.
            const float det = columnX_.x * columnY_.y - columnY_.x * columnX_.y;
            // The two probes shifted the view along nearly the same line, or not at all, so no
            // move can be solved; it shoots as it stands.
            if (std::abs(det) < 1e-6f) {
                finger_->Up();
                ++shots_;
                aim_ = Aim::Done;
                break;
            }
            // Cramer's rule. With columns (-0.5, 0) and (0, -0.5) and error (80, 50), det is 0.25
            // and the move is (160, 100).
            const float dx = (-error.x * columnY_.y + columnY_.x * error.y) / det;
            const float dy = (-columnX_.x * error.y + error.x * columnX_.y) / det;
            // Nine tenths of the move damps overshoot, as the columns are not measured again. If
            // the view follows evenly, an error of 80 drops to 8, then to 0.8, within kOnTarget.
            pressAt_ += engine::Vec2(dx, dy) * 0.9f;
            pressAt_ = glm::clamp(pressAt_, engine::Vec2(1, 1),
                                  engine::Vec2(static_cast<float>(input.ScreenWidth()) - 1, static_cast<float>(input.ScreenHeight()) - 1));
            finger_->MoveTo(pressAt_);
            break;
        }
        // Stays here until ShootFrame sees a new showing or Reset is called, so a drag gun fires
        // once per turn.
        case Aim::Done: break;
    }
}

}  // namespace trailshot::autoplay
