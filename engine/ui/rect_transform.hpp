#pragma once
// Placement of a UI element inside its parent's rect.
//   anchors: the corners of the region of the parent's rect the element hangs from (0..1); equal
//            anchors pin it to a point, different ones stretch it with the parent
//   sizeDelta: the element's size minus the anchored region's size (its size for point anchors)
//   pivot: the point of the element (0..1) that sits at the anchored position
// The anchored position is the object's local position (x, y), in reference pixels from the
// anchor point; with the default centred anchors that is from the parent's centre.

#include "engine/ui/ui_component.hpp"
#include "engine/ui/ui_layout.hpp"

#include "engine/core/component.hpp"

namespace engine {

class RectTransform : public ComponentOf<RectTransform, UiComponent> {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    UiRole Role() const override { return UiRole::Rect; }

    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(const Vec2& position);
    // Point anchors at `anchor` for both corners, e.g. (0.5, 1) for the top centre.
    void SetAnchors(const Vec2& anchor) { anchorMin = anchorMax = anchor; }
    void Stretch() { anchorMin = {0, 0}, anchorMax = {1, 1}; }

    UiFrame Frame() const { return FrameOf(GetObject()); }
    UiRect CanvasRect() const { return Frame().Rect(); }
    // The rect's own size (before the scales above it).
    Vec2 Size() const { return Frame().Size(); }
    // Sets the size on one axis whatever the anchors, keeping the other axis.
    void SetWidth(float width);
    void SetHeight(float height);

private:
    Vec2 AnchoredRegionSize() const;
};

}  // namespace engine
