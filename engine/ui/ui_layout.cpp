/*
 * Computes frames from the canvas downwards: CanvasFrame gives the starting frame, ChildFrame
 * derives one child's frame from its parent's, and FrameOf recurses up the parents to do the same
 * for a lone object. Nothing is cached, so FrameOf costs one step per level and reflects the
 * current transforms. The draw walk calls ChildFrame directly with the parent frame it already
 * holds.
 */
#include "engine/ui/ui_layout.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/ui_canvas.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

#include <cmath>

namespace engine {

namespace {

// Counter-clockwise turn of the object's local +x in the screen plane.
float PlanarDegrees(const Quat& rotation) {
    if (rotation.x == 0 && rotation.y == 0 && rotation.z == 0) return 0;  // nearly every element
    const Vec3 x = rotation * Vec3(1, 0, 0);
    return std::atan2(x.y, x.x) * kRadToDeg;
}

}  // namespace

UiRect UiFrame::Rect() const {
    UiRect r;
    r.corners = {toCanvas.Apply(min), toCanvas.Apply({min.x, max.y}), toCanvas.Apply(max),
                 toCanvas.Apply({max.x, min.y})};
    r.center = toCanvas.Apply((min + max) * 0.5f);
    r.size = Size() * toCanvas.Scale();
    r.rotationDegrees = toCanvas.RotationDegrees();
    return r;
}

// Tests in the element's own space, so turned and scaled rects need no special case. Points on the
// edges count as inside, and a map that cannot be inverted contains nothing.
bool UiFrame::Contains(const Vec2& canvasPoint) const {
    Vec2 local;
    if (!toCanvas.Unapply(canvasPoint, local)) return false;
    return local.x >= min.x && local.x <= max.x && local.y >= min.y && local.y <= max.y;
}

UiFrame CanvasFrame(World& world) {
    const float scale = Canvas::Scale(world);
    const Vec2 size(kReferenceWidth, static_cast<float>(world.GetInput().ScreenHeight()) / scale);
    UiFrame frame;
    // The origin is the centre of the reference canvas whatever the height: a canvas 960 high
    // spans y from 160 to 1120.
    frame.toCanvas = Affine2::Translation({kReferenceWidth * 0.5f, kReferenceHeight * 0.5f});
    frame.min = -size * 0.5f;
    frame.max = size * 0.5f;
    return frame;
}

UiFrame ChildFrame(const UiFrame& parent, const Object& child, const RectTransform* rect) {
    const Vec3 lp = child.LocalPosition();
    const Vec3 ls = child.LocalScale();
    const float degrees = PlanarDegrees(child.LocalRotation());
    UiFrame frame;
    if (rect == nullptr) {
        // A plain object groups its children: it keeps its parent's rect and moves it.
        frame.toCanvas = parent.toCanvas.Then(Affine2::Trs({lp.x, lp.y}, degrees, {ls.x, ls.y}));
        frame.min = parent.min;
        frame.max = parent.max;
        return frame;
    }
    const Vec2 parentSize = parent.Size();
    const Vec2 regionMin = parent.min + rect->anchorMin * parentSize;
    const Vec2 regionMax = parent.min + rect->anchorMax * parentSize;
    // Equal anchors leave a region of zero, so sizeDelta is the size; anchors 0 and 1 in a parent
    // 720 wide with a delta of -40 give 680.
    const Vec2 size = regionMax - regionMin + rect->sizeDelta;
    const Vec2 pivotAt = regionMin + (regionMax - regionMin) * rect->pivot + Vec2(lp.x, lp.y);
    frame.toCanvas = parent.toCanvas.Then(Affine2::Trs(pivotAt, degrees, {ls.x, ls.y}));
    // Puts the origin at the pivot, so scale and rotation act around it: a width of 100 with pivot
    // 0.5 spans -50 to 50, with pivot 0 it spans 0 to 100.
    frame.min = -rect->pivot * size;
    frame.max = (Vec2(1, 1) - rect->pivot) * size;
    return frame;
}

UiFrame FrameOf(const Object& object) {
    const Object* parent = object.Parent();
    // Ends the recursion. A canvas or a root object fills the screen, and its own local transform
    // is not applied.
    if (parent == nullptr || object.GetComponent<Canvas>() != nullptr) return CanvasFrame(object.GetWorld());
    return ChildFrame(FrameOf(*parent), object, object.GetComponent<RectTransform>());
}

}  // namespace engine
