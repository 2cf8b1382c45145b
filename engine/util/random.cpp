/*
 * Draws integers and floats from a PCG32 generator held in two 64-bit words. NextU32 is the step
 * that advances the state, and the float and integer ranges build on it. Below may redraw, so one
 * integer request can consume several steps.
 */
#include "engine/util/random.hpp"

#include <algorithm>

namespace engine {

namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ull;
constexpr std::uint64_t kStream = 0xda3e39cb94b95bdbull;
}  // namespace

void Random::Seed(std::uint64_t seed) {
    // The reference PCG32 seeding: the increment must be odd.
    state_ = 0;
    increment_ = (kStream << 1u) | 1u;
    NextU32();
    state_ += seed;
    NextU32();
}

void Random::SetState(State state) {
    state_ = state.state;
    // Forcing the increment odd keeps the generator's full 2^64 period.
    increment_ = state.increment | 1u;
}

std::uint32_t Random::NextU32() {
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + increment_;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    // Rotates right by the old state's top five bits; the mask avoids an undefined shift by 32
    // when rotation is 0.
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

std::uint32_t Random::Below(std::uint32_t bound) {
    // Lemire's multiply-and-reject: no modulo bias.
    std::uint64_t product = static_cast<std::uint64_t>(NextU32()) * bound;
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound) {
        // This is 2^32 mod bound: for 6 it is 4, so a low word of 0 to 3 is redrawn.
        const std::uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(NextU32()) * bound;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32u);
}

float Random::Value() { return UnitFromBits(NextU32()); }

float Random::Range(float a, float b) {
    const float t = Value();
    if (t >= 1.0f) return b;
    const float value = a + (b - a) * t;
    // Rounding must not carry the result past either end.
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

int Random::RangeInt(int a, int bInclusive) {
    const int low = std::min(a, bInclusive);
    const int high = std::max(a, bInclusive);
    // Computed in 64 bits because the full int range spans 2^32 values, one more than Below's
    // bound can hold.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low) + 1u;
    const std::uint32_t offset = span > 0xffffffffull ? NextU32() : Below(static_cast<std::uint32_t>(span));
    return static_cast<int>(static_cast<std::int64_t>(low) + offset);
}

int Random::RangeIntExclusive(int a, int b) {
    if (a == b) return a;
    if (a < b) return RangeInt(a, b - 1);
    // For a = 5 and b = 2 this draws from 3 to 5.
    return RangeInt(b + 1, a);
}

Random& GlobalRandom() {
    static Random random;
    return random;
}

}  // namespace engine
