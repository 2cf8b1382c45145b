// The end of a level played from input scripts through the real trailshot binary, from a fresh
// save: a win banked on to level 2; running dry, then revive, skip or try again. The report's
// screens list every opening in order and its outcome says how the level ended.

#include "tests/app/trailshot_command.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

using trailshot::testing::CommandRun;
using trailshot::testing::Trailshot;

// Each test builds a list of timed touches and button presses, runs the binary on it through Sim,
// and checks the JSON report that comes back. Script, level file and save data share one directory
// named after the process and the test, so tests running side by side do not meet. The save
// outlives a single Sim call, and a test that runs the binary more than once has to clear it to
// start afresh. PistolLevel supplies the arguments for a run that ends at a gun, while WinLevelOne
// supplies the script for a full win.
class SimEndScreens : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("trailshot-end-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The stream is a temporary, so the script is flushed and closed before the binary starts.
    // Parsing with exceptions off turns bad output into a discarded value; tests must therefore
    // assert is_object() before indexing, because indexing such a const value throws.
    nlohmann::json Sim(const nlohmann::json& script, const std::string& args) {
        const auto path = dir / "script.json";
        std::ofstream(path) << script.dump();
        const CommandRun run = Trailshot("sim --report - --data-dir " + (dir / "data").string() + " --input " +
                                         path.string() + " " + args);
        EXPECT_EQ(run.exitCode, 0) << run.out;
        return nlohmann::json::parse(run.out, nullptr, false);
    }
    // A level file: a straight road to a finish line at z 30 and a pistol at z 15 that needs more
    // bullets than the runner has.
    std::string PistolLevel() {
        const auto path = dir / "level.json";
        std::ofstream(path) << R"({"map": [{"index": 0, "pos": {"x": 0, "y": 0, "z": -5}, "angle": 0, "size": 60},
            {"index": 11, "pos": {"x": 0, "y": 0, "z": 30}, "angle": 0}],
            "square": [{"pos": {"x": 0, "y": 0, "z": 40}, "angle": 0, "hp": 3}],
            "gunBarrier1": [{"index": 1, "pos": {"x": 4.5, "y": 0, "z": 15}, "angle": 0, "isLeft": false,
                             "targetCount": 3, "target": {"type": 1, "index": 0}}]})";
        return "--level-file " + path.string();
    }
    // The time counts from the opening of the screen named in `after`, not from the start of the
    // run. The button has to be visible by then, since pressing a hidden one ends the run with
    // exit code 2.
    static nlohmann::json Press(const char* after, double t, const char* button) {
        return {{"after", after}, {"t", t}, {"type", "press"}, {"button", button}};
    }
    static nlohmann::json Touch(const char* after, double t, const char* type) {
        nlohmann::json e = {{"t", t}, {"type", type}, {"x", 360}, {"y", 640}};
        // A null `after` leaves the key out, which times the entry from the start of the run. The
        // key may not be written with any other kind of value, as the script reader insists on a
        // screen name.
        if (after) e["after"] = after;
        return e;
    }
    // Holds the finger down to the finish, taps the castle, and declines every offer after it.
    static nlohmann::json WinLevelOne() {
        nlohmann::json e = nlohmann::json::array();
        e.push_back(Touch(nullptr, 0.1, "down"));
        e.push_back(Touch("selectWeapon", 0.3, "up"));
        e.push_back(Press("selectWeapon", 0.6, "SelectWeapon/Select"));
        // Forty taps of 0.05 s, a quarter second apart: the first goes down at 0.5 s, the last (i
        // = 39) at 10.25 s. That is meant to exceed the bullets loaded; taps past the load do
        // nothing.
        for (int i = 0; i < 40; ++i) {
            e.push_back({{"after", "shootFinish"}, {"t", 0.5 + 0.25 * i}, {"type", "down"}, {"x", 360}, {"y", 820}});
            e.push_back({{"after", "shootFinish"}, {"t", 0.55 + 0.25 * i}, {"type", "up"}, {"x", 360}, {"y", 820}});
        }
        e.push_back(Press("extraTurn", 3.5, "ExtraTurn/NoThank"));
        e.push_back(Press("win", 3.5, "Win/NoThank"));
        e.push_back(Press("bonusWin", 3.5, "BonusWin/NoThank"));
        return e;
    }
    // Looks for the names as a subsequence, so other screens may open in between. Stepping past
    // each match makes a repeated name need a second opening: home, lose, home fails on a run that
    // showed only home and lose, because the last search starts after lose.
    static bool InOrder(const nlohmann::json& screens, std::initializer_list<const char*> names) {
        auto at = screens.begin();
        for (const char* name : names) {
            at = std::find(at, screens.end(), name);
            if (at == screens.end()) return false;
            ++at;
        }
        return true;
    }

    std::filesystem::path dir;
};

TEST_F(SimEndScreens, LevelOneIsWonBankedAndLevelTwoLoads) {
    const nlohmann::json r = Sim(WinLevelOne(), "--seconds 120");
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["outcome"], "win") << r["screens"];
    EXPECT_EQ(r["errors"], 0) << r["error_lines"];
    EXPECT_TRUE(InOrder(r["screens"], {"home", "selectWeapon", "shootFinish", "extraTurn", "win", "bonusWin", "home"}))
        << r["screens"];
    // Progress already points at the next level when the report is written, whereas the win event
    // below carries the number of the level just won.
    EXPECT_EQ(r["progress"]["LvCurrent"], 2);
    EXPECT_EQ(r["progress"]["IndexLv"], 2);
    EXPECT_EQ(r["progress"]["BonusWin"], 20);
    EXPECT_GT(r["progress"]["Gold"].get<int>(), 0) << "the run gold was banked";
    EXPECT_EQ(r["level"]["requested"], "Map/Lv2");
    const auto& events = r["events"];
    EXPECT_NE(std::find(events.begin(), events.end(), "win_level_001"), events.end()) << events;
    int winSounds = 0;
    for (const auto& s : r["sounds"]) winSounds += s["index"] == 12 ? 1 : 0;
    EXPECT_EQ(winSounds, 1);
}

TEST_F(SimEndScreens, RunningDryAtAGunThenReviveGoesOnPastIt) {
    nlohmann::json e = nlohmann::json::array();
    e.push_back(Touch(nullptr, 0.1, "down"));
    // The finger has been down since the start, so it must be lifted here for the later "down" to
    // be a new touch.
    e.push_back(Touch("lose", 0.2, "up"));
    e.push_back(Press("lose", 0.5, "Lose/Revive"));
    e.push_back(Touch("lose", 12.0, "down"));  // after the 10 s rewarded ad
    const nlohmann::json r = Sim(e, PistolLevel() + " --until finish --seconds 40");
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["outcome"], "finish") << r["screens"];
    EXPECT_TRUE(InOrder(r["screens"], {"lose", "selectWeapon"})) << r["screens"];
    EXPECT_EQ(r["progress"]["LvCurrent"], 1);
}

TEST_F(SimEndScreens, RunningDryThenSkipLandsOnTheNextLevel) {
    nlohmann::json e = nlohmann::json::array();
    e.push_back(Touch(nullptr, 0.1, "down"));
    e.push_back(Press("lose", 0.5, "Lose/Skip"));
    const nlohmann::json r = Sim(e, PistolLevel() + " --seconds 40");
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["outcome"], "skip") << r["screens"];
    EXPECT_EQ(r["progress"]["LvCurrent"], 2);
    // A skip moves progress on like a win but pays no gold and logs no win event.
    EXPECT_EQ(r["progress"]["Gold"], 0);
    const auto& events = r["events"];
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test covering every level number.
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const nlohmann::json& ev) { return ev.get<std::string>().rfind("win_level_", 0) == 0; }),
              0);
}

TEST_F(SimEndScreens, RunningDryThenTryAgainStartsTheSameLevel) {
    nlohmann::json e = nlohmann::json::array();
    e.push_back(Touch(nullptr, 0.1, "down"));
    e.push_back(Press("lose", 3.5, "Lose/TryAgain"));
    const nlohmann::json r = Sim(e, PistolLevel() + " --seconds 40");
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["outcome"], "retry") << r["screens"];
    EXPECT_EQ(r["progress"]["LvCurrent"], 1);
    EXPECT_TRUE(InOrder(r["screens"], {"home", "lose", "home"})) << r["screens"];
    EXPECT_EQ(r["level"]["built"], (dir / "level.json").string()) << "a retry plays the level asked for again";
}

// --level and --level-file choose the first level of the run (and its retries); once it is won,
// or another is chosen on the level select, saved progress says what comes next.
TEST_F(SimEndScreens, TheLevelAskedForIsPlayedOnceThenSavedProgressFollows) {
    const nlohmann::json win = WinLevelOne();
    const nlohmann::json select = {Press("home", 0.5, "Home/Frame/SelectLv"), Press("selectLv", 0.5, "SelectLv/Frame/Lv5")};
    const std::string levelOne = std::string(TRAILSHOT_ASSETS_DIR) + "/Map/Lv1.json";
    // The second case tells the two sources of the next level apart: level 1 is played while the
    // save stands at 4, and the win leads to 5, not 2. In the third, the level picked on the
    // select screen replaces the 3 given on the command line.
    const struct {
        const char* what;
        nlohmann::json script;
        std::string args;
        const char* outcome;
        const char* built;
    } cases[] = {
        {"a level file won", win, "--level-file " + levelOne, "win", "Map/Lv2"},
        {"a level number won, saved progress on level 4", win, "--level 1 --set IndexLv=4 --set LvCurrent=4", "win",
         "Map/Lv5"},
        {"another level chosen on the level select", select, "--level 3 --set LvCurrent=2", "select", "Map/Lv5"},
    };
    for (const auto& c : cases) {
        // Without this the first case's win would stay in the save and the later cases would not
        // start fresh. Only the data folder goes, because Sim writes its script into the parent.
        std::filesystem::remove_all(dir / "data");
        const nlohmann::json r = Sim(c.script, c.args + " --seconds 120");
        ASSERT_TRUE(r.is_object()) << c.what;
        EXPECT_EQ(r["outcome"], c.outcome) << c.what << r["screens"];
        EXPECT_EQ(r["level"]["built"], c.built) << c.what;
        EXPECT_EQ(r["level"]["requested"], c.built) << c.what;
    }
}

TEST_F(SimEndScreens, ALoseScreenWithNothingLeftToPressEndsTheRun) {
    nlohmann::json e = nlohmann::json::array();
    e.push_back(Touch(nullptr, 0.1, "down"));
    const nlohmann::json r = Sim(e, PistolLevel() + " --seconds 40");
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["outcome"], "lose");
    // The limit is 40 s, so a value under 20 shows the run stopped by itself instead of running
    // out its time.
    EXPECT_LT(r["sim_seconds"].get<double>(), 20);
}

}  // namespace
