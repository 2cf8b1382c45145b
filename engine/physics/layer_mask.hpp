#pragma once
// A set of the world's 32 layers, for rays and queries: bit i stands for layer i.

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

class World;

struct LayerMask {
    std::uint32_t bits = 0;

    static constexpr LayerMask All() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask None() { return {0}; }
    static constexpr LayerMask Layer(int layer) {
        return {layer >= 0 && layer < 32 ? 1u << layer : 0u};
    }
    // The layers with these names; an unknown name adds nothing and is logged.
    static LayerMask Of(std::initializer_list<std::string_view> names, const World& world);

    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    constexpr LayerMask operator|(LayerMask other) const { return {bits | other.bits}; }
    constexpr LayerMask operator~() const { return {~bits}; }
    friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

}  // namespace engine
