/*
 * Checks that a float survives being turned into text, cut to a number of decimals or written as
 * JSON. Text is read back with strtof and compared exactly, so losing even the last bit fails. The
 * tables hold picked values with their exact results, and a sweep covers the range between them.
 */
#include "engine/util/float_text.hpp"
#include "engine/util/json_writer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {
namespace {

struct FormatCase {
    float value;
    const char* text;
};

class FormatFloatTable : public testing::TestWithParam<FormatCase> {};

// The exact text proves it is the shortest, the search proves there is no exponent, and strtof
// proves that nothing was lost.
TEST_P(FormatFloatTable, PrintsTheShortestTextThatReadsBack) {
    const FormatCase& c = GetParam();
    const std::string text = FormatFloat(c.value);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
    // Equality cannot tell -0 from 0, so for that case the sign is checked by the text comparison
    // above.
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), c.value) << text;
}

INSTANTIATE_TEST_SUITE_P(FloatText, FormatFloatTable,
                         testing::Values(FormatCase{1.23f, "1.23"}, FormatCase{999.99f, "999.99"},
                                         FormatCase{2.5f, "2.5"}, FormatCase{3.0f, "3"},
                                         FormatCase{0.1f, "0.1"}, FormatCase{-0.5f, "-0.5"},
                                         FormatCase{1e-3f, "0.001"}, FormatCase{0.0f, "0"},
                                         FormatCase{-0.0f, "-0"}, FormatCase{1e-5f, "0.00001"},
                                         FormatCase{123456.79f, "123456.79"},
                                         FormatCase{16777216.0f, "16777216"},
                                         FormatCase{1e10f, "10000000000"},
                                         FormatCase{0.3f, "0.3"}, FormatCase{-72.125f, "-72.125"}));

// Each step multiplies by 1.0001 and then moves to the next float, which gives roughly 345,000
// values of each sign with varied low bits.
TEST(FloatText, EveryFloatOfAWideSweepReadsBack) {
    // Walk the bit patterns from 1e-6 to 1e9 in coarse steps, both signs.
    for (float v = 1e-6f; v < 1e9f; v = std::nextafter(v * 1.0001f, 2e9f)) {
        for (const float s : {v, -v}) {
            const std::string text = FormatFloat(s);
            // ASSERT ends the test at the first bad value instead of reporting thousands.
            ASSERT_EQ(std::strtof(text.c_str(), nullptr), s) << text;
            ASSERT_EQ(text.find('e'), std::string::npos) << text;
        }
    }
}

// Written without an exponent, the smallest float needs 44 zeros after the point before its first
// digit, and the largest has 39 digits before the point.
TEST(FloatText, ExtremesDoNotOverflowTheBuffer) {
    const float smallest = std::numeric_limits<float>::denorm_min();
    const float largest = std::numeric_limits<float>::max();
    EXPECT_EQ(std::strtof(FormatFloat(smallest).c_str(), nullptr), smallest);
    EXPECT_EQ(std::strtof(FormatFloat(-largest).c_str(), nullptr), -largest);
    EXPECT_EQ(FormatFloat(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(FormatFloat(-std::numeric_limits<float>::infinity()), "-inf");
    // NaN is not equal to itself, so only its text can be compared.
    EXPECT_EQ(FormatFloat(std::numeric_limits<float>::quiet_NaN()), "nan");
}

struct TruncateCase {
    float value;
    int digits;
    float expected;
};

class TruncateTable : public testing::TestWithParam<TruncateCase> {};

// For 1.23456 and 3 digits the value is scaled to 1234.56, cut to 1234 and divided back to 1.234.
// Cutting goes toward zero for negatives too: -0.0019 becomes -1.9, then -1, then -0.001.
TEST_P(TruncateTable, CutsTowardZeroInSinglePrecision) {
    const TruncateCase& c = GetParam();
    EXPECT_EQ(TruncateDecimals(c.value, c.digits), c.expected) << c.value << " to " << c.digits;
}

// A negative digit count acts like 0, so 1.5 with -2 gives 1. 3e6 with 3 digits would scale to
// 3e9, above the 32-bit maximum, and stays at the limit.
INSTANTIATE_TEST_SUITE_P(FloatText, TruncateTable,
                         testing::Values(TruncateCase{1.23456f, 3, 1.234f}, TruncateCase{-0.0019f, 3, -0.001f},
                                         TruncateCase{-1.9999f, 3, -1.999f}, TruncateCase{2.0f, 3, 2.0f},
                                         TruncateCase{0.0004f, 3, 0.0f}, TruncateCase{7.99f, 0, 7.0f},
                                         TruncateCase{12.345f, 1, 12.3f},
                                         // beyond the 32-bit range after scaling: clamps
                                         TruncateCase{3e6f, 3, 2147483647.0f / 1000.0f},
                                         TruncateCase{-3e6f, 3, -2147483648.0f / 1000.0f},
                                         TruncateCase{1.5f, -2, 1.0f}));

// Converting NaN to an integer is undefined in C++, so it needs an answer of its own.
TEST(FloatText, TruncatingNanGivesZero) {
    EXPECT_EQ(TruncateDecimals(std::numeric_limits<float>::quiet_NaN(), 3), 0.0f);
}

TEST(JsonWriter, FloatsReadBackAsTheSameSinglePrecisionValue) {
    Json document;
    document["x"] = JsonFloat(TruncateDecimals(1.23456f, 3));
    std::string error;
    const std::optional<Json> back = ParseJson(DumpJson(document, -1), &error);
    // The optional is dereferenced below, so an empty one has to end the test here.
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(JsonView(*back).Float("x"), 1.234f);
}

TEST(JsonWriter, InvalidUtf8DoesNotThrow) {
    Json document;
    // 0xff cannot occur in UTF-8. The space after it matters: without it the b of "byte" would be
    // read as another hex digit of the escape.
    document["name"] = std::string("bad \xff byte");
    EXPECT_NO_THROW({
        const std::string text = DumpJson(document);
        EXPECT_NE(text.find("bad"), std::string::npos);
    });
}

}  // namespace
}  // namespace engine
