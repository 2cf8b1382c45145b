// Pictures made by code: the coin is round (clear corners, a solid middle) with a rim darker than
// its face, so a tint reads as a gold coin rather than a square.

#include "engine/render/texture_gen.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Pixel {
    int r, a;
};

Pixel At(const Bitmap& image, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
    return {image.rgba[i], image.rgba[i + 3]};
}

TEST(TextureGen, TheCoinIsRoundWithARimDarkerThanItsFace) {
    const Bitmap coin = MakeCoin(64);
    ASSERT_EQ(coin.width, 64);
    ASSERT_EQ(coin.height, 64);
    for (const auto& [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}, {6, 6}})
        EXPECT_EQ(At(coin, x, y).a, 0) << "corner " << x << "," << y;
    const Pixel middle = At(coin, 32, 32);
    EXPECT_EQ(middle.a, 255);
    const Pixel rim = At(coin, 32, 62);  // r about 0.94: on the rim
    EXPECT_EQ(rim.a, 255);
    EXPECT_LT(rim.r, middle.r - 40) << "the rim is darker than the face";
}

}  // namespace
}  // namespace engine
