// Campaigns through the real trailshot binary, played by the autoplayer: several levels in one
// process through the game's own flow, gold spent on the home screen by pressing the upgrade
// buttons, the level files
// cycling after the last shipped one and a castle falling and being replaced. The levels are
// short fixture tracks in a copy of the assets (a pickup row, one pistol, the finish), so the
// tests check the flow and the report, not how well the levels are played.

#include "tests/app/campaign_fixture.hpp"
#include "tests/app/trailshot_command.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using trailshot::testing::CommandRun;
using trailshot::testing::Trailshot;

class SimCampaign : public ::testing::Test {
protected:
    void SetUp() override {
        trailshot::testing::CopyAssetsWithShortLevels(assets(), {1, 2, 3, 9});
    }
    fs::path assets() const { return dir.Path() / "assets"; }

    nlohmann::json Campaign(int levels, const std::string& args, const std::string& data = "data") {
        const CommandRun run = Trailshot("sim --report - --autoplay --campaign " + std::to_string(levels) + " --assets " +
                                         assets().string() + " --data-dir " + (dir.Path() / data).string() + " " + args);
        EXPECT_EQ(run.exitCode, 0) << run.out;
        nlohmann::json report = nlohmann::json::parse(run.out, nullptr, false);
        EXPECT_TRUE(report.is_object()) << run.out;
        EXPECT_EQ(report.value("errors", -1), 0) << report.value("error_lines", nlohmann::json());
        return report;
    }
    static std::vector<std::string> Column(const nlohmann::json& levels, const char* field) {
        std::vector<std::string> out;
        for (const auto& l : levels) out.push_back(l[field].dump());
        return out;
    }
    static bool InOrder(const nlohmann::json& screens, const std::vector<std::string>& names) {
        auto at = screens.begin();
        for (const std::string& name : names) {
            at = std::find(at, screens.end(), name);
            if (at == screens.end()) return false;
            ++at;
        }
        return true;
    }

    testsupport::TempDir dir;
};

TEST_F(SimCampaign, ThreeLevelsFromAFreshSaveGoThroughTheGamesFlow) {
    const nlohmann::json r = Campaign(3, "");
    ASSERT_TRUE(r.contains("levels")) << r.dump();
    const nlohmann::json& levels = r["levels"];
    ASSERT_EQ(levels.size(), 3u) << levels;
    EXPECT_EQ(Column(levels, "file"), (std::vector<std::string>{"\"Map/Lv1\"", "\"Map/Lv2\"", "\"Map/Lv3\""}));
    EXPECT_EQ(Column(levels, "level"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(Column(levels, "outcome"), (std::vector<std::string>{"\"win\"", "\"win\"", "\"win\""}));
    std::vector<std::string> flow;
    for (int i = 0; i < 3; ++i)
        for (const char* s : {"home", "uiPlay", "selectWeapon", "shootFinish", "win", "bonusWin"}) flow.emplace_back(s);
    flow.emplace_back("home");
    EXPECT_TRUE(InOrder(r["screens"], flow)) << r["screens"];
    EXPECT_EQ(r["outcome"], "win");
    EXPECT_EQ(r["progress"]["LvCurrent"], 4) << "the next level is built when the campaign stops";

    int earned = 0, damage = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto& l = levels[i];
        SCOPED_TRACE(l.dump());
        EXPECT_GT(l["seconds"].get<double>(), 5);
        ASSERT_EQ(l["guns"].size(), 1u);
        EXPECT_EQ(l["guns"][0], (nlohmann::json{{"kind", "pistol"}, {"index", 0}, {"slots", 3}, {"chain", 8}, {"margin", 5}}));
        EXPECT_EQ(l["margin_first_gun"], 5);
        EXPECT_TRUE(l["finish"]["reached"]);
        EXPECT_EQ(l["finish"]["chain"], 5) << "eight picked up, three fed to the pistol";
        EXPECT_EQ(l["margin_finish"], 5);
        EXPECT_GT(l["finish"]["hits"].get<int>(), 0);
        // Gold moves from level to level: what one banked, the next starts with.
        const auto& gold = l["gold"];
        EXPECT_GT(gold["run"].get<int>(), 0);
        EXPECT_EQ(gold["earned"].get<int>(), gold["banked"].get<int>() - gold["at_start"].get<int>() + gold["spent"].get<int>());
        if (i > 0) {
            EXPECT_EQ(gold["at_start"], levels[i - 1]["gold"]["banked"]);
        }
        // The castle keeps its damage: each level starts where the last one left it.
        const auto& castle = l["castle"];
        EXPECT_EQ(castle["damage"].get<int>(), castle["hp_before"].get<int>() - castle["hp_after"].get<int>());
        EXPECT_GT(castle["damage"].get<int>(), 0);
        if (i > 0) {
            EXPECT_EQ(castle["hp_before"], levels[i - 1]["castle"]["hp_after"]);
        }
        earned += gold["earned"].get<int>();
        damage += castle["damage"].get<int>();
    }
    const nlohmann::json& totals = r["campaign"];
    EXPECT_EQ(totals["asked"], 3);
    EXPECT_EQ(totals["played"], 3);
    EXPECT_EQ(totals["complete"], true);
    EXPECT_EQ(totals["wins"], 3);
    EXPECT_EQ(totals["retries"], 0);
    EXPECT_EQ(totals["gold_earned"], earned);
    EXPECT_EQ(totals["gold_banked"], levels[2]["gold"]["banked"]);
    EXPECT_EQ(totals["castle_damage"], damage);
}

// Which upgrades the home screen's gold buys, cheapest first with ties left to right, each by a
// press of its button: level 1 shows no upgrades, and 40 gold buys nothing.
TEST_F(SimCampaign, HomeGoldBuysTheCheapestUpgradesByTheirButtons) {
    struct Case {
        int level, gold;
        std::vector<std::string> bought;
        int spent;
    };
    const Case cases[] = {
        {2, 400, {"bullet", "power", "income", "bullet", "power"}, 350},
        {2, 40, {}, 0},
        {1, 400, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " gold " + std::to_string(c.gold));
        const std::string data = "data-" + std::to_string(c.level) + "-" + std::to_string(c.gold);
        const nlohmann::json r = Campaign(1, "--set Gold=" + std::to_string(c.gold) + " --set LvCurrent=" +
                                                 std::to_string(c.level) + " --set IndexLv=" + std::to_string(c.level),
                                          data);
        ASSERT_EQ(r["levels"].size(), 1u);
        const auto& l = r["levels"][0];
        EXPECT_EQ(l["upgrades"], c.bought);
        EXPECT_EQ(l["gold"]["spent"], c.spent);
        EXPECT_EQ(r["campaign"]["upgrades"]["bullet"], std::count(c.bought.begin(), c.bought.end(), "bullet"));
        // The bullet upgrades bought on the home screen join this very run's chain.
        const int extra = static_cast<int>(std::count(c.bought.begin(), c.bought.end(), "bullet"));
        ASSERT_EQ(l["guns"].size(), 1u);
        EXPECT_EQ(l["guns"][0]["chain"], 8 + extra);
        EXPECT_EQ(r["progress"]["LvIncome"], std::count(c.bought.begin(), c.bought.end(), "income"));
        EXPECT_GE(l["gold"]["banked"].get<int>(), 0);
        // Each one was a press of its card's button by the autoplayer's finger.
        std::vector<std::string> pressed;
        for (const auto& p : r["autoplay"]["presses"])
            if (p.get<std::string>().rfind("Home/Frame/Upgrades/Upgrade", 0) == 0) pressed.push_back(p.get<std::string>());
        ASSERT_EQ(pressed.size(), c.bought.size()) << r["autoplay"]["presses"];
        for (std::size_t i = 0; i < pressed.size(); ++i) {
            std::string card = c.bought[i];
            card[0] = static_cast<char>(card[0] - 'a' + 'A');
            EXPECT_EQ(pressed[i], "Home/Frame/Upgrades/Upgrade" + card);
        }
    }
}

// After the last level file of the first pass (9) comes file 2 again, the level number counting
// on; a castle with 10 hit points left falls, pays 500 and is replaced by castle 2 on a model of
// its own. The same seed plays the same campaign again.
TEST_F(SimCampaign, TheFilesCycleAndAFallenCastleIsReplaced) {
    const std::string start =
        "--seed 7 --set LvCurrent=9 --set IndexLv=9 --set HpAttackLast=4990 --set HpLast0=10 --set IndexTower=2";
    const nlohmann::json r = Campaign(2, start);
    const nlohmann::json& levels = r["levels"];
    ASSERT_EQ(levels.size(), 2u) << levels;
    EXPECT_EQ(Column(levels, "file"), (std::vector<std::string>{"\"Map/Lv9\"", "\"Map/Lv2\""}));
    EXPECT_EQ(Column(levels, "level"), (std::vector<std::string>{"9", "10"}));
    EXPECT_EQ(Column(levels, "index_lv"), (std::vector<std::string>{"9", "2"}));
    EXPECT_EQ(r["progress"]["IndexLv"], 3);

    const auto& fallen = levels[0]["castle"];
    EXPECT_EQ(fallen["number"], 1);
    EXPECT_EQ(fallen["model"], "2");
    EXPECT_EQ(fallen["hp_before"], 10);
    EXPECT_EQ(fallen["hp_after"], 0);
    EXPECT_EQ(fallen["fell"], true);
    EXPECT_GE(levels[0]["gold"]["run"].get<int>(), 500) << "a fallen castle pays 500";
    const auto& next = levels[1]["castle"];
    EXPECT_EQ(next["number"], 2);
    EXPECT_EQ(next["hp_before"], 10000);
    EXPECT_NE(next["model"], "2") << "the next castle is another model";
    EXPECT_EQ(next["fell"], false);
    EXPECT_EQ(r["campaign"]["castles_fallen"], 1);
    EXPECT_EQ(r["finish"]["saved"]["IndexTower"], "2 " + next["model"].get<std::string>());

    const nlohmann::json again = Campaign(2, start, "data-again");
    EXPECT_EQ(again["levels"], r["levels"]);
    EXPECT_EQ(again["campaign"], r["campaign"]);
}

// A campaign cut short by --seconds says so: the level it was playing is listed as unfinished.
TEST_F(SimCampaign, ACampaignCutShortListsTheUnfinishedLevel) {
    const nlohmann::json r = Campaign(5, "--seconds 20");
    EXPECT_EQ(r["outcome"], "timeout");
    ASSERT_EQ(r["levels"].size(), 1u);
    EXPECT_EQ(r["levels"][0]["outcome"], "unfinished");
    EXPECT_EQ(r["campaign"]["played"], 0);
    EXPECT_EQ(r["campaign"]["complete"], false);
}

TEST_F(SimCampaign, ArgumentsThatCannotGoWithACampaignAreRefused) {
    const fs::path script = dir.Path() / "script.json";
    std::ofstream(script) << "[]";
    const struct {
        std::string args, message;
    } cases[] = {
        {"--autoplay --campaign 0", "--campaign"},
        {"--autoplay --campaign x", "--campaign"},
        {"--campaign 3", "give --autoplay"},
        {"--autoplay --campaign 3 --level 2", "--set IndexLv=N"},
        {"--autoplay --campaign 3 --until win", "--until"},
        {"--autoplay --campaign 3 --input " + script.string(), "--input"},
        {"--autoplay --campaign 3 --level-file " + (assets() / "Map" / "Lv1.json").string(), "--level-file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const CommandRun run = Trailshot("sim " + c.args, /*withErrors=*/true);
        EXPECT_EQ(run.exitCode, 2) << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    }
}

}  // namespace
