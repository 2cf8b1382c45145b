#pragma once
// Draws the world into the current OpenGL context.

#include "engine/core/world.hpp"

#include <string>

namespace trailshot {

class SceneView {
public:
    bool Init(std::string& error);
    void Draw(engine::World& world, int width, int height);
};

}  // namespace trailshot
