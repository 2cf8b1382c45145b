// Runs the real trailshot binary to the end of a run (--until finish) on small level files and on
// level 1, and reads the run's report: outcome, runner, sounds, vibrations, events and screens.

#include "tests/app/trailshot_command.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Small level files are assembled from a shared road plus the objects a test needs, run until the
// finish or a loss, and judged by the report. Level builds the text, RunLevel saves it and Report
// launches the binary; the shipped level goes straight to Report. Count tallies the sounds with a
// given index, which the tests use as a record of pickups and hits to set against chain, gold and
// vibrations. No input script is passed in any of these runs.
int Count(const nlohmann::json& sounds, int index) {
    return static_cast<int>(
        std::count_if(sounds.begin(), sounds.end(), [&](const nlohmann::json& s) { return s["index"] == index; }));
}

// A straight road with a finish line at z 30, and whatever `more` adds.
std::string Level(const std::string& more) {
    // `more` lands right after the "map" array, so it must begin with a comma unless it is empty;
    // the closing brace is added here.
    return R"({"map": [{"index": 0, "pos": {"x": 0, "y": 0, "z": -5}, "angle": 0, "size": 60},
                       {"index": 11, "pos": {"x": 0, "y": 0, "z": 30}, "angle": 0}])" +
           more + "}";
}

class SimRunReport : public ::testing::Test {
protected:
    // Runs `level` (a level file's text) to its end and returns the report.
    nlohmann::json RunLevel(const std::string& level) {
        const auto path = dir / "level.json";
        std::ofstream(path) << level;
        return Report("--level-file " + path.string());
    }
    nlohmann::json Report(const std::string& which) {
        // The exit code is dropped, so a failed launch shows up only as output that does not
        // parse. The callers' is_object() assertion catches that.
        const std::string out = trailshot::testing::Trailshot("sim " + which + " --until finish --seconds 60 --report - --data-dir " +
                                                              (dir / "data").string())
                                    .out;
        return nlohmann::json::parse(out, nullptr, false);
    }

    // Declared ahead of `dir` because `dir` takes its path from it. Each test gets its own fixture
    // object, hence a fresh save.
    testsupport::TempDir temp;
    const std::filesystem::path dir = temp.Path();
};

TEST_F(SimRunReport, PickupsToTheFinishLine) {
    const nlohmann::json r = RunLevel(Level(R"(, "itemBullet": [
        {"pos": {"x": 0, "y": 0, "z": 5}, "angle": {"x": 0, "y": 0, "z": 0}},
        {"pos": {"x": 0, "y": 0, "z": 8}, "angle": {"x": 0, "y": 0, "z": 0}},
        {"pos": {"x": 0, "y": 0, "z": 11}, "angle": {"x": 0, "y": 0, "z": 0}}])"));
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["outcome"], "finish");
    EXPECT_EQ(r["errors"], 0) << r["error_lines"];
    EXPECT_LT(r["sim_seconds"].get<double>(), 10);

    const nlohmann::json& runner = r["runner"];
    ASSERT_TRUE(runner.is_object());
    // Three pickups, at z 5, 8 and 11, should each add one bullet to the chain, one sound 4, one
    // vibration and one gold, so all four figures below come to 3.
    EXPECT_EQ(runner["chain"], 3);
    EXPECT_EQ(runner["chain_visible"], 3);
    EXPECT_EQ(runner["dirMove"], 0.0) << "stopped at the finish";
    EXPECT_EQ(runner["dirTurn"], nlohmann::json::array({-1, 1}));
    EXPECT_EQ(runner["countTurn"], 0);
    EXPECT_EQ(runner["isFly"], false);
    EXPECT_EQ(runner["head_shown"], true);
    EXPECT_EQ(runner["runner_shown"], true);
    // Index 2 is z; the finish line lies at 30, so passing 25 means the runner covered the road
    // and did not stop at a pickup.
    EXPECT_GT(runner["position"][2].get<double>(), 25);
    for (const char* field : {"heading", "xGround", "isTurn", "progress"}) EXPECT_TRUE(runner.contains(field)) << field;

    ASSERT_TRUE(r["sounds"].is_array());
    EXPECT_EQ(Count(r["sounds"], 4), 3) << r["sounds"];
    for (const auto& s : r["sounds"]) EXPECT_TRUE(s["time"].is_number());
    EXPECT_EQ(r["vibrations"], 3);
    EXPECT_EQ(r["events"], nlohmann::json::array({"start_level_001"}));
    EXPECT_EQ(r["screens_shown"], nlohmann::json::array({"selectWeapon"}));
    EXPECT_EQ(r["gold"]["run"], 3);
}

TEST_F(SimRunReport, AHazardWithNoBulletsLoses) {
    const nlohmann::json r = RunLevel(Level(R"(, "nail": [{"pos": {"x": 0, "y": 0, "z": 6}}])"));
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["outcome"], "lose");
    EXPECT_EQ(Count(r["sounds"], 2), 1) << "one hit";
    EXPECT_EQ(r["runner"]["runner_shown"], false);
    const auto& screens = r["screens_shown"];
    // A loss ends the run even under --until finish. The screen is searched for, not matched
    // exactly, so others may be open with it.
    EXPECT_NE(std::find(screens.begin(), screens.end(), "lose"), screens.end()) << screens;
    EXPECT_EQ(r["vibrations"], 1);
}

// The shipped first level from a fresh save, with nothing but the first touch.
TEST_F(SimRunReport, LevelOneRunsToItsFinish) {
    const nlohmann::json r = Report("--level 1");
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["outcome"], "finish");
    EXPECT_EQ(r["errors"], 0) << r["error_lines"];
    // The number of pickups is read from the run instead of being fixed here, so the level's
    // layout can change: nine pickup sounds would call for a chain of 9 and 9 gold. The chain
    // matches only while no bullet is lost on the way.
    const int pickups = Count(r["sounds"], 4);
    EXPECT_GT(pickups, 0);
    EXPECT_EQ(r["runner"]["chain"].get<int>(), pickups) << "a fresh save starts with no bullet";
    EXPECT_EQ(r["gold"]["run"].get<int>(), pickups);
    EXPECT_EQ(r["events"], nlohmann::json::array({"start_level_001"}));
    EXPECT_EQ(r["screens_shown"], nlohmann::json::array({"selectWeapon"}));
    // Unlike the straight test road, where this count is 0, the shipped level has at least one
    // turn.
    EXPECT_GE(r["runner"]["countTurn"].get<int>(), 1);
}

}  // namespace
