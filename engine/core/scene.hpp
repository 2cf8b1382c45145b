#pragma once
// Scenes are registered by name with the code that builds them. Loading replaces every object that
// is not persistent; class-wide (static) values of game code naturally survive.

#include <functional>
#include <memory>
#include <string>

namespace engine {

class World;

using SceneBuilder = std::function<void(World&)>;

// An asynchronous load: progress goes from 0 to 0.9 while the scene is "loading"; the new scene
// replaces the old one only once `allowActivation` is true, then progress is 1 and done is true.
struct SceneLoad {
    std::string name;
    float progress = 0;
    bool allowActivation = true;
    bool done = false;
};

}  // namespace engine
