#pragma once
// The game's one source of uniform random numbers: a seedable PCG32 generator, so a run with the
// same seed on the same build draws the same numbers.

#include <cstdint>

namespace engine {

class Random {
public:
    static constexpr std::uint64_t kDefaultSeed = 0x5eed'7a11'0000'0001ull;

    Random() { Seed(kDefaultSeed); }
    explicit Random(std::uint64_t seed) { Seed(seed); }

    void Seed(std::uint64_t seed);

    std::uint32_t NextU32();
    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform in [a, b] (or [b, a]); either end may come out.
    float Range(float a, float b);
    // Uniform integer from a to b, both included (order of a and b does not matter).
    int RangeInt(int a, int bInclusive);
    // Uniform integer in [a, b) for a < b, in (b, a] for a > b, and a when they are equal.
    int RangeIntExclusive(int a, int b);

    // How Value() maps 32 random bits onto [0, 1]: the top 24 bits over 2^24 - 1, so both 0 and
    // 1 come out.
    static constexpr float UnitFromBits(std::uint32_t bits) {
        return static_cast<float>(bits >> 8u) / 16777215.0f;  // exact division: only 2^24 - 1 gives 1
    }

    // The generator's whole state, to save and restore a sequence.
    struct State {
        std::uint64_t state;
        std::uint64_t increment;
    };
    State GetState() const { return {state_, increment_}; }
    void SetState(State state);

private:
    // Uniform in [0, bound), unbiased; bound > 0.
    std::uint32_t Below(std::uint32_t bound);

    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 1;
};

// The generator the game draws from (seeded with Random::kDefaultSeed at start-up).
Random& GlobalRandom();

}  // namespace engine
