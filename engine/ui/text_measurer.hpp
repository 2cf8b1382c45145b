#pragma once
// How wide a line of text is, for preferred widths. The app plugs in the real fonts as a world
// service (world.SetService<TextMeasurer>(&fontMeasurer)); without one, texts measure with a
// fixed advance per character so that headless layout stays repeatable.

#include "engine/render/frame_desc.hpp"

#include <string_view>

namespace engine {

class FontLibrary;

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width in reference pixels of the widest '\n'-separated line of `text` at `fontSize`.
    virtual float Width(std::string_view text, float fontSize, FontStyle style) = 0;
};

// Every code point advances 0.6 × the font size (bold 0.65 ×).
class FixedAdvanceMeasurer final : public TextMeasurer {
public:
    float Width(std::string_view text, float fontSize, FontStyle style) override;
};

// Measures with the game's fonts through SDL_ttf (no window or GL context needed).
class FontMeasurer final : public TextMeasurer {
public:
    explicit FontMeasurer(FontLibrary& fonts) : fonts_(&fonts) {}
    float Width(std::string_view text, float fontSize, FontStyle style) override;

private:
    FontLibrary* fonts_;
};

}  // namespace engine
