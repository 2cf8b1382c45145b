/*
 * Keeps a canvas registered with the world's UISystem while enabled, and converts points between
 * screen and canvas space. Each conversion builds a UiCanvas from the current input screen size,
 * so nothing cached goes stale after a resize.
 */
#include "engine/ui/canvas.hpp"

#include "engine/core/world.hpp"
#include "engine/render/ui_canvas.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

void Canvas::OnEnable() {
    // A world without a UISystem skips registration.
    if (auto* ui = GetWorld().GetSystem<UISystem>()) ui->Add(this);
}

void Canvas::OnDisable() {
    if (auto* ui = GetWorld().GetSystem<UISystem>()) ui->Remove(this);
}

float Canvas::Scale(World& world) {
    return UiCanvas(world.GetInput().ScreenWidth(), world.GetInput().ScreenHeight()).Scale();
}

Vec2 Canvas::ScreenToCanvas(World& world, const Vec2& screen) {
    return UiCanvas(world.GetInput().ScreenWidth(), world.GetInput().ScreenHeight()).ToReference(screen);
}

Vec2 Canvas::CanvasToScreen(World& world, const Vec2& canvas) {
    return UiCanvas(world.GetInput().ScreenWidth(), world.GetInput().ScreenHeight()).ToScreen(canvas);
}

}  // namespace engine
