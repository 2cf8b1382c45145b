/*
 * Pins down the edge behaviour of the engine's scalar helpers: interpolation, angles in degrees,
 * rounding, stepping and float comparison. Angle interpolation and rounding run from tables, so a
 * new edge case there is a new row. Exact comparison is the norm, with a 1e-4 tolerance where
 * angle arithmetic may leave noise.
 */
#include "engine/util/math.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

TEST(Math, LerpClampsTheFraction) {
    EXPECT_EQ(Lerp(2.0f, 4.0f, 0.25f), 2.5f);
    EXPECT_EQ(Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_EQ(Lerp(2.0f, 4.0f, 3.0f), 4.0f);
    // Covers a tenth of the remaining distance: 10 + (0 - 10) * 0.1 = 9.
    EXPECT_EQ(MoveTowardsFraction(10.0f, 0.0f, 0.1f), 9.0f);
}

struct AngleCase {
    float a;
    float b;
    float t;
    float expected;
};

class LerpAngleTable : public testing::TestWithParam<AngleCase> {};

TEST_P(LerpAngleTable, TurnsTheShorterWay) {
    const AngleCase& c = GetParam();
    EXPECT_NEAR(LerpAngle(c.a, c.b, c.t), c.expected, 1e-4f) << c.a << " -> " << c.b << " by " << c.t;
}

// Results continue from the start angle and are not wrapped. From 350 to 10 the short turn is +20,
// so half of it gives 360, not 0; from 720 to 10 it is +10, giving 730. Fractions outside 0 to 1
// clamp to the ends.
INSTANTIATE_TEST_SUITE_P(Math, LerpAngleTable,
                         testing::Values(AngleCase{350, 10, 0.5f, 360}, AngleCase{10, 350, 0.5f, 0},
                                         AngleCase{0, 90, 0.5f, 45}, AngleCase{0, 270, 0.5f, -45},
                                         AngleCase{-170, 170, 0.5f, -180}, AngleCase{720, 10, 1.0f, 730},
                                         AngleCase{0, 90, 2.0f, 90}, AngleCase{0, 90, -1.0f, 0}));

TEST(Math, DeltaAngleStaysWithinAHalfTurn) {
    EXPECT_NEAR(DeltaAngle(350, 10), 20, 1e-4f);
    EXPECT_NEAR(DeltaAngle(10, 350), -20, 1e-4f);
    EXPECT_NEAR(DeltaAngle(0, 180), 180, 1e-4f);
    EXPECT_NEAR(DeltaAngle(0, 540), 180, 1e-4f);
    // The uneven steps give differences of up to several turns either way, so one correction by
    // 360 would not be enough.
    for (float a = -1000; a < 1000; a += 37.3f) {
        for (float b = -1000; b < 1000; b += 41.9f) {
            const float d = DeltaAngle(a, b);
            ASSERT_GE(d, -180.0f);
            ASSERT_LE(d, 180.0f);
        }
    }
}

TEST(Math, WrapAngle360StaysBelow360) {
    EXPECT_EQ(WrapAngle360(-90), 270);
    EXPECT_EQ(WrapAngle360(360), 0);
    EXPECT_EQ(WrapAngle360(725), 5);
    const float wrapped = WrapAngle360(-1e-8f);  // rounds onto 360 without the guard
    EXPECT_GE(wrapped, 0.0f);
    EXPECT_LT(wrapped, 360.0f);
}

struct RoundCase {
    float x;
    float expected;
};

class RoundHalfEvenTable : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfEvenTable, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(RoundHalfEven(GetParam().x), GetParam().expected) << GetParam().x;
    EXPECT_EQ(RoundHalfEvenToInt(GetParam().x), static_cast<int>(GetParam().expected));
}

// 2.4999998 and 2.5000002 are the floats next to 2.5 and must not count as ties. At 8388609, which
// is 2^23 + 1, floats have no fraction left, and adding 0.5 before flooring would give 8388610.
INSTANTIATE_TEST_SUITE_P(Math, RoundHalfEvenTable,
                         testing::Values(RoundCase{0.5f, 0}, RoundCase{1.5f, 2}, RoundCase{2.5f, 2},
                                         RoundCase{3.5f, 4}, RoundCase{-0.5f, 0}, RoundCase{-1.5f, -2},
                                         RoundCase{-2.5f, -2}, RoundCase{2.4999998f, 2},
                                         RoundCase{2.5000002f, 3}, RoundCase{-2.6f, -3},
                                         RoundCase{7.0f, 7}, RoundCase{8388609.0f, 8388609}));

// Converting an out-of-range float or a NaN to int is undefined in C++, so these inputs need an
// answer before the cast.
TEST(Math, RoundHalfEvenToIntClampsAndIgnoresNan) {
    EXPECT_EQ(RoundHalfEvenToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(RoundHalfEvenToInt(-1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(RoundHalfEvenToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(Math, MoveTowardsNeverOvershoots) {
    EXPECT_EQ(MoveTowards(0, 10, 3), 3);
    EXPECT_EQ(MoveTowards(0, -10, 3), -3);
    EXPECT_EQ(MoveTowards(9, 10, 3), 10);
    EXPECT_EQ(MoveTowards(10, 10, 3), 10);
}

// The tolerance grows with the operands: a gap of about 1e-4 passes at 1000 but fails next to
// zero.
TEST(Math, ApproximatelyAllowsFloatNoiseOnly) {
    EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_TRUE(Approximately(1000.0f, 1000.0001f));
    EXPECT_FALSE(Approximately(1.0f, 1.001f));
    EXPECT_TRUE(Approximately(0.0f, 1e-7f));
    EXPECT_FALSE(Approximately(0.0f, 1e-4f));
}

TEST(Math, InverseLerpAndRepeat) {
    EXPECT_EQ(InverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(InverseLerp(2, 4, 9), 1.0f);
    // An empty range yields 0 instead of dividing by zero.
    EXPECT_EQ(InverseLerp(2, 2, 9), 0.0f);
    // The result takes the range 0 to below the length, where fmod would return -1.
    EXPECT_EQ(Repeat(-1, 3), 2);
    EXPECT_EQ(Repeat(7, 3), 1);
}

}  // namespace
}  // namespace engine
