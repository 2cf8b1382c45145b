/*
 * Tests the path from JSON text to input events and on into Input, and also the way back. Parsing
 * validates against a 720 by 1280 screen and gives either events sorted by time or one message
 * that names the source and entry. ScriptedInput then feeds those events frame by frame into an
 * Input. The last tests record pushed events and write them out as a script that the parser must
 * accept again.
 */
#include "engine/input/input_script.hpp"

#include "engine/util/text_file.hpp"
#include "tests/support/temp_dir.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace engine {
namespace {

using Type = InputEvent::Type;

// Reports a parse failure with its message but returns an empty list, so the caller carries on.
// ASSERT macros cannot be used here because they need a function returning void; callers that
// index the result check its size first.
std::vector<InputEvent> ParseOk(std::string_view text) {
    std::string error;
    auto events = ParseInputScript(text, 720, 1280, &error);
    EXPECT_TRUE(events.has_value()) << error;
    return events.value_or(std::vector<InputEvent>{});
}

// The file order is up, down, move, key, and the sorted order must be key, down, move, up. Down
// and move share t = 0.5, so an unstable sort could swap them.
TEST(InputScript, ParsesEveryEventTypeAndSortsStablyByTime) {
    const auto events = ParseOk(R"([
        {"t": 1.0, "type": "up", "x": 720, "y": 1280},
        {"t": 0.5, "type": "down", "x": 360, "y": 200},
        {"t": 0.5, "type": "move", "x": 400, "y": 0},
        {"t": 0.0, "type": "key", "key": "Space"}
    ])");
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].type, Type::Key);
    EXPECT_EQ(events[0].key, Key::Space);
    EXPECT_EQ(events[1].type, Type::Down);  // equal times keep the file's order
    EXPECT_EQ(events[1].position, glm::vec2(360, 200));
    EXPECT_EQ(events[2].type, Type::Move);
    EXPECT_EQ(events[3].type, Type::Up);
    EXPECT_EQ(events[3].t, 1.0);
    EXPECT_EQ(events[3].position, glm::vec2(720, 1280));  // the far edges are on the screen
}

TEST(InputScript, AnEmptyScriptHasNoEvents) { EXPECT_TRUE(ParseOk("[]").empty()); }

struct BadCase {
    const char* text;
    const char* error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadCase.
// It makes a failing case show its script text.
void PrintTo(const BadCase& c, std::ostream* out) { *out << c.text; }

class BadScript : public testing::TestWithParam<BadCase> {};

// Compares the whole message, so any change of wording in the parser has to be made in the table
// too.
TEST_P(BadScript, IsRejectedWithAMessageNamingTheEntry) {
    std::string error;
    EXPECT_FALSE(ParseInputScript(GetParam().text, 720, 1280, &error, "run.json").has_value());
    EXPECT_EQ(error, GetParam().error);
}

// A valid entry to place around bad ones. It goes to fmt as an argument, where its braces are
// plain text; inside a format string they would be read as fields.
constexpr const char* kGood = R"({"t": 0, "type": "down", "x": 1, "y": 1})";

// Each script is meant to trip one check, and some also pin the order of checks: an entry of type
// 3 without coordinates must complain about the type. Limits are inclusive, so 721 fails for a
// width of 720 while the sorting test accepts 720 itself. In "[1, 2" the five characters are fine
// and the error sits at column 6, where the input ends.
INSTANTIATE_TEST_SUITE_P(
    InputScript, BadScript,
    testing::Values(
        BadCase{"{}", "run.json: expected an array of events"},
        BadCase{"[1, 2", "run.json: not JSON: parse error at line 1, column 6: syntax error while parsing array - unexpected end of input; "
                         "expected ']'"},
        BadCase{R"([{"t": 0, "type": "tap", "x": 1, "y": 1}])",
                "run.json: entry 0: unknown type \"tap\" (expected down, move, up, key or keyup)"},
        BadCase{R"([{"t": 0, "x": 1, "y": 1}])", "run.json: entry 0: missing \"type\""},
        BadCase{R"([{"t": 0, "type": 3}])", "run.json: entry 0: unknown type 3 (expected down, move, up, key or keyup)"},
        BadCase{R"([{"type": "down", "x": 1, "y": 1}])", "run.json: entry 0: missing \"t\""},
        BadCase{R"([{"t": "soon", "type": "up", "x": 1, "y": 1}])", "run.json: entry 0: \"t\" is not a number"},
        BadCase{R"([{"t": -0.5, "type": "up", "x": 1, "y": 1}])",
                "run.json: entry 0: \"t\" is -0.5 but must lie in [0, 1000000000]"},
        BadCase{R"([{"t": 0, "type": "key"}])", "run.json: entry 0: a key event needs a \"key\" name"},
        BadCase{R"([{"t": 0, "type": "key", "key": "enter"}])",
                "run.json: entry 0: unknown key \"enter\" (expected space, escape, f11, f3, left, right, a, d or f5)"},
        BadCase{R"([{"t": 0, "type": "down", "y": 1}])", "run.json: entry 0: missing \"x\""},
        BadCase{R"([{"t": 0, "type": "move", "x": 721, "y": 1}])",
                "run.json: entry 0: \"x\" is 721 but must lie in [0, 720]"},
        BadCase{R"([{"t": 0, "type": "move", "x": 5, "y": -1}])",
                "run.json: entry 0: \"y\" is -1 but must lie in [0, 1280]"},
        BadCase{R"([{"t": 0, "type": "move", "x": 5, "y": 1281}])",
                "run.json: entry 0: \"y\" is 1281 but must lie in [0, 1280]"}));

TEST(InputScript, ErrorsCountEntriesFromZeroInFileOrder) {
    std::string error;
    const std::string text =
        fmt::format(R"([{0}, {0}, {0}, "oops", {0}])", kGood);
    EXPECT_FALSE(ParseInputScript(text, 720, 1280, &error, "run.json"));
    EXPECT_EQ(error, "run.json: entry 3: not an object");
}

TEST(InputScript, LoadNamesTheFile) {
    const testsupport::TempDir temp;
    const std::filesystem::path path = temp.Path() / "script.json";
    std::string error;
    ASSERT_TRUE(WriteTextFileAtomic(path, R"([{"t": 0, "type": "down", "x": 9999, "y": 1}])", &error)) << error;
    EXPECT_FALSE(LoadInputScript(path, 720, 1280, &error));
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // message begins with the path.
    EXPECT_EQ(error.rfind(path.string() + ": entry 0: \"x\"", 0), 0u) << error;

    ASSERT_TRUE(WriteTextFileAtomic(path, fmt::format("[{}]", kGood), &error)) << error;
    const auto events = LoadInputScript(path, 720, 1280, &error);
    ASSERT_TRUE(events) << error;
    EXPECT_EQ(events->size(), 1u);
    // With the file gone, the next load must fail on reading, and that message has to name the
    // path as well.
    std::filesystem::remove(path);

    EXPECT_FALSE(LoadInputScript(path, 720, 1280, &error));
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
}

// Frames come every 0.05 s. The events at 0.11 and 0.12 miss frame 2 at 0.10 and land in frame 3
// at 0.15; those at 0.31 miss frame 6 at 0.30 and land in frame 7 at 0.35.
TEST(ScriptedInput, FeedsEventsToTheFrameTheirTimeComes) {
    const auto events = ParseOk(R"([
        {"t": 0.31, "type": "key", "key": "space"},
        {"t": 0.11, "type": "down", "x": 100, "y": 100},
        {"t": 0.12, "type": "move", "x": 200, "y": 100},
        {"t": 0.31, "type": "up", "x": 300, "y": 100}
    ])");
    ScriptedInput script(events);
    // The end time is that of the latest event, though the first entry in the text already has it.
    EXPECT_EQ(script.EndTime(), 0.31);
    Input input;

    const double step = 0.05;
    std::vector<int> pressFrames;
    std::vector<int> releaseFrames;
    std::vector<int> keyFrames;
    for (int frame = 0; frame < 10; ++frame) {
        const double now = frame * step;
        // Feed must come before BeginFrame: an event handed over afterwards would have to wait for
        // the next frame.
        script.Feed(input, now);
        input.BeginFrame(now);
        if (input.PointerPressedThisFrame()) pressFrames.push_back(frame);
        if (input.PointerReleasedThisFrame()) releaseFrames.push_back(frame);
        // The script has no keyup, yet the key may show in frame 7 alone, since KeyDown reports
        // the press and not the holding.
        if (input.KeyDown(Key::Space)) keyFrames.push_back(frame);
        if (frame == 3) {
            EXPECT_EQ(input.FrameEvents().size(), 2u);  // down and move land in the same frame
            EXPECT_TRUE(input.PointerHeld());
            EXPECT_EQ(input.PointerPosition(), glm::vec2(200, 100));
        }
    }
    EXPECT_EQ(pressFrames, std::vector<int>{3});
    EXPECT_EQ(releaseFrames, std::vector<int>{7});
    EXPECT_EQ(keyFrames, std::vector<int>{7});
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(script.Remaining(), 0u);
}

// A window session written as a script reads back as the same finger, on the headless screen.
TEST(InputScriptText, ARecordedSessionReadsBackScaledToTheHeadlessScreen) {
    // The recording starts at 10 s in a 360 by 640 window. Times lose 10 and positions double, so
    // x = 180 at 10.5 s becomes 360 at 0.5 s. The last point would scale to (800, 1400), which the
    // parser would refuse, so it is held at (720, 1280). The key given for pointer events is
    // filler.
    const std::vector<InputEvent> recorded = {
        {10.5, InputEvent::Type::Down, {180, 320}, Key::Space},
        {10.75, InputEvent::Type::Move, {270, 320}, Key::Space},
        {11.0, InputEvent::Type::Key, {0, 0}, Key::Escape},
        {11.25, InputEvent::Type::KeyUp, {0, 0}, Key::Escape},
        {12.0, InputEvent::Type::Up, {400, 700}, Key::Space},  // outside the window: kept on screen
    };
    const std::string text = InputScriptText(recorded, 10.0, 360, 640, 720, 1280);
    std::string error;
    const auto events = ParseInputScript(text, 720, 1280, &error);
    ASSERT_TRUE(events) << error << "\n" << text;
    ASSERT_EQ(events->size(), recorded.size());
    EXPECT_DOUBLE_EQ((*events)[0].t, 0.5);
    EXPECT_EQ((*events)[0].type, InputEvent::Type::Down);
    EXPECT_EQ((*events)[0].position, glm::vec2(360, 640));
    EXPECT_EQ((*events)[1].position, glm::vec2(540, 640));
    EXPECT_EQ((*events)[2].type, InputEvent::Type::Key);
    EXPECT_EQ((*events)[2].key, Key::Escape);
    EXPECT_EQ((*events)[3].type, InputEvent::Type::KeyUp);
    EXPECT_EQ((*events)[4].position, glm::vec2(720, 1280));
}

// Recording happens at the push itself, with no BeginFrame needed. The Input writes through the
// pointer to the test's own vector, so that vector must stay alive until nullptr ends the
// recording.
TEST(InputScriptText, AnInputRecordsWhatIsPushedIntoIt) {
    Input input;
    std::vector<InputEvent> record;
    input.RecordInto(&record);
    input.Push({1.0, InputEvent::Type::Down, {5, 6}, Key::Space});
    input.RecordInto(nullptr);
    input.Push({2.0, InputEvent::Type::Up, {5, 6}, Key::Space});
    ASSERT_EQ(record.size(), 1u);
    EXPECT_EQ(record[0].type, InputEvent::Type::Down);
}

}  // namespace
}  // namespace engine
