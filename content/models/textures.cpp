// The procedural textures: road with lane stripes, slope arrows, water, the locked-gun hatch and
// a chequer.

#include "content/models/model_groups.hpp"
#include "content/models/models.hpp"
#include "content/models/palette.hpp"

#include "engine/render/texture_gen.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace trailshot::models {
namespace {

namespace p = palette;

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

void Put(engine::Bitmap& image, int x, int y, const glm::vec4& c) {
    std::uint8_t* px = &image.rgba[static_cast<std::size_t>((y * image.width + x) * 4)];
    px[0] = Byte(c.r);
    px[1] = Byte(c.g);
    px[2] = Byte(c.b);
    px[3] = Byte(c.a);
}

// u runs across the road (0 left edge, 1 right edge), v along it; one tile is one stretch of
// dashes. White edge lines and two dashed lane lines split the road into three lanes.
engine::Bitmap Road() {
    constexpr int size = 128;
    engine::Bitmap image = engine::MakeGreyNoise(size, 0.5f, 0.04f, 7);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / size;
            const float v = (static_cast<float>(y) + 0.5f) / size;
            const float grain = image.Pixel(x, y).r / 0.5f;  // around 1
            glm::vec4 c = p::kRoad * glm::vec4(grain, grain, grain, 1);
            const bool edge = u < 0.035f || u > 0.965f;
            const bool lane = (std::abs(u - 1.0f / 3) < 0.012f || std::abs(u - 2.0f / 3) < 0.012f) && v > 0.25f && v < 0.75f;
            if (edge || lane) c = p::kLaneStripe;
            Put(image, x, y, c);
        }
    }
    return image;
}

// Grey with pale diagonal hatching, for guns the player has not bought yet.
engine::Bitmap LockedGun() {
    constexpr int size = 64;
    engine::Bitmap image{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size * 4))};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool hatch = ((x + y) / 6) % 2 == 0;
            Put(image, x, y, hatch ? p::kLockedGrey : p::kLockedGrey * glm::vec4(0.85f, 0.85f, 0.85f, 1));
        }
    return image;
}

}  // namespace

void RegisterTextures(engine::MeshLibrary& library) {
    library.AddTexture(std::string(kTexRoad), Road());
    library.AddTexture(std::string(kTexSlopeArrows), engine::MakeArrows(64, p::kWhite, p::kSlopeOrange));
    library.AddTexture(std::string(kTexWater), engine::MakeWater(128, p::kWaterDeep, p::kWaterLight, 3));
    library.AddTexture(std::string(kTexLockedGun), LockedGun());
    library.AddTexture(std::string(kTexChecker), engine::MakeChecker(64, 8, p::kFinishWhite, p::kFinishBlack),
                       engine::TextureWrap::Repeat, engine::TextureFilter::Nearest);
}

}  // namespace trailshot::models
