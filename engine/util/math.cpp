/*
 * Pure scalar helpers in which wrapping and shortest-turn angles build on Repeat, and the int
 * rounding builds on RoundHalfEven.
 */
#include "engine/util/math.hpp"

#include <algorithm>
#include <limits>

namespace engine {

float InverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return Clamp01((v - a) / (b - a));
}

float Repeat(float v, float length) {
    float r = v - std::floor(v / length) * length;
    // Rounding can land exactly on `length` for tiny negative inputs.
    if (r >= length || r < 0.0f) r = 0.0f;
    return r;
}

float WrapAngle360(float degrees) { return Repeat(degrees, 360.0f); }

float DeltaAngle(float current, float target) {
    // Turning from 350 to 10 gives -340, which Repeat wraps to 20; from 10 to 350 it gives 340,
    // reduced to -20.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + std::copysign(maxDelta, target - current);
}

float RoundHalfEven(float x) {
    if (!std::isfinite(x)) return x;
    const float floor = std::floor(x);
    const float fraction = x - floor;  // exact for floats
    if (fraction < 0.5f) return floor;
    if (fraction > 0.5f) return floor + 1.0f;
    // On a tie the even neighbour wins: -2.5 has floor -3, which is odd, so the result is -2.
    return std::fmod(floor, 2.0f) == 0.0f ? floor : floor + 1.0f;
}

int RoundHalfEvenToInt(float x) {
    if (std::isnan(x)) return 0;
    const float rounded = RoundHalfEven(x);
    // INT_MAX has no exact float, so the test is against 2^31, the first value out of range.
    if (rounded >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (rounded < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

bool Approximately(float a, float b) {
    // The constant term keeps the tolerance from vanishing near zero.
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::epsilon() * 8.0f);
    return std::fabs(b - a) < tolerance;
}

}  // namespace engine
