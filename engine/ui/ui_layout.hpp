#pragma once
// Where a UI element sits on its canvas. Every element has a frame: the map from its own space
// (origin at its pivot, reference pixels) to canvas reference pixels, and its rect in that space.
// A child's rect is placed inside its parent's rect by its RectTransform, then moved, turned and
// scaled by its object's local transform, so tweens of position, rotation and scale just work.

#include "engine/ui/affine2.hpp"

#include <array>

namespace engine {

class Object;
class World;
class RectTransform;

// A rect as it lands on the canvas (reference pixels, origin bottom-left, y up).
struct UiRect {
    Vec2 center{0, 0};
    Vec2 size{0, 0};  // scaled by the transforms above it
    float rotationDegrees = 0;  // counter-clockwise
    std::array<Vec2, 4> corners{};  // bottom-left, top-left, top-right, bottom-right
};

struct UiFrame {
    Affine2 toCanvas;
    Vec2 min{0, 0};  // the rect in the element's own space
    Vec2 max{0, 0};

    Vec2 Size() const { return max - min; }
    UiRect Rect() const;
    bool Contains(const Vec2& canvasPoint) const;
};

// The frame of a whole canvas for the current screen size: 720 wide, screen height ÷ scale high,
// centred on the 720 × 1280 reference canvas as the renderer draws it.
UiFrame CanvasFrame(World& world);
// The frame of `child` inside its parent's frame; `rect` is the child's RectTransform or null.
UiFrame ChildFrame(const UiFrame& parent, const Object& child, const RectTransform* rect);
// The frame of any object, walking up to its canvas (or its root when there is none).
UiFrame FrameOf(const Object& object);

}  // namespace engine
