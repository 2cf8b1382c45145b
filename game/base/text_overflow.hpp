#pragma once
// Texts whose width follows their content (the bullet sign over a roadside gun, pop-up numbers,
// price and count labels). ChangeText sets the text and then fits the width to it.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/world_label.hpp"

#include <string>

namespace trailshot {

// A text placed in the world (the runner's power, a gate's number, a barrier's count, the
// castle's name): drawn facing the camera, `height` world units per line, with a dark rim, and
// never shorter on screen than `minScreenPixels` however far away it is.
class WorldText : public engine::ComponentOf<WorldText, engine::WorldLabel> {
public:
    WorldText() {
        outline = {0.04f, 0.06f, 0.14f, 0.9f};
        minScreenPixels = 16;
    }
};

// A world-space text that widens with its content.
class TextOverflow : public engine::ComponentOf<TextOverflow, engine::WorldLabel> {
public:
    float width = 0;  // world units: the text's width on one line at `height`

    // Sets the text, then the width to the text's preferred width (the height is kept).
    void ChangeText(std::string change);
};

// A screen text that widens with its content: its rect is as wide as the text.
class TextUIOverflow : public engine::ComponentOf<TextUIOverflow, engine::Text> {
public:
    // Sets the text, then the rect's width to the text's preferred width (the height is kept).
    void ChangeText(std::string change) { SetTextAndFitWidth(std::move(change)); }
};

}  // namespace trailshot
