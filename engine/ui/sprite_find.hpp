#pragma once
// Sprites by name: a texture of the world's mesh library (pictures made or loaded at start-up)
// as a whole-texture sprite of its natural size.

#include "engine/ui/image.hpp"

#include <string_view>

namespace engine {

class World;

// The sprite named `name`; without such a texture (or a library) it keeps only the name and has
// no texture and no size, so it draws as a plain colour and fits its box.
Sprite FindSprite(const World& world, std::string_view name);

}  // namespace engine
