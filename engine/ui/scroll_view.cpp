/*
 * Scrolls by moving the content object's local position. No scroll offset is stored: Offset and
 * ScrollRange measure it from the current frames, so moving or resizing the content elsewhere
 * needs no notice here. SetNormalizedPosition, ScrollByCanvas and Glide go through ScrollBy, which
 * clamps the move and converts it to the space of the content's parent. The view is registered
 * with the UISystem between OnEnable and OnDisable.
 */
#include "engine/ui/scroll_view.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void ScrollView::OnEnable() {
    if (auto* ui = GetWorld().GetSystem<UISystem>()) ui->Add(this);
}

// Clears the speed so that an old glide does not resume when the view is enabled again.
void ScrollView::OnDisable() {
    *velocity_ = 0;
    if (auto* ui = GetWorld().GetSystem<UISystem>()) ui->Remove(this);
}

const Object& ScrollView::ViewportObject() const {
    if (RectTransform* v = viewport.Get()) return v->GetObject();
    return GetObject();
}

// Returns false when no content is set or a corner cannot be mapped back into the viewport's
// space; callers then treat the view as having nothing to scroll.
bool ScrollView::ContentSpan(const UiFrame& viewportFrame, float& top, float& bottom) const {
    RectTransform* c = content.Get();
    if (c == nullptr) return false;
    const UiRect rect = c->CanvasRect();
    Vec2 a, b;
    // corners[1] is the top-left, corners[0] the bottom-left corner.
    if (!viewportFrame.toCanvas.Unapply(rect.corners[1], a) || !viewportFrame.toCanvas.Unapply(rect.corners[0], b))
        return false;
    top = a.y;
    bottom = b.y;
    return true;
}

float ScrollView::ScrollRange() const {
    const UiFrame vf = FrameOf(ViewportObject());
    float top = 0, bottom = 0;
    if (!ContentSpan(vf, top, bottom)) return 0;
    return std::max(0.0f, (top - bottom) - vf.Size().y);
}

float ScrollView::Offset() const {
    const UiFrame vf = FrameOf(ViewportObject());
    float top = 0, bottom = 0;
    if (!ContentSpan(vf, top, bottom)) return 0;
    return top - vf.max.y;
}

float ScrollView::NormalizedPosition() const {
    const float range = ScrollRange();
    // Content that fits the viewport counts as showing its top, which also avoids dividing by
    // zero.
    if (range <= 0) return 1;
    return std::clamp(1 - Offset() / range, 0.0f, 1.0f);
}

void ScrollView::SetNormalizedPosition(float position) {
    const float target = (1 - std::clamp(position, 0.0f, 1.0f)) * ScrollRange();
    ScrollBy(target - Offset());
}

float ScrollView::ScrollBy(float amount) {
    RectTransform* c = content.Get();
    if (c == nullptr) return 0;
    const UiFrame vf = FrameOf(ViewportObject());
    float top = 0, bottom = 0;
    if (!ContentSpan(vf, top, bottom)) return 0;
    const float range = std::max(0.0f, (top - bottom) - vf.Size().y);
    const float offset = top - vf.max.y;
    // With a range of 300 and an offset of 280, asking for 50 clamps 330 to 300 and moves 20. An
    // offset already out of range is pulled back in, so the move can differ from the amount in
    // sign too.
    const float moved = std::clamp(offset + amount, 0.0f, range) - offset;
    if (moved == 0) return 0;
    // The same move, expressed in the space of the content's parent.
    Object& object = c->GetObject();
    const UiFrame parentFrame = object.Parent() ? FrameOf(*object.Parent()) : vf;
    Vec2 from, to;
    // Mapping two points and subtracting them cancels the translation, leaving only the scale and
    // turn between the two spaces.
    const Vec2 start = vf.toCanvas.Apply({0, 0});
    const Vec2 end = vf.toCanvas.Apply({0, moved});
    if (!parentFrame.toCanvas.Unapply(start, from) || !parentFrame.toCanvas.Unapply(end, to)) return 0;
    const Vec3 p = object.LocalPosition();
    object.SetLocalPosition({p.x + (to.x - from.x), p.y + (to.y - from.y), p.z});
    return moved;
}

void ScrollView::ScrollByCanvas(const Vec2& canvasDelta) {
    const UiFrame vf = FrameOf(ViewportObject());
    Vec2 from, to;
    if (!vf.toCanvas.Unapply({0, 0}, from) || !vf.toCanvas.Unapply(canvasDelta, to)) return;
    ScrollBy(to.y - from.y);
}

void ScrollView::Glide(float dt) {
    float& v = *velocity_;
    if (!inertia || v == 0 || dt <= 0) return;
    const float wanted = v * dt;
    const float moved = ScrollBy(wanted);
    // Reaching either end stops the glide.
    if (std::abs(moved) < std::abs(wanted) * 0.5f) {
        v = 0;
        return;
    }
    // The power makes the decay independent of frame rate: at 0.135, two steps of 0.5 s keep about
    // 0.367 each, 0.135 together.
    v *= std::pow(decelerationRate, dt);
    if (std::abs(v) < 1) v = 0;
}

}  // namespace engine
