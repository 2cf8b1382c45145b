#pragma once
// Screen UI: keeps the live canvases and world labels, and routes the frame's pointer events at
// FrameStart.
//   - A press goes to the front-most thing under it that takes presses: canvases by sort order,
//     within one later siblings before earlier ones, children before their parent. The nearest
//     Button or PointerArea at or above that thing handles it; anything else that takes presses
//     (an Image with raycastTarget, a non-interactable Button) just blocks what is behind it.
//   - A Button pressed while interactable clicks (onClick runs once) on a release over it.
//   - A PointerArea runs onDown on the press and onUp on the matching release, wherever it is.
//   - Pressing inside a ScrollView and moving past its drag threshold scrolls it instead and
//     cancels the button press. Letting go leaves it gliding (inertia), on unscaled time.
//   - Fade groups at alpha 0 or with blocksRaycasts off let presses through; inactive objects
//     and disabled components never receive anything.
// Add the system before the scene is built so that canvases register as they go live.

#include "engine/core/ref.hpp"
#include "engine/core/system.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_parts.hpp"

#include <span>
#include <vector>

namespace engine {

class Object;
class WorldLabel;

struct UiHit {
    Object* target = nullptr;  // the front-most object taking presses; null when nothing was hit
    Canvas* canvas = nullptr;
    Button* button = nullptr;       // the handler, when it is a button
    PointerArea* area = nullptr;    // the handler, when it is a pointer area
    ScrollView* scroll = nullptr;   // the scroll view the target lies in
};

class UISystem final : public System {
public:
    void FrameStart(World& world) override;

    // What a press at this screen point would reach.
    UiHit HitTest(World& world, const Vec2& screenPoint);
    // The same for a point in canvas reference pixels.
    UiHit HitTestCanvas(const Vec2& canvasPoint);

    // Live canvases, back to front (sorted by sortOrder, stable).
    std::span<Canvas* const> Canvases();
    std::span<WorldLabel* const> Labels() const { return labels_; }

    // The current press landed on the UI (a button, an image, a pointer area, a scroll view).
    bool PointerOnUi() const { return pressOnUi_; }
    Object* PressedTarget() const { return pressTarget_.Get(); }

    void Add(Canvas* canvas) { canvases_.push_back(canvas); }
    void Remove(Canvas* canvas) { std::erase(canvases_, canvas); }
    void Add(WorldLabel* label) { labels_.push_back(label); }
    void Remove(WorldLabel* label) { std::erase(labels_, label); }
    void Add(ScrollView* scroll) { scrolls_.push_back(scroll); }
    void Remove(ScrollView* scroll) { std::erase(scrolls_, scroll); }

private:
    void OnDown(const Vec2& canvasPoint);
    void OnMove(const Vec2& canvasPoint, double t);
    void OnUp(const Vec2& canvasPoint);
    bool HitNode(const Object& object, const UiFrame& frame, const UiParts& parts, const Vec2& point,
                 const Object* viewport, UiHit& out) const;
    void ResolveHandlers(UiHit& hit) const;

    std::vector<Canvas*> canvases_;
    std::vector<WorldLabel*> labels_;
    std::vector<ScrollView*> scrolls_;

    Ref<Button> pressedButton_;
    Ref<PointerArea> pressedArea_;
    Ref<ScrollView> pressedScroll_;
    Ref<Object> pressTarget_;
    bool pressActive_ = false;
    bool pressOnUi_ = false;
    bool dragging_ = false;
    Vec2 pressPoint_{0, 0};
    Vec2 lastPoint_{0, 0};
    double lastMoveTime_ = 0;
    float dragVelocity_ = 0;  // canvas pixels per second, up is positive
};

}  // namespace engine
