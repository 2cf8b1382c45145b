#include "autoplay/finger.hpp"

#include "engine/core/world.hpp"

#include <algorithm>

namespace trailshot::autoplay {

namespace {
constexpr float kEdge = 4;  // pixels the finger keeps from the screen's edges
}

void Finger::Push(int type, engine::Vec2 at) {
    engine::InputEvent e;
    e.t = world_->GetClock().Now();
    e.type = static_cast<engine::InputEvent::Type>(type);
    e.position = at;
    world_->GetInput().Push(e);
    at_ = at;
}

void Finger::Down(engine::Vec2 at) {
    if (held_) Up();
    Push(static_cast<int>(engine::InputEvent::Type::Down), at);
    held_ = true;
}

void Finger::MoveTo(engine::Vec2 at) {
    if (at == at_) return;
    Push(static_cast<int>(engine::InputEvent::Type::Move), at);
}

void Finger::Up() {
    if (!held_) return;
    Push(static_cast<int>(engine::InputEvent::Type::Up), at_);
    held_ = false;
}

void Finger::Tap(engine::Vec2 at) {
    Up();
    Push(static_cast<int>(engine::InputEvent::Type::Down), at);
    Push(static_cast<int>(engine::InputEvent::Type::Up), at);
}

float Finger::PixelsPerUnit() const {
    return static_cast<float>(world_->GetInput().ScreenWidth()) / (2 * std::max(halfRoad_, 0.1f));
}

void Finger::Reanchor(float right) {
    anchorX_ = at_.x;
    anchorRight_ = right;
}

void Finger::Steer(float right, float to) {
    const engine::Input& input = world_->GetInput();
    const float width = static_cast<float>(input.ScreenWidth());
    const float middle = static_cast<float>(input.ScreenHeight()) * 0.5f;
    // Someone else moved the finger (the window's mouse, a lost focus), or the window changed
    // size under it (the drag's scale with it): press again.
    bool again = held_ && (!input.PointerHeld() || input.PointerPosition() != at_) && input.QueuedCount() == 0;
    const engine::Vec2 size(width, static_cast<float>(input.ScreenHeight()));
    if (screen_ != engine::Vec2(0, 0) && size != screen_) again = true;
    screen_ = size;
    if (again) {
        held_ = input.PointerHeld();  // lifted first if it is still down, so the press is a new one
        Up();
    }
    float x = anchorX_ + (to - anchorRight_) * PixelsPerUnit();
    if (!held_ || x < kEdge || x > width - kEdge) {
        // A fresh press where the runner's place maps onto the screen, so the whole road is in reach.
        const float pressAt = std::clamp(width * 0.5f + right * PixelsPerUnit(), kEdge, width - kEdge);
        Down({pressAt, middle});
        Reanchor(right);
        x = anchorX_ + (to - anchorRight_) * PixelsPerUnit();
    }
    MoveTo({std::clamp(x, kEdge, width - kEdge), middle});
}

}  // namespace trailshot::autoplay
