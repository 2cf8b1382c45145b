/*
 * Turns layer names into a bit mask by asking the world for each name's index and merging the bits
 * found.
 */
#include "engine/physics/layer_mask.hpp"

#include "engine/core/world.hpp"
#include "engine/util/log.hpp"

namespace engine {

LayerMask LayerMask::Of(std::initializer_list<std::string_view> names, const World& world) {
    LayerMask mask;
    for (std::string_view name : names) {
        const int layer = world.LayerFromName(name);
        if (layer < 0) {
            Log::Error("LayerMask: no layer is named \"{}\"", name);
            continue;
        }
        // Index 3 adds 0x8; with OR, a repeated name changes nothing.
        mask.bits |= 1u << layer;
    }
    return mask;
}

}  // namespace engine
