#pragma once
// A vertical scroll view: `content` moves up and down behind `viewport` (the scroll view's own
// rect when unset). Dragging scrolls it, clamped so the content never leaves the viewport's top
// or bottom; with inertia it glides on after the finger lets go. Only what lies inside the
// viewport is drawn or can be pressed.
// The viewport must be the scroll view's object or one of its descendants, the content below it.

#include "engine/ui/ui_component.hpp"
#include "engine/ui/ui_layout.hpp"

#include "engine/core/ref.hpp"

namespace engine {

class RectTransform;

class ScrollView : public ComponentOf<ScrollView, UiComponent> {
public:
    Ref<RectTransform> viewport;
    Ref<RectTransform> content;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the glide speed left after one second
    float dragThreshold = 10;         // reference pixels the finger moves before a drag starts

    UiRole Role() const override { return UiRole::Scroll; }
    void OnEnable() override;
    void OnDisable() override;

    const Object& ViewportObject() const;
    // How far the content can move: its height minus the viewport's, never below 0.
    float ScrollRange() const;
    // How far the content's top is above the viewport's top, 0..ScrollRange().
    float Offset() const;
    // 1 shows the top of the content, 0 its bottom.
    float NormalizedPosition() const;
    void SetNormalizedPosition(float position);
    // Moves the content by a canvas-space vector (only its vertical part counts), clamped.
    void ScrollByCanvas(const Vec2& canvasDelta);
    // Moves the content up by `amount` viewport units, clamped; returns how far it moved.
    float ScrollBy(float amount);

    float Velocity() const { return *velocity_; }  // viewport units per second, up is positive
    void SetVelocity(float velocity) { *velocity_ = velocity; }
    // Glides for `dt` seconds (called by the UI system while no finger holds the view).
    void Glide(float dt);

private:
    // Top and bottom of the content's rect in the viewport's space.
    bool ContentSpan(const UiFrame& viewportFrame, float& top, float& bottom) const;
    Transient<float> velocity_;
};

}  // namespace engine
