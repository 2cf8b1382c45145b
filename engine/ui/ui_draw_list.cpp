/*
 * Walks each canvas's hierarchy and appends quads, texts and clip markers in the order they are to
 * be drawn. AddNode gathers an object's parts, emits its own items, then recurses into its active
 * children with their frames. Alpha, interactability and the current viewport travel down in an
 * Inherited passed by value, so a change made for one subtree does not leak into its siblings.
 * UiItem order is the only link between a ClipBegin and its ClipEnd, so the two must stay
 * balanced.
 */
#include "engine/ui/ui_draw_list.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/fade_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

namespace {

struct Inherited {
    float alpha = 1;
    bool interactable = true;
    // Viewport object named by a scroll view higher up, compared by address to find where clipping
    // starts.
    const Object* viewport = nullptr;
};

Vec4 Multiply(const Color& a, const Color& b, float alpha) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha};
}

void PlaceOnCanvas(UiItem& item, const UiRect& rect) {
    item.center = rect.center;
    item.size = rect.size;
    item.rotationDegrees = rect.rotationDegrees;
}

void AddImage(const Image& image, const Button* button, const Inherited& in, const UiRect& rect,
              std::vector<UiItem>& out) {
    Color tint{1, 1, 1, 1};
    if (button) {
        // Disabled wins over pressed, whether it comes from the button itself or from a fade group
        // above it.
        if (!button->interactable || !in.interactable) tint = button->disabledTint;
        else tint = button->IsPressed() ? button->pressedTint : button->normalTint;
    }
    const Vec4 color = Multiply(image.color, tint, in.alpha);
    // Fully transparent images add no item; this includes those hidden by the button's tint or the
    // inherited alpha.
    if (color.a <= 0) return;
    UiItem& item = out.emplace_back();
    item.kind = UiKind::Quad;
    PlaceOnCanvas(item, rect);
    item.color = color;
    item.image = image.sprite.texture;
    item.uvRect = image.sprite.uvRect;
    item.fillAmount = image.fillAmount;
    bool fromFarEnd = false;
    switch (image.fillMethod) {
        case FillMethod::None: item.fill = FillMode::None; break;
        case FillMethod::Horizontal:
            item.fill = FillMode::Horizontal;
            fromFarEnd = image.fillOrigin == FillOrigin::Right;
            break;
        case FillMethod::Vertical:
            item.fill = FillMode::Vertical;
            fromFarEnd = image.fillOrigin == FillOrigin::Top;
            break;
        case FillMethod::Radial360:
            item.fill = FillMode::Radial;
            fromFarEnd = image.fillOrigin == FillOrigin::Bottom;
            break;
    }
    if (fromFarEnd) {
        // The renderer fills from the left, the bottom or the top only: the same picture turned
        // half a turn, with its texture turned back, fills from the other end.
        item.rotationDegrees += 180;
        // Swapping the two uv corners undoes the half turn for the texture: {0, 0, 1, 1} becomes
        // {1, 1, 0, 0}.
        item.uvRect = {item.uvRect.z, item.uvRect.w, item.uvRect.x, item.uvRect.y};
    }
}

void AddText(const Text& text, const Inherited& in, const UiFrame& frame, const UiRect& rect,
             std::vector<UiItem>& out) {
    if (text.text.empty()) return;
    const Vec4 color = Multiply(text.color, Color{}, in.alpha);
    if (color.a <= 0) return;
    UiItem& item = out.emplace_back();
    item.kind = UiKind::Text;
    PlaceOnCanvas(item, rect);
    item.color = color;
    item.text = text.text;
    // Text has a single font size, so it follows the vertical scale only: size 40 under a scale of
    // 0.75 is drawn at 30.
    item.fontSize = text.fontSize * frame.toCanvas.Scale().y;
    item.style = text.Style();
    item.hAlign = text.hAlign;
    item.vAlign = text.vAlign;
    item.wrap = text.wrap;
}

void AddClip(UiKind kind, const UiRect& rect, std::vector<UiItem>& out) {
    UiItem& item = out.emplace_back();
    item.kind = kind;
    PlaceOnCanvas(item, rect);
}

void AddNode(const Object& object, const UiFrame& frame, const UiParts& parts, Inherited in,
             std::vector<UiItem>& out) {
    if (parts.fade) {
        in.alpha *= parts.fade->alpha;
        in.interactable = in.interactable && parts.fade->interactable;
        // Leaves before ClipBegin is added, so skipping the subtree cannot unbalance the clip
        // markers.
        if (in.alpha <= 0) return;  // nothing below can show
    }
    // A scroll view clips at its own object when that is its viewport; otherwise the clip waits
    // until the walk reaches the separate viewport object below it.
    const bool clips = &object == in.viewport || (parts.scroll && &parts.scroll->ViewportObject() == &object);
    const UiRect rect = frame.Rect();
    if (parts.image) AddImage(*parts.image, parts.button, in, rect, out);
    if (parts.text) AddText(*parts.text, in, frame, rect, out);
    // Comes after the object's own image and text, so a viewport's background is not cut by its
    // own clip.
    if (clips) AddClip(UiKind::ClipBegin, rect, out);
    // Changed only after clips is decided, because the new viewport concerns the children and not
    // this object.
    in.viewport = ViewportBelow(parts, in.viewport);
    for (std::size_t i = 0, n = object.ChildCount(); i < n; ++i) {
        const Object& child = *object.Child(i);
        if (!child.ActiveInHierarchy()) continue;
        const UiParts childParts = GatherUiParts(child);
        if (childParts.canvas) continue;  // drawn in its own turn
        AddNode(child, ChildFrame(frame, child, childParts.rect), childParts, in, out);
    }
    // Uses the flag computed before the recursion, so it matches the ClipBegin above.
    if (clips) AddClip(UiKind::ClipEnd, rect, out);
}

}  // namespace

void CollectUiDrawList(World& world, std::vector<UiItem>& out) {
    UISystem* ui = world.GetSystem<UISystem>();
    if (ui == nullptr) return;
    const UiFrame canvasFrame = CanvasFrame(world);
    for (Canvas* canvas : ui->Canvases()) {
        const Object& root = canvas->GetObject();
        // A canvas starts from fresh inherited values and the full canvas frame, so one nested
        // under a fade group does not take on that group's alpha, nor its parent's placement.
        AddNode(root, canvasFrame, GatherUiParts(root), Inherited{}, out);
    }
}

}  // namespace engine
