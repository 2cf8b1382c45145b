#pragma once
// A screen image: a sprite (or plain colour) stretched over its object's rect, optionally filled
// only in part (progress bars, radial timers).

#include "engine/ui/ui_component.hpp"

#include "engine/core/math.hpp"
#include "engine/render/render_types.hpp"

#include <string>

namespace engine {

// A piece of a texture. `name` is how scenes and code refer to it; the app resolves it to a
// texture when it loads the sprite sheet. `size` is its natural size in pixels (for fitting).
struct Sprite {
    std::string name;
    TextureId texture{};
    Vec4 uvRect{0, 0, 1, 1};  // u0 v0 u1 v1
    Vec2 size{0, 0};
};

enum class FillMethod : std::uint8_t { None, Horizontal, Vertical, Radial360 };
// Where the fill starts: Left/Right for horizontal, Bottom/Top for vertical, Top/Bottom for
// radial (which always runs clockwise). Other pairings fall back to the first.
enum class FillOrigin : std::uint8_t { Left, Right, Bottom, Top };

class Image : public ComponentOf<Image, UiComponent> {
public:
    Sprite sprite;
    Color color{1, 1, 1, 1};
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1;  // 0..1
    bool raycastTarget = true;  // takes presses (and so blocks what is behind it)

    UiRole Role() const override { return UiRole::Image; }
};

}  // namespace engine
