#pragma once
// A screen text drawn inside its object's rect.

#include "engine/ui/ui_component.hpp"

#include "engine/core/math.hpp"
#include "engine/render/frame_desc.hpp"

#include <string>

namespace engine {

class Text : public ComponentOf<Text, UiComponent> {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    float fontSize = 40;  // reference pixels
    HAlign hAlign = HAlign::Centre;
    VAlign vAlign = VAlign::Middle;
    bool bold = true;
    bool wrap = false;
    bool raycastTarget = false;  // texts let presses through unless asked

    UiRole Role() const override { return UiRole::Text; }
    FontStyle Style() const { return bold ? FontStyle::Bold : FontStyle::Regular; }

    // Width of the text on one line (its widest line), through the world's TextMeasurer.
    float PreferredWidth() const;
    // Sets the text and makes the rect exactly as wide as it, keeping its height.
    void SetTextAndFitWidth(std::string value);
};

}  // namespace engine
