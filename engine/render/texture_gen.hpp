#pragma once
// Procedural RGBA textures (8 bits per channel, top row first) for the track, water and props.

#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace engine {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width × height × 4, top row first

    glm::vec4 Pixel(int x, int y) const;  // 0..1 per channel; (0, 0) is the top-left corner
};

// Bands across the width, `count` of each colour.
Bitmap MakeStripes(int size, int count, const glm::vec4& a, const glm::vec4& b);
// Chevrons pointing up the texture (toward v = 1), for speed pads and road arrows.
Bitmap MakeArrows(int size, const glm::vec4& arrow, const glm::vec4& background);
Bitmap MakeChecker(int size, int cells, const glm::vec4& a, const glm::vec4& b);
// A soft round glow: `color` in the middle fading smoothly to transparent at the edge.
Bitmap MakeGlow(int size, const glm::vec4& color);
// A coin face in greys for a screen image to tint: a bright disc with a darker rim and a ring
// inside it, smooth at the edge.
Bitmap MakeCoin(int size);
// Tileable cartoon water: soft value noise between a deep and a light colour with bright crests.
Bitmap MakeWater(int size, const glm::vec4& deep, const glm::vec4& light, std::uint32_t seed = 1);
// Tileable grey noise around `level`, for concrete, stone and the road surface.
Bitmap MakeGreyNoise(int size, float level, float amount, std::uint32_t seed = 1);

}  // namespace engine
