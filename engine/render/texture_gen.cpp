/*
 * Each generator takes a square bitmap from Blank, computes a colour for every pixel from its
 * position and stores it through Put, which clamps and rounds each channel to a byte. The patterns
 * come from integer arithmetic on the pixel index, from distances in a normalised square, or from
 * noise. For noise, Fractal sums octaves of ValueNoise, which blends hashed values from Lattice.
 * No state is kept between calls, so the same arguments give the same image.
 */
#include "engine/render/texture_gen.hpp"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Clamping comes before the conversion, so colours pushed past 0..1 by shading or noise saturate
// instead of wrapping round: 1.08 gives 255. Rounding to nearest makes 0.5 (127.5) come out as
// 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// A size below 1 becomes 1, so the generators can divide by the width and the buffer is never
// empty. The bytes start at zero, which is transparent black.
Bitmap Blank(int size) {
    Bitmap image;
    image.width = std::max(size, 1);
    image.height = image.width;
    image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    return image;
}

void Put(Bitmap& image, int x, int y, const glm::vec4& c) {
    // The factors are widened before multiplying so that a large image does not overflow int. x
    // and y are not checked; callers loop inside the bitmap's own width and height.
    std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

// Lattice hash to 0..1, wrapping at `period` so that the noise tiles.
float Lattice(int x, int y, int period, std::uint32_t seed) {
    // The % operator keeps the sign of a negative operand, so the period is added and the
    // remainder taken again: with period 4, -1 becomes 3 and 4 becomes 0. The period must be
    // positive.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    // Unsigned arithmetic wraps by definition, so these products may overflow freely and still
    // hash the same everywhere.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

float ValueNoise(float x, float y, int period, std::uint32_t seed) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    // Smoothstep weights have zero slope at 0 and 1, so neighbouring cells join without a visible
    // crease; a quarter of the way across, the weight is about 0.16.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = Lattice(ix, iy, period, seed), b = Lattice(ix + 1, iy, period, seed);
    const float c = Lattice(ix, iy + 1, period, seed), d = Lattice(ix + 1, iy + 1, period, seed);
    return glm::mix(glm::mix(a, b, sx), glm::mix(c, d, sx), sy);
}

// Octaves of value noise over the unit square, tiling; result roughly 0..1.
float Fractal(float u, float v, int baseCells, std::uint32_t seed) {
    float sum = 0, weight = 0, amplitude = 1;
    int cells = baseCells;
    // Each octave doubles the cells and halves the amplitude. Passing the cell count as the period
    // too makes every octave repeat at u = 1 and v = 1. The weights 1, 0.5, 0.25 and 0.125 add up
    // to 1.875, and dividing by that brings the sum back to 0..1.
    for (int octave = 0; octave < 4; ++octave) {
        sum += amplitude * ValueNoise(u * static_cast<float>(cells), v * static_cast<float>(cells), cells, seed + static_cast<std::uint32_t>(octave));
        weight += amplitude;
        amplitude *= 0.5f;
        cells *= 2;
    }
    return sum / weight;
}

}  // namespace

// Inverse of Put, without a bounds check: the position must lie inside the bitmap, so an empty one
// has no valid pixel.
glm::vec4 Bitmap::Pixel(int x, int y) const {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Bitmap MakeStripes(int size, int count, const glm::vec4& a, const glm::vec4& b) {
    Bitmap image = Blank(size);
    // The width is cut into 2 * count bands, and even ones take `a`. With width 8 and count 2, x *
    // 4 / 8 gives bands 0, 0, 1, 1, 2, 2, 3, 3, so the colours run a, b, a, b, two pixels each.
    count = std::max(count, 1);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) Put(image, x, y, (x * 2 * count / image.width) % 2 == 0 ? a : b);
    return image;
}

Bitmap MakeArrows(int size, const glm::vec4& arrow, const glm::vec4& background) {
    Bitmap image = Blank(size);
    const float n = static_cast<float>(image.width);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / n;
            // Row 0 is the top, so y is flipped to make v grow upwards; the half pixel samples at
            // pixel centres.
            const float v = 1.0f - (static_cast<float>(y) + 0.5f) / n;  // up the texture
            // A chevron: the band v - |u - 0.5| in a window, so the tip points to +v.
            const float band = v + std::abs(u - 0.5f);
            // On the centre line the arrow covers v from 0.45 to 0.75; at 0.3 to either side it
            // covers 0.15 to 0.45, so the arms trail below the tip. The last test cuts the arms
            // off before the side edges.
            const bool inside = band > 0.45f && band < 0.75f && std::abs(u - 0.5f) < 0.38f;
            Put(image, x, y, inside ? arrow : background);
        }
    }
    return image;
}

Bitmap MakeChecker(int size, int cells, const glm::vec4& a, const glm::vec4& b) {
    Bitmap image = Blank(size);
    // The parity of column plus row picks the colour. Multiplying before dividing spreads the
    // remainder when the size is not a multiple of `cells`: 10 pixels in 3 cells give widths 4, 3
    // and 3.
    cells = std::max(cells, 1);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            Put(image, x, y, ((x * cells / image.width) + (y * cells / image.height)) % 2 == 0 ? a : b);
    return image;
}

Bitmap MakeGlow(int size, const glm::vec4& color) {
    Bitmap image = Blank(size);
    const float half = static_cast<float>(image.width) * 0.5f;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - half) / half, dy = (static_cast<float>(y) + 0.5f - half) / half;
            // The distance is 1 at the middle of each side and larger in the corners, where the
            // clamp holds t at 0.
            const float t = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            // Only alpha fades; the colour stays the same out to the edge, so filtering does not
            // mix in a dark fringe.
            Put(image, x, y, {color.r, color.g, color.b, color.a * t * t * (3 - 2 * t)});
        }
    return image;
}

Bitmap MakeCoin(int size) {
    Bitmap image = Blank(size);
    const float half = static_cast<float>(image.width) * 0.5f;
    const float pixel = 1 / half;  // the edge is smoothed over one pixel
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - half) / half, dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Coverage falls from 1 to 0 over the last pixel inside the radius. With a width of
            // 64, `pixel` is 1/32, and a point 1/64 inside the edge gets alpha 0.5.
            const float alpha = std::clamp((1 - r) / pixel, 0.0f, 1.0f);
            float shade = 1.0f;                                // the face
            if (r > 0.8f) shade = 0.72f;                       // the rim
            else if (r > 0.62f && r < 0.7f) shade = 0.8f;      // the ring inside it
            // dx and dy are negative towards the top left, so that side gains brightness. The face
            // is already at 1 and saturates in ToByte, so there the light shows as darkening at
            // the lower right.
            shade += 0.12f * std::clamp(-(dx + dy) * 0.5f, -1.0f, 1.0f);  // lit from the top left
            Put(image, x, y, {shade, shade, shade, alpha});
        }
    return image;
}

Bitmap MakeWater(int size, const glm::vec4& deep, const glm::vec4& light, std::uint32_t seed) {
    Bitmap image = Blank(size);
    const float n = static_cast<float>(image.width);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Sampling at x / n without a half pixel still tiles: the step after the last column
            // lands on u = 1, which the lattice wraps to u = 0.
            const float u = static_cast<float>(x) / n, v = static_cast<float>(y) / n;
            const float f = Fractal(u, v, 4, seed);
            // Crests where the noise passes a level: thin bright lines like cartoon ripples.
            const float crest = 1.0f - std::clamp(std::abs(f - 0.55f) * 25.0f, 0.0f, 1.0f);
            // The ramp is all `deep` below f of about 0.14 and all `light` above about 0.86, which
            // stretches the contrast of the middle values.
            glm::vec4 c = glm::mix(deep, light, std::clamp(f * 1.4f - 0.2f, 0.0f, 1.0f));
            // The crest reaches only 0.04 to either side of 0.55. At f = 0.57 it is 0.5, which
            // mixes in 30% white; the peak is 60%. Alpha is left alone.
            c = glm::mix(c, glm::vec4(1, 1, 1, c.a), crest * 0.6f);
            Put(image, x, y, c);
        }
    }
    return image;
}

Bitmap MakeGreyNoise(int size, float level, float amount, std::uint32_t seed) {
    Bitmap image = Blank(size);
    const float n = static_cast<float>(image.width);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Noise of 0..1 is recentred to -1..1 and scaled, so level 0.5 with amount 0.1 gives
            // greys from 0.4 to 0.6.
            const float g = level + (Fractal(static_cast<float>(x) / n, static_cast<float>(y) / n, 8, seed) - 0.5f) * 2 * amount;
            Put(image, x, y, {g, g, g, 1});
        }
    }
    return image;
}

}  // namespace engine
