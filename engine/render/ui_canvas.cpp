/*
 * Converts points between the reference canvas and the screen with one scale and a vertical
 * offset; ToReference undoes ToScreen.
 */
#include "engine/render/ui_canvas.hpp"

namespace engine {

// Without a positive width the scale is 1, so ToReference never divides by zero. A 720 × 1480
// screen gets offset 100.
UiCanvas::UiCanvas(int screenWidth, int screenHeight)
    : scale_(screenWidth > 0 ? static_cast<float>(screenWidth) / kReferenceWidth : 1),
      offsetY_(static_cast<float>(screenHeight) * 0.5f - kReferenceHeight * 0.5f * scale_) {}

glm::vec2 UiCanvas::ToScreen(const glm::vec2& reference) const {
    return {reference.x * scale_, reference.y * scale_ + offsetY_};
}

glm::vec2 UiCanvas::ToReference(const glm::vec2& screen) const {
    return {screen.x / scale_, (screen.y - offsetY_) / scale_};
}

}  // namespace engine
