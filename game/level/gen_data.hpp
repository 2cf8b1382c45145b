#pragma once
// The level exporter (a designer's tool: Space writes the arranged scene as a level file). Only
// its class-wide "water" value exists so far: the builder records the loaded level's "water"
// here, and the exporter writes it back unchanged since it does not measure the water plane.

#include "engine/core/class_wide.hpp"
#include "engine/core/component.hpp"

#include <nlohmann/json.hpp>

namespace trailshot {

class GenData : public engine::ComponentOf<GenData> {
public:
    // The "water" value of the level file the builder loaded last in this world.
    static inline engine::WorldValue<nlohmann::json> water{nlohmann::json::object()};
};

}  // namespace trailshot
