/*
 * Measures with the world's TextMeasurer, or a local fixed-advance one when none is set.
 */
#include "engine/ui/text.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_measurer.hpp"

namespace engine {

float Text::PreferredWidth() const {
    if (TextMeasurer* measurer = GetWorld().GetService<TextMeasurer>())
        return measurer->Width(text, fontSize, Style());
    FixedAdvanceMeasurer fallback;
    return fallback.Width(text, fontSize, Style());
}

void Text::SetTextAndFitWidth(std::string value) {
    text = std::move(value);
    // Must follow the assignment, since PreferredWidth reads the member; without a RectTransform
    // only the text changes.
    if (RectTransform* rect = GetObject().GetComponent<RectTransform>()) rect->SetWidth(PreferredWidth());
}

}  // namespace engine
