#pragma once
// Which model an authored object shows, by its name in the mesh library ("road_straight",
// "saw"...). The view layer turns it into a mesh renderer; game rules never read it.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/world.hpp"

#include <string>
#include <vector>

namespace trailshot {

class Look;

// The live looks of a world, kept for whoever draws them (a world service; headless runs have
// none, and then a look costs nothing).
struct LiveLooks {
    std::vector<Look*> looks;
};

class Look : public engine::ComponentOf<Look> {
public:
    std::string mesh;
    engine::Color color{1, 1, 1, 1};

    void OnEnable() override {
        if (auto* live = GetWorld().GetService<LiveLooks>()) live->looks.push_back(this);
    }
    void OnDisable() override {
        if (auto* live = GetWorld().GetService<LiveLooks>()) std::erase(live->looks, this);
    }
};

}  // namespace trailshot
