#pragma once
// The 720 × 1280 reference canvas that screen UI is laid out on, scaled uniformly to the screen
// width and centred vertically (taller screens show more above and below, shorter ones less).

#include <glm/vec2.hpp>

namespace engine {

inline constexpr float kReferenceWidth = 720;
inline constexpr float kReferenceHeight = 1280;

class UiCanvas {
public:
    UiCanvas(int screenWidth, int screenHeight);

    float Scale() const { return scale_; }  // screen pixels per reference pixel
    // Reference pixels (origin bottom-left, y up) to screen pixels (origin bottom-left, y up).
    glm::vec2 ToScreen(const glm::vec2& reference) const;
    glm::vec2 ToReference(const glm::vec2& screen) const;

private:
    float scale_;
    float offsetY_;
};

}  // namespace engine
