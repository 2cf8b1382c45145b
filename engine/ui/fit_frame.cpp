/*
 * Refits the object's rect when the screen size differs from the one last seen, either stretching
 * it or giving it a fixed size with a uniform scale.
 */
#include "engine/ui/fit_frame.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/ui_canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

void FitFrame::Fit() {
    const Input& input = GetWorld().GetInput();
    const Vec2 screen(static_cast<float>(input.ScreenWidth()), static_cast<float>(input.ScreenHeight()));
    if (screen == fittedFor_) return;
    fittedFor_ = screen;
    auto* rect = GetObject().GetComponent<RectTransform>();
    if (!rect || screen.x <= 0 || screen.y <= 0) return;
    const float canvasHeight = screen.y / UiCanvas(input.ScreenWidth(), input.ScreenHeight()).Scale();
    if (canvasHeight >= kReferenceHeight) {
        scale_ = 1;
        rect->Stretch();
        rect->sizeDelta = {0, 0};
    } else {
        // A 1440 x 1920 window makes a canvas 960 high, so the 720 x 1280 frame is scaled by 960 /
        // 1280 = 0.75.
        scale_ = canvasHeight / kReferenceHeight;
        rect->SetAnchors({0.5f, 0.5f});
        rect->sizeDelta = {kReferenceWidth, kReferenceHeight};
    }
    rect->SetAnchoredPosition({0, 0});
    GetObject().SetLocalScale({scale_, scale_, 1});
}

}  // namespace engine
