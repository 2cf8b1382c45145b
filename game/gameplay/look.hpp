#pragma once
// Which model an authored object shows, by its name in the mesh library ("road_straight",
// "saw"...). The view layer turns it into a mesh renderer; game rules never read it.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

#include <string>

namespace trailshot {

class Look : public engine::ComponentOf<Look> {
public:
    std::string mesh;
    engine::Color color{1, 1, 1, 1};
};

}  // namespace trailshot
