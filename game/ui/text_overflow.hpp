#pragma once
// Texts whose width follows their content (the bullet sign over a roadside gun, pop-up numbers).
// The drawing comes with the screen UI; until then the text is kept as plain data so the rules
// that write it can be tested.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

#include <string>

namespace trailshot {

// A text placed in the world (the runner's power, a gate's number, a barrier's count).
class WorldText : public engine::ComponentOf<WorldText> {
public:
    std::string text;
};

// A world-space text that widens with its content.
class TextOverflow : public engine::ComponentOf<TextOverflow> {
public:
    std::string text;
    engine::Color color{1, 1, 1, 1};
};

// A screen text that widens with its content.
class TextUIOverflow : public engine::ComponentOf<TextUIOverflow> {
public:
    std::string text;
    engine::Color color{1, 1, 1, 1};
};

}  // namespace trailshot
