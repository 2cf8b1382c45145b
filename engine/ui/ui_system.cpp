/*
 * Turns the frame's pointer events into button clicks, pointer area callbacks and scrolling.
 * FrameStart converts each event to canvas pixels and passes it to OnDown, OnMove or OnUp. OnDown
 * hit-tests the canvases, where HitNode finds the target and ResolveHandlers finds who answers for
 * it, and keeps the result in Refs that OnMove and OnUp read back. Those two return at once when
 * no press is active. Scroll views glide after the events.
 */
#include "engine/ui/ui_system.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/fade_group.hpp"
#include "engine/ui/pointer_area.hpp"
#include "engine/ui/scroll_view.hpp"

#include <cmath>

namespace engine {

std::span<Canvas* const> UISystem::Canvases() {
    // Insertion sort: stable, in place, and nearly free on an already sorted list.
    for (std::size_t i = 1; i < canvases_.size(); ++i) {
        Canvas* c = canvases_[i];
        std::size_t j = i;
        for (; j > 0 && canvases_[j - 1]->sortOrder > c->sortOrder; --j) canvases_[j] = canvases_[j - 1];
        canvases_[j] = c;
    }
    // The strict comparison above keeps canvases of equal sortOrder in the order they were added.
    // The span points into canvases_, so use it before a canvas is added or removed.
    return canvases_;
}

bool UISystem::HitNode(const Object& object, const UiFrame& frame, const UiParts& parts, const Vec2& point,
                       const Object* viewport, UiHit& out) const {
    // Returning here drops the whole subtree, so a child cannot opt back in.
    if (parts.fade && (parts.fade->alpha <= 0 || !parts.fade->blocksRaycasts)) return false;
    // The viewport can be the scroll view's own object or one further down, which is recognised
    // through the viewport argument. A point outside it cannot reach content that sticks out.
    const bool clips = &object == viewport || (parts.scroll && &parts.scroll->ViewportObject() == &object);
    if (clips && !frame.Contains(point)) return false;
    const Object* childViewport = ViewportBelow(parts, viewport);
    for (std::size_t i = object.ChildCount(); i-- > 0;) {
        const Object& child = *object.Child(i);
        if (!child.ActiveInHierarchy()) continue;
        const UiParts childParts = GatherUiParts(child);
        if (childParts.canvas) continue;  // a screen of its own
        if (HitNode(child, ChildFrame(frame, child, childParts.rect), childParts, point, childViewport, out))
            return true;
    }
    // Reached only when no child took the point. A child may stick out of this frame and still be
    // hit, because only viewports clip.
    if (parts.TakesPresses() && frame.Contains(point)) {
        out.target = const_cast<Object*>(&object);
        return true;
    }
    return false;
}

// Climbs from the target towards the canvas object. The nearest button or area wins, with the
// button preferred when one object has both, while the nearest scroll view is looked for
// independently, so a button inside a list yields both.
void UISystem::ResolveHandlers(UiHit& hit) const {
    bool handled = false;
    for (Object* o = hit.target; o != nullptr; o = o->Parent()) {
        const UiParts parts = GatherUiParts(*o);
        if (!handled && (parts.button || parts.area)) {
            hit.button = parts.button;
            hit.area = parts.button ? nullptr : parts.area;
            handled = true;
        }
        if (!hit.scroll && parts.scroll) hit.scroll = parts.scroll;
        // Checked last so that handlers on the canvas object itself still count.
        if (parts.canvas == hit.canvas) break;
    }
}

UiHit UISystem::HitTestCanvas(const Vec2& canvasPoint) {
    UiHit hit;
    const std::span<Canvas* const> canvases = Canvases();
    for (std::size_t i = canvases.size(); i-- > 0;) {
        Canvas* canvas = canvases[i];
        const Object& root = canvas->GetObject();
        if (HitNode(root, CanvasFrame(canvas->GetWorld()), GatherUiParts(root), canvasPoint, nullptr, hit)) {
            // Must be set before ResolveHandlers, which uses it to know where to stop climbing.
            hit.canvas = canvas;
            ResolveHandlers(hit);
            break;
        }
    }
    return hit;
}

UiHit UISystem::HitTest(World& world, const Vec2& screenPoint) {
    return HitTestCanvas(Canvas::ScreenToCanvas(world, screenPoint));
}

// Records the whole press before running onDown, so the callback sees the new state. A button that
// is not interactable is hit but never becomes pressedButton_.
void UISystem::OnDown(const Vec2& point) {
    const UiHit hit = HitTestCanvas(point);
    pressActive_ = true;
    pressOnUi_ = hit.target != nullptr;
    pressTarget_ = hit.target;
    pressPoint_ = lastPoint_ = point;
    dragging_ = false;
    dragVelocity_ = 0;
    pressedScroll_ = hit.scroll;
    if (hit.scroll) hit.scroll->SetVelocity(0);  // a touch stops the glide
    pressedButton_ = nullptr;
    pressedArea_ = nullptr;
    if (hit.button && hit.button->IsInteractable()) {
        pressedButton_ = hit.button;
        *hit.button->pressed_ = true;
    }
    if (hit.area) {
        pressedArea_ = hit.area;
        hit.area->onDown.Run(&hit.area->GetObject());
    }
}

void UISystem::OnMove(const Vec2& point, double t) {
    if (!pressActive_) return;
    ScrollView* scroll = pressedScroll_.Get();
    if (scroll && !scroll->IsLive()) scroll = nullptr;
    // The threshold is measured from the press point, not from the last event, so slow movement
    // adds up to a drag too.
    if (scroll && !dragging_ && glm::length(point - pressPoint_) > scroll->dragThreshold) {
        dragging_ = true;
        if (Button* b = pressedButton_.Get()) *b->pressed_ = false;
        pressedButton_ = nullptr;
        // Makes dt zero for the event that starts the drag, so no speed is computed from an older
        // drag's time.
        lastMoveTime_ = t;
    }
    if (scroll && dragging_) {
        const Vec2 delta = point - lastPoint_;
        scroll->ScrollByCanvas(delta);
        const double dt = t - lastMoveTime_;
        if (dt > 0) {
            // Smoothed so that one jittery event does not decide the glide.
            const float instant = delta.y / static_cast<float>(dt);
            // Moves halfway to the new speed: steady events at 800 take it from 0 to 400, 600,
            // then 700.
            dragVelocity_ += (instant - dragVelocity_) * 0.5f;
        }
        lastMoveTime_ = t;
    }
    // Updated before the drag starts as well, so the content does not jump by the threshold
    // distance when scrolling begins.
    lastPoint_ = point;
}

void UISystem::OnUp(const Vec2& point) {
    if (!pressActive_) return;
    pressActive_ = false;
    if (PointerArea* area = pressedArea_.Get(); area && area->IsLive()) area->onUp.Run(&area->GetObject());
    if (Button* button = pressedButton_.Get()) {
        *button->pressed_ = false;
        // Tests the release point again, so sliding off the button, or something now covering it,
        // means no click.
        if (button->IsLive() && button->IsInteractable() && HitTestCanvas(point).button == button)
            button->onClick.Run(&button->GetObject());
    }
    if (ScrollView* scroll = pressedScroll_.Get(); scroll && dragging_ && scroll->IsLive()) {
        // The glide speed is in the viewport's units; the view's own scale converts it.
        const UiFrame vf = FrameOf(scroll->ViewportObject());
        // With a vertical scale of 2, a drag speed of 600 canvas pixels becomes a glide of 300. A
        // scale of zero or less gives no glide and avoids the division.
        const float scale = vf.toCanvas.Scale().y;
        scroll->SetVelocity(scale > 0 ? dragVelocity_ / scale : 0);
    }
    dragging_ = false;
    pressedButton_ = nullptr;
    pressedArea_ = nullptr;
}

void UISystem::FrameStart(World& world) {
    // The decay below runs before the events: a frame of 0.02 s keeps 80% of the drag speed, and
    // one of 0.1 s or longer clears it. The cap at 1 stops the speed from changing sign.
    const float dt = world.GetTime().UnscaledDeltaTime();
    // A held finger that stops moving should not leave a fling behind.
    if (dragging_) dragVelocity_ -= dragVelocity_ * std::min(1.0f, dt * 10);
    for (const InputEvent& e : world.GetInput().FrameEvents()) {
        if (e.type == InputEvent::Type::Key || e.type == InputEvent::Type::KeyUp) continue;
        const Vec2 point = Canvas::ScreenToCanvas(world, e.position);
        switch (e.type) {
            case InputEvent::Type::Down: OnDown(point); break;
            case InputEvent::Type::Move: OnMove(point, e.t); break;
            case InputEvent::Type::Up: OnUp(point); break;
            case InputEvent::Type::Key:
            case InputEvent::Type::KeyUp: break;
        }
    }
    // Worked out after the events, so a view released in this frame starts gliding at once, while
    // the one under the finger is skipped.
    const ScrollView* held = pressActive_ && dragging_ ? pressedScroll_.Get() : nullptr;
    for (ScrollView* scroll : scrolls_)
        if (scroll != held) scroll->Glide(dt);
}

}  // namespace engine
