/*
 * Measures the widest line of a text, either by counting code points or by asking the font
 * library.
 */
#include "engine/ui/text_measurer.hpp"

#include "engine/render/font_library.hpp"

#include <algorithm>

namespace engine {

float FixedAdvanceMeasurer::Width(std::string_view text, float fontSize, FontStyle style) {
    const float advance = fontSize * (style == FontStyle::Bold ? 0.65f : 0.6f);
    int widest = 0, line = 0;
    for (const char ch : text) {
        if (ch == '\n') {
            widest = std::max(widest, line);
            line = 0;
        } else if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) {  // not a UTF-8 continuation byte
            ++line;
        }
    }
    // The last line has no '\n' to close it, so it is compared here: "ab\nabcd" in regular at size
    // 40 gives 4 * 24 = 96.
    return static_cast<float>(std::max(widest, line)) * advance;
}

float FontMeasurer::Width(std::string_view text, float fontSize, FontStyle style) {
    return fonts_->MeasureText(text, fontSize, style);
}

}  // namespace engine
