#include "game/base/text_overflow.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/text_measurer.hpp"

namespace trailshot {

void TextOverflow::ChangeText(std::string change) {
    text = std::move(change);
    const engine::FontStyle style = bold ? engine::FontStyle::Bold : engine::FontStyle::Regular;
    // A line `height` units tall measures as a font of that size, in world units.
    if (engine::TextMeasurer* measurer = GetWorld().GetService<engine::TextMeasurer>()) {
        width = measurer->Width(text, height, style);
    } else {
        engine::FixedAdvanceMeasurer fallback;
        width = fallback.Width(text, height, style);
    }
}

}  // namespace trailshot
