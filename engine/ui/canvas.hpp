#pragma once
// Root of one screen of UI. Its rect covers the whole screen; canvases with a higher sort order
// are drawn later and take presses first. A canvas inside another is a screen of its own.

#include "engine/ui/ui_component.hpp"
#include "engine/ui/ui_layout.hpp"

namespace engine {

class Canvas : public ComponentOf<Canvas, UiComponent> {
public:
    int sortOrder = 0;

    UiRole Role() const override { return UiRole::Canvas; }
    void OnEnable() override;
    void OnDisable() override;

    UiFrame Frame() const { return CanvasFrame(GetWorld()); }

    // Screen pixels per reference pixel (screen width ÷ 720).
    static float Scale(World& world);
    // Between screen pixels and canvas reference pixels (both origin bottom-left, y up).
    static Vec2 ScreenToCanvas(World& world, const Vec2& screen);
    static Vec2 CanvasToScreen(World& world, const Vec2& canvas);
};

}  // namespace engine
