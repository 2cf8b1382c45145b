/*
 * Feeds small JSON texts to ParseLevel and checks the LevelData that comes back. Tests of accepted
 * texts go through Read, which reports a refusal as a test failure, while tests of refused texts
 * call ParseLevel themselves to inspect the error string. The cases draw one line: a document that
 * is not an object, or is too large, is refused as a whole, but a bad value inside an object only
 * changes that value. Wrong types fall back to a default, and values past a limit are clamped and
 * recorded in notes.bounded. The tests share no state.
 */
#include "game/level/level_reader.hpp"

#include "game/level/level_limits.hpp"

#include <gtest/gtest.h>

namespace trailshot {
namespace {

// The expectation is not fatal, so a refused text prints its error and the caller carries on with
// an empty level. Tests therefore assert an array's size before indexing it wherever a short array
// is a possible outcome.
LevelData Read(std::string_view text) {
    std::string error;
    std::optional<LevelData> level = ParseLevel(text, "Lv", &error);
    EXPECT_TRUE(level.has_value()) << error;
    return level.value_or(LevelData{});
}

TEST(LevelReader, EmptyDocumentIsAnEmptyLevel) {
    LevelData level = Read("{}");
    EXPECT_EQ(level, LevelData{});
    // Comparing with LevelData{} alone would still pass if the default itself changed, so this
    // pins one default to 0.
    EXPECT_EQ(level.water.scaleX, 0);
}

TEST(LevelReader, MissingNullAndMistypedValuesReadAsEmpty) {
    // Each entry breaks a different way: an array that is null, an object where an array belongs,
    // entries with no members, and scalars of the wrong type. None of them may refuse the document
    // or drop an entry from an array.
    LevelData level = Read(R"({
        "map": [{"index": 0}, {"index": null, "pos": {"x": "3"}, "angle": true}],
        "portPower": null,
        "saw": {"not": "an array"},
        "bulkhead": [{}],
        "gunBarrier1": [{"target": {}}],
        "gunBarrier2": [{"magazine": "none"}]
    })");
    ASSERT_EQ(level.map.size(), 2u);
    EXPECT_EQ(level.map[1], MapPiece{}) << "null index, a string x and a boolean angle all read as 0";
    EXPECT_TRUE(level.portPower.empty());
    EXPECT_TRUE(level.saw.empty());
    ASSERT_EQ(level.bulkhead.size(), 1u);
    EXPECT_FALSE(level.bulkhead[0].hasIsLeft);
    ASSERT_EQ(level.gunBarrier1.size(), 1u);
    EXPECT_FALSE(level.gunBarrier1[0].target.hasType);
    EXPECT_EQ(level.gunBarrier1[0].gunCouple, -1) << "an absent couple is no reference, not gun 0";
    ASSERT_EQ(level.gunBarrier2.size(), 1u);
    EXPECT_TRUE(level.gunBarrier2[0].magazine.empty());
}

TEST(LevelReader, NumbersConvertByFieldType) {
    // The negative count separates truncation from rounding down: -3.7 must give -3, where a floor
    // would give -4. 3000000000 does not fit a 32-bit int, so it must be clamped during conversion
    // rather than wrap to a negative number.
    LevelData level = Read(R"({
        "map": [{"index": 10.9, "pos": {"x": 1.5, "y": -2, "z": 40.5}, "isLeft": true}],
        "boss": [{"count": -3.7, "angle": 90.25}],
        "turntable": [{"count": 3000000000, "isBullet": 1}],
        "saw": [{"stateMove": 3000000000}]
    })");
    EXPECT_EQ(level.map[0].index, 10) << "integers truncate toward zero";
    EXPECT_EQ(level.map[0].pos, engine::Vec3(1.5f, -2, 40.5f));
    EXPECT_TRUE(level.map[0].isLeft);
    EXPECT_EQ(level.boss[0].count, -3);
    EXPECT_FLOAT_EQ(level.boss[0].angle, 90.25f);
    EXPECT_EQ(level.saw[0].stateMove, 2147483647) << "clamped to the 32-bit range";
    EXPECT_EQ(level.turntable[0].count, limits::kTurntableCount) << "and a ring to its limit";
    EXPECT_FALSE(level.turntable[0].isBullet) << "only true reads as true";
}

TEST(LevelReader, BulkheadSideKeysCountByPresence) {
    // The flags record that a key exists, not what it holds, so false and 0 still set them.
    LevelData level = Read(R"({"bulkhead": [
        {"isLeft": false}, {"isRight": 0}, {"isLeft": true, "isRight": true}, {"isLeft": null}
    ]})");
    ASSERT_EQ(level.bulkhead.size(), 4u);
    EXPECT_TRUE(level.bulkhead[0].hasIsLeft);
    EXPECT_TRUE(level.bulkhead[1].hasIsRight);
    EXPECT_TRUE(level.bulkhead[2].hasIsLeft && level.bulkhead[2].hasIsRight);
    EXPECT_FALSE(level.bulkhead[3].hasIsLeft) << "null counts as absent";
}

TEST(LevelReader, ReferencesAreReadAsFilePositions) {
    // Position 0 is a valid reference, so a missing one needs a value outside the range: the third
    // gate has no couple and reads as -1. The same holds for a target, where hasType tells a
    // missing type from type 0. Magazine positions keep their order in the file.
    LevelData level = Read(R"({
        "portPower": [{"power": 10, "couple": 1}, {"power": -10, "couple": 0}, {"power": 5}],
        "gunBarrier1": [{"index": 1, "targetCount": 4, "gunCouple": 1, "target": {"type": 2, "index": 0}}],
        "gunBarrier2": [{"index": 0, "target": {"index": -1}, "magazine": [2, 0]}],
        "water": {"pos": {"x": 3, "z": 100}, "scale": {"x": 20, "z": 40}, "note": "kept"}
    })");
    EXPECT_EQ(level.portPower[0].couple, 1);
    EXPECT_EQ(level.portPower[1].couple, 0);
    EXPECT_EQ(level.portPower[2].couple, -1);
    EXPECT_EQ(level.gunBarrier1[0].gunCouple, 1);
    EXPECT_EQ(level.gunBarrier1[0].target, (TargetRef{true, 2, 0}));
    EXPECT_EQ(level.gunBarrier2[0].target, (TargetRef{false, 0, -1}));
    EXPECT_EQ(level.gunBarrier2[0].magazine, (std::vector<int>{2, 0}));
    EXPECT_EQ(level.water.posZ, 100);
    EXPECT_EQ(level.water.scaleX, 20);
    // Members with no field of their own survive in raw, which lets the writer put them back.
    EXPECT_EQ(level.water.raw.at("note"), "kept");
}

TEST(LevelReader, TextThatIsNotALevelObjectIsRefusedWithTheSourceName) {
    // The last case is valid JSON. A null is taken as empty when it is a member's value, but not
    // when it is the whole document.
    const char* cases[] = {"", "not json", "[1, 2]", "42", "{\"map\": [", "null"};
    for (const char* text : cases) {
        std::string error;
        EXPECT_FALSE(ParseLevel(text, "Map/Lv7", &error).has_value()) << text;
        // Searching backwards from position 0 can only match at the start, so this tests for a
        // prefix.
        EXPECT_EQ(error.rfind("Map/Lv7", 0), 0u) << error;
    }
}

// Values past the level limits are clamped and arrays cut, each noted against its entry, so a
// hostile file cannot make the builder place millions of objects.
TEST(LevelReader, ValuesPastTheLimitsAreClampedAndNoted) {
    // A note holds the array's name, the entry's position and the message. Water is a single
    // object, so its position is -1.
    struct Case {
        const char* text;
        LevelProblem note;
    };
    const Case cases[] = {
        {R"({"turntable": [{"pos": {"z": 5}, "count": 2147483647, "isBullet": true}]})",
         {"turntable", 0, "\"count\" 2147483647 is above the limit 64; read as 64"}},
        {R"({"nail": [{}, {"pos": {"x": 1e30}}]})", {"nail", 1, "\"pos.x\" 1e+30 is outside -100000 to 100000; read as 100000"}},
        {R"({"map": [{"index": 0, "size": -1e9}]})", {"map", 0, "\"size\" -1000000000 is outside -10000 to 10000; read as -10000"}},
        {R"({"glass": [{"hp": 99999999}]})", {"glass", 0, "\"hp\" 99999999 is above the limit 1000000; read as 1000000"}},
        {R"({"gunBarrier1": [{"targetCount": 5000}]})",
         {"gunBarrier1", 0, "\"targetCount\" 5000 is above the limit 1000; read as 1000"}},
        {R"({"water": {"scale": {"x": 1e12}}})", {"water", -1, "\"scale.x\" 1000000000000 is outside -100000 to 100000; read as 100000"}},
    };
    for (const Case& c : cases) {
        LevelData level = Read(c.text);
        // Exactly one note means the other members, and the empty first nail, are accepted
        // silently.
        ASSERT_EQ(level.notes.bounded.size(), 1u) << c.text;
        EXPECT_EQ(level.notes.bounded[0], c.note) << c.text;
    }
    EXPECT_EQ(Read(cases[0].text).turntable[0].count, limits::kTurntableCount);
}

TEST(LevelReader, ArraysPastTheirLimitKeepTheirFirstEntries) {
    // Builds 1005 empty entries, five over the limit, then one revolver with 40 magazines, so a
    // top-level array and a nested one are cut in the same document.
    std::string text = R"({"itemBullet": [)";
    for (std::size_t i = 0; i < limits::kEntriesPerArray + 5; ++i) text += i ? ",{}" : "{}";
    text += R"(], "gunBarrier2": [{"magazine": [)";
    for (std::size_t i = 0; i < 40; ++i) text += i ? ",0" : "0";
    text += "]}]}";
    LevelData level = Read(text);
    EXPECT_EQ(level.itemBullet.size(), limits::kEntriesPerArray);
    EXPECT_EQ(level.gunBarrier2[0].magazine.size(), limits::kMagazinesPerRevolver);
    ASSERT_EQ(level.notes.bounded.size(), 2u);
    // A cut top-level array is noted with -1 because no single entry is at fault, while a nested
    // cut names its owner, entry 0. The messages spell the limits out, so changing a limit means
    // changing this text too.
    EXPECT_EQ(level.notes.bounded[0], (LevelProblem{"itemBullet", -1, "1005 entries; only the first 1000 are read"}));
    EXPECT_EQ(level.notes.bounded[1], (LevelProblem{"gunBarrier2", 0, "40 magazines; only the first 16 are read"}));
}

TEST(LevelReader, AFileLargerThanALevelMayBeIsRefused) {
    // One byte over the limit. The braces around the blanks make it a valid empty object, so size
    // is the only ground for refusing it.
    std::string text(limits::kLevelFileBytes + 1, ' ');
    text.front() = '{';
    text.back() = '}';
    std::string error;
    EXPECT_FALSE(ParseLevel(text, "Lv", &error));
    EXPECT_EQ(error.rfind("Lv: ", 0), 0u) << error;
    EXPECT_NE(error.find("larger than a level file may be"), std::string::npos) << error;
}

}  // namespace
}  // namespace trailshot
