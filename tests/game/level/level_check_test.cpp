/*
 * Exercises level checking at two levels: CheckLevel on parsed text, and LintLevelFiles on files
 * written to a temporary directory. The Build scope reports entries with bad indices or
 * references, while WholeFile adds findings such as a missing finish, which the builder copes
 * with. The linter tests compare exit codes and printed text: 0 for clean files, 1 for problems in
 * a level, 2 for a file that cannot be read as a regular file. Much of the expected text is
 * matched whole, so rewording a message means changing it here too.
 */
#include "game/level/level_check.hpp"

#include "game/level/level_limits.hpp"
#include "game/level/level_lint.hpp"
#include "game/level/level_reader.hpp"

#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace trailshot {
namespace {

// Track pieces 0 to 10, two pistol templates, two magazine templates and one revolver, so the
// first bad index is 2, 2 and 1 for the guns. The slot lists are empty; the slot test further down
// supplies its own counts.
const TemplateCounts kCounts{11, 2, 2, 1, {}, {}};

// Text that does not parse fails the expectation and yields an empty list, so the caller can go on
// without touching an empty optional.
std::vector<LevelProblem> Check(std::string_view text, CheckScope scope = CheckScope::Build) {
    std::string error;
    std::optional<LevelData> level = ParseLevel(text, "Lv", &error);
    EXPECT_TRUE(level) << error;
    return level ? CheckLevel(*level, kCounts, scope) : std::vector<LevelProblem>{};
}

TEST(LevelCheck, EachBadEntryIsOneProblemNamingArrayAndPosition) {
    struct Case {
        const char* name;
        const char* level;
        const char* array;
        int index;
        const char* mentions;
    };
    // Each faulty level holds exactly one fault beside entries that are valid, and some faults sit
    // just past the end: two portPower entries allow couples 0 and 1, so couple 2 is reported.
    // Likewise, one magazineGuns entry makes slot value 0 good and 1 bad. The glass and boss
    // arrays are there so that targets of type 0 and type 3 have something to point at. An empty
    // array name marks a level that must give no problem.
    const Case cases[] = {
        {"negative piece", R"({"map": [{"index": 0}, {"index": -1}]})", "map", 1, "negative"},
        {"index 12 is a finish entry", R"({"map": [{"index": 10}, {"index": 12}, {"index": 0}]})", "", -1, ""},
        {"run end before a turn", R"({"map": [{"index": 0}, {"index": 4}, {"index": 10}]})", "map", 1, "before any turn"},
        {"gate couple outside", R"({"portPower": [{"couple": 0}, {"couple": 2}]})", "portPower", 1, "couple 2"},
        {"pistol template", R"({"gunBarrier1": [{"index": 2, "target": {"type": 0, "index": 0}}], "glass": [{}]})",
         "gunBarrier1", 0, "template index 2"},
        {"pistol couple", R"({"glass": [{}], "gunBarrier1": [{"target": {"type": 0, "index": 0}},
            {"gunCouple": 5, "target": {"type": 0, "index": 0}}]})", "gunBarrier1", 1, "gunCouple 5"},
        {"target without type", R"({"glass": [{}], "gunBarrier1": [{"target": {"index": -1}}]})", "gunBarrier1", 0,
         "no \"type\""},
        {"unknown target type", R"({"glass": [{}], "gunBarrier1": [{"target": {"type": 5, "index": 0}}]})",
         "gunBarrier1", 0, "type 5"},
        {"target outside its array", R"({"boss": [{}], "gunBarrier2": [{"target": {"type": 3, "index": 1}}]})",
         "gunBarrier2", 0, "\"boss\""},
        {"magazine template", R"({"magazineGuns": [{"index": 0}, {"index": -4}]})", "magazineGuns", 1, "-4"},
        {"magazine slot outside", R"({"boss": [{}], "magazineGuns": [{}],
            "gunBarrier2": [{"target": {"type": 3, "index": 0}, "magazine": [0, 1]}]})", "gunBarrier2", 0, "magazine[1] 1"},
        {"revolver template", R"({"gunBarrier2": [{"index": 1}]})", "gunBarrier2", 0, "revolver"},
    };
    for (const Case& c : cases) {
        std::vector<LevelProblem> problems = Check(c.level);
        if (std::string_view(c.array).empty()) {
            EXPECT_TRUE(problems.empty()) << c.name << ": " << (problems.empty() ? "" : problems[0].what);
            continue;
        }
        // Stops the test on a wrong count, because the lines below read problems[0].
        ASSERT_EQ(problems.size(), 1u) << c.name;
        EXPECT_EQ(problems[0].array, c.array) << c.name;
        EXPECT_EQ(problems[0].index, c.index) << c.name;
        EXPECT_NE(problems[0].what.find(c.mentions), std::string::npos) << c.name << ": " << problems[0].what;
    }
}

// Template 9, couple 7 and a target without a type would each be a fault alone. The bad template
// means the gun is skipped, so the rest of its entry is not checked.
TEST(LevelCheck, ASkippedGunsReferencesAreNotReportedAgain) {
    auto problems = Check(R"({"gunBarrier1": [{"index": 9, "gunCouple": 7, "target": {"index": -1}}]})");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].what.find("template"), std::string::npos);
}

TEST(LevelCheck, FinishCountIsTheLintersConcernOnly) {
    EXPECT_TRUE(Check("{}").empty()) << "the builder copes with a level without finish";
    auto none = Check("{}", CheckScope::WholeFile);
    ASSERT_EQ(none.size(), 1u);
    // This problem belongs to the array as a whole, so the line has no [position] after map.
    EXPECT_EQ(FormatProblem("Lv1.json", none[0]), "Lv1.json: map: no finish entry (index 11)");
    EXPECT_TRUE(Check(R"({"map": [{"index": 11}, {"index": 11}]})", CheckScope::WholeFile).empty())
        << "several finish entries are fine: the last one wins";
    EXPECT_TRUE(Check(R"({"map": [{"index": 12}]})", CheckScope::WholeFile).empty()) << "12 is a finish entry too";
}

// Against templates with known slots: a volley asking for more shots than the pistol has slots,
// and a single-slot gun (an empty chain's loss wants a slot 1), are reported by the linter only.
TEST(LevelCheck, LintReportsVolleysAboveTheSlotsAndSingleSlotGuns) {
    // Pistol templates 0, 1 and 2 have 1, 3 and 5 slots; magazine templates 0 and 1 have 3 and 1.
    TemplateCounts counts{11, 3, 2, 1, {1, 3, 5}, {3, 1}};
    auto lint = [&](std::string_view text, CheckScope scope = CheckScope::WholeFile) {
        std::string error;
        std::optional<LevelData> level = ParseLevel(text, "Lv", &error);
        EXPECT_TRUE(level) << error;
        return level ? CheckLevel(*level, counts, scope) : std::vector<LevelProblem>{};
    };
    const std::string finish = R"("map": [{"index": 11}], "glass": [{}])";
    // Entry 0 asks template 1 for 3 shots out of 3 slots and passes. Entry 1 asks template 2 for 6
    // out of 5 and is reported. Entry 2 asks for a single shot, which fits, yet is reported
    // because template 0 has a single slot.
    const std::string pistols = "{" + finish + R"(, "gunBarrier1": [
        {"index": 1, "targetCount": 3, "target": {"type": 0, "index": 0}},
        {"index": 2, "targetCount": 6, "target": {"type": 0, "index": 0}},
        {"index": 0, "targetCount": 1, "target": {"type": 0, "index": 0}}]})";
    auto problems = lint(pistols);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(FormatProblem("Lv", problems[0]),
              "Lv: gunBarrier1[1]: targetCount 6 is more than the 5 slots of pistol template 2; the volley fires 5");
    EXPECT_EQ(problems[1].index, 2);
    EXPECT_NE(problems[1].what.find("single slot"), std::string::npos) << problems[1].what;
    EXPECT_TRUE(lint(pistols, CheckScope::Build).empty()) << "the builder copes";

    problems = lint("{" + finish + R"(, "magazineGuns": [{"index": 0}, {"index": 1}]})");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].array, "magazineGuns");
    EXPECT_EQ(problems[0].index, 1);
    EXPECT_TRUE(lint("{" + finish + R"(, "gunBarrier1": [{"index": 1, "targetCount": 9, "target": {"type": 0, "index": 0}}]})").size() == 1);
}

TEST(LevelCheck, ProblemLinesNameFileArrayAndPosition) {
    EXPECT_EQ(FormatProblem("a.json", {"saw", 3, "bad"}), "a.json: saw[3]: bad");
    EXPECT_EQ(FormatProblem("a.json", {"", -1, "not JSON"}), "a.json: not JSON");
}

class LintTest : public ::testing::Test {
protected:
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the linter opens the file. Writing the same name again replaces the earlier text. The
    // returned path is what the linter prints in front of each problem, which lets tests build the
    // expected lines from it.
    std::string Write(const std::string& name, const std::string& text) {
        std::filesystem::path p = dir.Path() / name;
        std::ofstream(p) << text;
        return p.string();
    }
    testsupport::TempDir dir;
};

TEST_F(LintTest, CleanFilesPassAndEveryProblemIsPrinted) {
    std::string good = Write("good.json", R"({"map": [{"index": 0}, {"index": 10}, {"index": 4}, {"index": 11}]})");
    std::string bad = Write("bad.json", R"({"map": [{"index": 4}, {"index": -2}], "portPower": [{"couple": 3}]})");
    std::ostringstream out;
    EXPECT_EQ(LintLevelFiles({good}, out, kCounts), 0);
    EXPECT_EQ(out.str(), "lint: 1 level file, no problems\n") << "one summary line on success";
    // Empties the stream, so the next comparison sees the second run alone.
    out.str("");
    EXPECT_EQ(LintLevelFiles({good, bad}, out, kCounts), 1);
    // Problems follow the entries, and the missing finish comes last although it also concerns
    // map. The good file adds no line, and the summary is not printed once there is a problem.
    EXPECT_EQ(out.str(), bad + ": map[0]: run-end piece (index 4) comes before any turn piece\n" + bad +
                             ": map[1]: track piece index -2 is negative\n" + bad +
                             ": portPower[0]: couple 3 is outside \"portPower\" (1 entries)\n" + bad +
                             ": map: no finish entry (index 11)\n");
}

TEST_F(LintTest, NotALevelIsOneProblemAndAMissingFileIsCodeTwo) {
    std::string notJson = Write("broken.json", "{\"map\": [");
    std::ostringstream out;
    EXPECT_EQ(LintLevelFiles({notJson}, out, kCounts), 1);
    // Searching backwards from position 0 tests that the output starts with the path; the next
    // search begins after it to prove there is no second mention.
    EXPECT_EQ(out.str().rfind(notJson + ": ", 0), 0u) << out.str();
    EXPECT_EQ(out.str().find(notJson, notJson.size()), std::string::npos) << "the file is named once: " << out.str();
    std::ostringstream missing;
    // The broken file alone would give 1; the absent one raises the result for the whole run to 2.
    EXPECT_EQ(LintLevelFiles({(dir.Path() / "absent.json").string(), notJson}, missing, kCounts), 2);
    EXPECT_NE(missing.str().find("absent.json"), std::string::npos);
}

// What the reader forgives but a designer never means: one line each, naming file, entry and key.
TEST_F(LintTest, WrongTypesUnknownKeysHighIndicesAndExplicitNoCouple) {
    struct Case {
        const char* name;
        const char* level;  // besides a clean track
        const char* line;   // the problem line after "file: "
    };
    const Case cases[] = {
        {"a string for a number", R"("itemBullet": [{"pos": {"x": 1}}], "saw": [{"center": "2"}])",
         R"(saw[0]: "center" is a string, expected a number)"},
        {"a size as text", R"("nail": [{"pos": {"z": "20"}}])", R"(nail[0]: "pos.z" is a string, expected a number)"},
        {"an object where a list belongs", R"("saw": {"pos": {}})", R"("saw" is an object, expected a list)"},
        {"water as a number", R"("water": 5)", R"("water" is a number, expected an object)"},
        {"a fraction for a whole number", R"("glass": [{"hp": 2.5}])", R"(glass[0]: "hp" is 2.5, expected a whole number)"},
        {"a number for a flag", R"("turntable": [{"isBullet": 1}])", R"(turntable[0]: "isBullet" is a number, expected true or false)"},
        {"an unknown array", R"("sawz": [])", R"(unknown key "sawz")"},
        {"an unknown member", R"("boss": [{"count": 2, "hp": 3}])", R"(boss[0]: unknown key "hp")"},
        {"an explicit couple of -1", R"("portPower": [{"couple": -1}])",
         R"(portPower[0]: "couple": -1 names no entry; leave the key out for no couple)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The finish entry keeps the missing-finish problem out of the output, so the exact
        // comparison below holds just the case's own line.
        const std::string file = Write("case.json", std::string(R"({"map": [{"index": 11}], )") + c.level + "}");
        std::ostringstream out;
        EXPECT_EQ(LintLevelFiles({file}, out, kCounts), 1);
        EXPECT_EQ(out.str(), file + ": " + c.line + "\n");
    }
    const std::string high = Write("high.json", R"({"map": [{"index": 99}]})");
    std::ostringstream out;
    EXPECT_EQ(LintLevelFiles({high}, out, kCounts), 1);
    // Index 99 counts as the finish, so no missing-finish line follows.
    EXPECT_EQ(out.str(), high + ": map[0]: index 99 names no track template and is read as the finish entry (write 11)\n");

    // What the reader really tolerates stays clean: nulls, the bulkhead's side keys of any value,
    // water's own members, whole numbers written as 2.0, two finish entries.
    const std::string fine = Write("fine.json", R"({"map": [{"index": 11}, {"index": 11, "angle": null}],
        "bulkhead": [{"isLeft": "yes", "scale": 2}], "glass": [{"hp": 2.0}],
        "water": {"pos": {"x": 1, "z": 2}, "scale": {"x": 3, "z": 4}, "tint": 7}})");
    std::ostringstream clean;
    EXPECT_EQ(LintLevelFiles({fine}, clean, kCounts), 0) << clean.str();
}

TEST_F(LintTest, ValuesPastTheLimitsAreReportedWithArrayAndIndex) {
    // The count is the largest 32-bit signed value: it still reads as a whole number, and is then
    // cut to 64 rather than rejected.
    std::string big = Write("big.json", R"({"map": [{"index": 11}], "turntable": [{"count": 2147483647}]})");
    std::ostringstream out;
    EXPECT_EQ(LintLevelFiles({big}, out, kCounts), 1);
    EXPECT_EQ(out.str(), big + ": turntable[0]: \"count\" 2147483647 is above the limit 64; read as 64\n");
}

// Opening a FIFO for reading waits for a writer: lint must refuse it before that.
TEST_F(LintTest, AFifoIsRefusedWithoutWaitingForAWriter) {
    const std::string fifo = (dir.Path() / "pipe.json").string();
    // Must succeed before linting, since an absent file also gives code 2 and only the message
    // would tell the two apart.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::ostringstream out;
    EXPECT_EQ(LintLevelFiles({fifo}, out, kCounts), 2);
    EXPECT_NE(out.str().find("not a regular file"), std::string::npos) << out.str();
}

TEST_F(LintTest, AFileLargerThanALevelMayBeIsOneProblemWithoutParsing) {
    // One byte over the limit, and otherwise valid JSON: an empty object padded with spaces.
    // Parsing it would also end in code 1, for the missing finish, so the size message is what
    // proves the file was refused for its length.
    std::string text(limits::kLevelFileBytes + 1, ' ');
    text.front() = '{';
    text.back() = '}';
    const std::string big = Write("huge.json", text);
    std::ostringstream out;
    EXPECT_EQ(LintLevelFiles({big}, out, kCounts), 1);
    EXPECT_NE(out.str().find(big + ": " + std::to_string(text.size()) + " bytes is larger than a level file may be"),
              std::string::npos)
        << out.str();
}

}  // namespace
}  // namespace trailshot
