/*
 * Covers both halves of reading JSON: ParseJson, which returns a document or an error text, and
 * JsonView, which reads values out of it without failing. Bad text is caught once, at parsing.
 * After that an absent, null or wrongly typed value reads as an empty one, so lookups can be
 * chained without checks in between. Most tests go through Parse, while those about errors call
 * ParseJson themselves.
 */
#include "engine/util/json_reader.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failure
// the caller goes on with an empty document.
Json Parse(std::string_view text) {
    std::string error;
    std::optional<Json> document = ParseJson(text, &error);
    EXPECT_TRUE(document.has_value()) << error;
    return document ? *document : Json();
}

// Every accessor reading a key that is absent, null or of another type gets the empty value.
enum class Holds { Nothing, Number, Bool, String, Array, Object };

// One way for the key "k" to be present or absent, together with the kind of accessor that has to
// be left out of the check.
struct MissingCase {
    const char* name;
    const char* valueJson;  // the value of "k", or nullptr for an absent key
    Holds holds;            // the one accessor that does read the value
};

class MissingValue : public testing::TestWithParam<MissingCase> {};

// Each case runs every accessor except the one that fits the value, so "7.5" skips Float and Int
// but still has to read as false, an empty string, an empty array and an empty object.
TEST_P(MissingValue, ReadsAsTheEmptyValue) {
    const MissingCase& c = GetParam();
    // Doubled braces are literal ones in a fmt pattern, so "7.5" becomes {"k": 7.5}.
    const Json document = Parse(c.valueJson ? fmt::format("{{\"k\": {}}}", c.valueJson) : "{}");
    const JsonView root(document);

    if (c.holds != Holds::Number) {
        EXPECT_EQ(root.Float("k"), 0.0f);
        EXPECT_EQ(root.Int("k"), 0);
    }
    if (c.holds != Holds::Bool) {
        EXPECT_FALSE(root.Bool("k"));
    }
    if (c.holds != Holds::String) {
        EXPECT_EQ(root.String("k"), "");
    }
    if (c.holds != Holds::Array) {
        EXPECT_EQ(root.Array("k").Size(), 0u);
        // Equal iterators mean that a loop over a missing array simply does not run.
        EXPECT_EQ(root.Array("k").begin(), root.Array("k").end());
    }
    if (c.holds != Holds::Object) {
        const JsonView object = root.Object("k");
        // A missing object is an empty object, not a missing value, and this is what lets the
        // chained read below work.
        EXPECT_TRUE(object.IsObject());
        EXPECT_EQ(object.Size(), 0u);
        EXPECT_EQ(object.Object("pos").Float("x"), 0.0f);  // members of members are missing too
    }
}

INSTANTIATE_TEST_SUITE_P(JsonView, MissingValue,
                         testing::Values(MissingCase{"absent", nullptr, Holds::Nothing},
                                         MissingCase{"null", "null", Holds::Nothing},
                                         MissingCase{"number", "7.5", Holds::Number},
                                         MissingCase{"bool", "true", Holds::Bool},
                                         MissingCase{"string", "\"7\"", Holds::String},
                                         MissingCase{"array", "[1, 2]", Holds::Array},
                                         MissingCase{"object", "{\"x\": 1}", Holds::Object}),
                         [](const testing::TestParamInfo<MissingCase>& param) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, and they must be unique, so keep the case names to plain
                             // words.
                             return std::string(param.param.name);
                         });

// Has treats null like an absent key, in line with the accessors. It is also false on a default
// view and on a value that is not an object.
TEST(JsonView, HasIsFalseForAbsentAndNullMembers) {
    const Json document = Parse(R"({"isLeft": false, "gone": null})");
    const JsonView root(document);
    EXPECT_TRUE(root.Has("isLeft"));  // presence counts, not the value
    EXPECT_FALSE(root.Has("gone"));
    EXPECT_FALSE(root.Has("isRight"));
    EXPECT_FALSE(JsonView().Has("isLeft"));
    EXPECT_FALSE(JsonView(document["isLeft"]).Has("x"));  // not an object
}

TEST(JsonView, ReadsNestedValuesOfALevelEntry) {
    const Json document = Parse(R"({"map": [{"index": 0, "pos": {"x": 1.5, "y": 0, "z": -20},
                                               "angle": 90, "size": 12.25},
                                              {"index": 10, "isLeft": true}],
                                    "gunBarrier2": [{"magazine": [2, 0, 1]}]})");
    const JsonView root(document);
    const JsonArray map = root.Array("map");
    ASSERT_EQ(map.Size(), 2u);
    EXPECT_EQ(map.At(0).Int("index"), 0);
    // The text holds the integer -20, and Float has to accept it as well as numbers with a
    // fraction.
    EXPECT_EQ(map.At(0).Object("pos").Float("z"), -20.0f);
    EXPECT_EQ(map.At(0).Float("size"), 12.25f);
    EXPECT_TRUE(map.At(1).Bool("isLeft"));
    // One past the end gives a missing value instead of an access out of bounds.
    EXPECT_TRUE(map.At(2).IsMissing());

    std::vector<int> magazines;
    // The views in this chain are temporaries that may be gone before the first pass, so the array
    // that is looped over must not depend on them.
    for (const JsonView slot : root.Array("gunBarrier2").At(0).Array("magazine")) {
        magazines.push_back(slot.AsInt());
    }
    EXPECT_EQ(magazines, (std::vector<int>{2, 0, 1}));
}

struct IntCase {
    const char* json;
    int expected;
};

class IntConversion : public testing::TestWithParam<IntCase> {};

// Fractions are dropped, so 3.9 gives 3 and -0.5 gives 0, and what lies outside int ends at the
// nearer limit. The limit has to be applied before the cast, because converting an out-of-range
// double to int is undefined.
TEST_P(IntConversion, TruncatesTowardZeroAndClamps) {
    const Json document = Parse(fmt::format("{{\"k\": {}}}", GetParam().json));
    EXPECT_EQ(JsonView(document).Int("k"), GetParam().expected) << GetParam().json;
}

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// The large values arrive in different forms: 3000000000 is written as an integer and 3e9 as a
// floating-point number, 18446744073709551615 fits only an unsigned 64-bit integer, and
// -9223372036854775808 is the lowest signed one. All of them must clamp alike.
INSTANTIATE_TEST_SUITE_P(JsonView, IntConversion,
                         testing::Values(IntCase{"3", 3}, IntCase{"3.9", 3}, IntCase{"-3.9", -3},
                                         IntCase{"-0.5", 0}, IntCase{"2147483647", kIntMax},
                                         IntCase{"-2147483648", kIntMin}, IntCase{"3000000000", kIntMax},
                                         IntCase{"3e9", kIntMax}, IntCase{"-3e9", kIntMin},
                                         IntCase{"18446744073709551615", kIntMax},
                                         IntCase{"-9223372036854775808", kIntMin},
                                         IntCase{"1e300", kIntMax}, IntCase{"-1e300", kIntMin},
                                         IntCase{"2147483647.9", kIntMax}));

// A plain cast could turn 1e300 into infinity, so large values stop at the largest finite float of
// their sign. 1e-300 is too small for a float and becomes 0.
TEST(JsonView, FloatsConvertToSinglePrecisionAndStayFinite) {
    const Json document = Parse(R"({"a": 0.1, "b": 7, "c": 1e300, "d": -1e300, "e": 1e-300})");
    const JsonView root(document);
    EXPECT_EQ(root.Float("a"), 0.1f);
    EXPECT_EQ(root.Float("b"), 7.0f);
    EXPECT_EQ(root.Float("c"), std::numeric_limits<float>::max());
    EXPECT_EQ(root.Float("d"), std::numeric_limits<float>::lowest());
    EXPECT_EQ(root.Float("e"), 0.0f);
}

// The root is an array here, so elements are read by index with At and converted with the As
// accessors, which take no key.
TEST(JsonView, ValueLevelAccessorsOnArraysAndNonContainers) {
    const Json document = Parse(R"([1, "two", true, null, {"x": 1}])");
    const JsonView root(document);
    EXPECT_EQ(root.Size(), 5u);
    EXPECT_EQ(root.At(0).AsInt(), 1);
    EXPECT_EQ(root.At(1).AsString(), "two");
    EXPECT_TRUE(root.At(2).AsBool());
    EXPECT_TRUE(root.At(3).IsMissing());
    EXPECT_EQ(root.At(4).Size(), 1u);
    EXPECT_TRUE(root.At(99).IsMissing());
    // Size counts the elements of containers only; the string "two" has size 0, not 3.
    EXPECT_EQ(root.At(1).Size(), 0u);
    EXPECT_TRUE(root.Get("x").IsMissing());  // keys of an array
}

// The limit itself is still allowed: kMaxJsonDepth opening brackets pass, and the next test starts
// at one more.
TEST(ParseJson, AcceptsNestingUpToTheLimit) {
    const std::string text = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
    std::string error;
    EXPECT_TRUE(ParseJson(text, &error).has_value()) << error;
}

// The first depth is just past the limit. The second is large enough to exhaust the stack of a
// parser that recursed without one.
TEST(ParseJson, RejectsDeepNestingWithAClearError) {
    for (const std::size_t depth : {std::size_t(kMaxJsonDepth + 1), std::size_t(200000)}) {
        std::string text;
        // Objects and arrays alternate, so both kinds must count as levels. Depth 3 gives
        // {"a":[{"a":1}]}.
        for (std::size_t i = 0; i < depth; ++i) text += i % 2 ? "[" : "{\"a\":";
        text += "1";
        // Closes in reverse order. The index is unsigned, so it is tested before it is lowered and
        // the loop ends after 0.
        for (std::size_t i = depth; i-- > 0;) text += i % 2 ? "]" : "}";
        std::string error;
        EXPECT_FALSE(ParseJson(text, &error, "Map/Lv7").has_value());
        // The name given as the third argument opens the message, and the depth error does not
        // carry the "not JSON" wording used for malformed text.
        EXPECT_EQ(error, "Map/Lv7: nested deeper than 64 levels") << depth;
    }
}

TEST(ParseJson, ReportsTextThatIsNotJson) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // Column 15 of the second text is the closing bracket after the trailing comma, the first
    // character that cannot follow. The text with two arrays shows that anything after a complete
    // value is an error.
    for (const Case c : {Case{"", "unexpected end of input"}, Case{"{\"map\": [1, 2,]}", "line 1, column 15"},
                         Case{"{\n\"a\": tru}", "line 2"}, Case{"[1] [2]", "expected end of input"},
                         Case{"\xff", "invalid literal"}}) {
        std::string error;
        EXPECT_FALSE(ParseJson(c.text, &error, "Map/Lv2").has_value()) << c.text;
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(error.rfind("Map/Lv2: not JSON: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(ParseJson, EveryTruncationOfALevelFailsCleanlyOrReads) {
    const std::string level = R"({"map": [{"index": 0, "pos": {"x": 1.5, "y": 0, "z": -2e1}, "angle": 90},
                                           {"index": 11, "angle": 180.5}],
                                  "gunBarrier1": [{"target": {"type": 2, "index": 0}, "isLeft": true}],
                                  "water": {"pos": {"x": -3}, "name": "lake \u00e9"}})";
    for (std::size_t length = 0; length < level.size(); ++length) {
        std::string error;
        // The view ends at the cut but the rest of the level still follows in memory, so a parser
        // that ignored the length would read on into it.
        const std::optional<Json> document = ParseJson(std::string_view(level).substr(0, length), &error, "cut");
        if (!document) {
            EXPECT_EQ(error.rfind("cut: not JSON: ", 0), 0u) << length << ": " << error;
            continue;
        }
        // The few prefixes that are JSON ("" never is) still read safely.
        const JsonView root(*document);
        EXPECT_EQ(root.Array("map").Size(), 0u);
    }
}

// A null pointer has to be accepted on failure, when there is a message to store, as well as on
// success.
TEST(ParseJson, ErrorPointerIsOptional) {
    EXPECT_FALSE(ParseJson("nope", nullptr).has_value());
    EXPECT_TRUE(ParseJson("{}", nullptr).has_value());
}

}  // namespace
}  // namespace engine
