/*
 * Checks the engine's random generator on three levels: the raw 32-bit sequence, the saved state
 * that resumes it, and the int and float ranges built on top. Seeds are fixed, so even the tests
 * that sample many values give the same outcome on each run. Draw advances the generator it is
 * given, which is why tests reseed or restore the state before comparing sequences.
 */
#include "engine/util/random.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

namespace engine {
namespace {

// Takes the generator by reference, so the caller's sequence moves on by count values.
std::vector<std::uint32_t> Draw(Random& random, int count) {
    std::vector<std::uint32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(random.NextU32());
    return values;
}

TEST(Random, SameSeedSameSequenceDifferentSeedDifferentSequence) {
    Random a(42);
    Random b(7);
    b.Seed(42);
    EXPECT_EQ(Draw(a, 100), Draw(b, 100));
    Random c(43);
    a.Seed(42);
    EXPECT_NE(Draw(a, 100), Draw(c, 100));
}

TEST(Random, MatchesTheReferencePcg32Sequence) {
    // pcg32_srandom(42, 54) from the PCG reference; our stream constant differs, so set the state.
    Random random;
    // Repeats the reference seeding by hand: state 0 with increment 54 * 2 + 1 = 109, one step,
    // add the seed 42, one more step. Both steps discard their output, and leaving one out would
    // shift the sequence. SetState replaces both fields, so the increment is passed again.
    random.SetState({0, (54ull << 1u) | 1u});
    random.NextU32();
    random.SetState({random.GetState().state + 42, (54ull << 1u) | 1u});
    random.NextU32();
    EXPECT_EQ(Draw(random, 3), (std::vector<std::uint32_t>{0xa15c02b7u, 0x7b47f409u, 0xba1d3330u}));
}

TEST(Random, StateRoundTripsToResumeASequence) {
    Random random(5);
    random.NextU32();
    // Saved after one draw, so the test resumes from the middle of a sequence and not from a fresh
    // seed.
    const Random::State saved = random.GetState();
    const auto expected = Draw(random, 10);
    random.SetState(saved);
    EXPECT_EQ(Draw(random, 10), expected);
}

TEST(Random, RangeIntIncludesBothEndsAndNothingElse) {
    Random random(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = random.RangeInt(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2, 3}));
    EXPECT_EQ(random.RangeInt(5, 5), 5);
    // Reversed bounds are accepted; the value still lies between them.
    const int swapped = random.RangeInt(3, 1);
    EXPECT_TRUE(swapped >= 1 && swapped <= 3);
}

// The full range holds 2^32 values, a count that fits neither int nor 32 unsigned bits, so a plain
// max - min + 1 would overflow.
TEST(Random, RangeIntCoversTheWholeIntRangeSafely) {
    Random random(3);
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 64; ++i) {
        const int v = random.RangeInt(kMin, kMax);
        negative = negative || v < 0;
        positive = positive || v > 0;
    }
    EXPECT_TRUE(negative && positive);
    EXPECT_EQ(random.RangeInt(kMax, kMax), kMax);
}

// The second argument is the end left out, whichever is larger: (0, 3) gives 0 to 2, while (3, 0)
// gives 1 to 3. Equal arguments return that value.
TEST(Random, RangeIntExclusiveLeavesOutTheUpperEnd) {
    Random random(2);
    std::set<int> up;
    std::set<int> down;
    for (int i = 0; i < 1000; ++i) {
        up.insert(random.RangeIntExclusive(0, 3));
        down.insert(random.RangeIntExclusive(3, 0));
    }
    EXPECT_EQ(up, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(down, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(random.RangeIntExclusive(4, 4), 4);
}

TEST(Random, FloatsStayInsideTheirClosedRange) {
    Random random(9);
    for (int i = 0; i < 10000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float r = random.Range(0.1f, 0.3f);
        ASSERT_GE(r, 0.1f);
        ASSERT_LE(r, 0.3f);
        const float s = random.Range(5.0f, -5.0f);
        ASSERT_GE(s, -5.0f);
        ASSERT_LE(s, 5.0f);
    }
    EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, BothEndsOfValueAreReachable) {
    static_assert(Random::UnitFromBits(0) == 0.0f);
    static_assert(Random::UnitFromBits(0xffffffffu) == 1.0f);
    // This pattern is one below the maximum in its top 24 bits, the precision of a float, and must
    // not round up to 1.
    static_assert(Random::UnitFromBits(0xfffffeffu) < 1.0f);
}

TEST(Random, GlobalRandomIsOneSharedGenerator) {
    Random& global = GlobalRandom();
    EXPECT_EQ(&global, &GlobalRandom());
    global.Seed(11);
    Random local(11);
    EXPECT_EQ(global.NextU32(), local.NextU32());
}

}  // namespace
}  // namespace engine
