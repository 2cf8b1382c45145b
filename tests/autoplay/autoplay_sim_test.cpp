// The autoplayer playing through the real trailshot binary (sim --autoplay): it sees the scene a
// player sees and moves the same finger, so these runs are the game as a player meets it. Small
// fixture levels put one choice in its way at a time; the centre-holder (--autoplay-centre, who
// never steers) shows that each choice was a real one.

#include "tests/app/trailshot_command.hpp"
#include "tests/support/report_compare.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using trailshot::testing::CommandRun;
using trailshot::testing::Trailshot;

std::string Fixture(const std::string& name) { return std::string(TRAILSHOT_SOURCE_DIR) + "/tests/autoplay/fixtures/" + name; }

nlohmann::json Report(const CommandRun& run) {
    nlohmann::json report = nlohmann::json::parse(run.out, nullptr, false);
    return report.is_object() ? report : nlohmann::json::object();
}

// The sim's report of one autoplayed run; `args` picks the level and the player.
nlohmann::json Play(const std::string& args) {
    const CommandRun run = Trailshot("sim " + args + " --report -");
    EXPECT_EQ(run.exitCode, 0) << args;
    return Report(run);
}

// What the autoplayer says it did on the first level of the run.
nlohmann::json FirstLevel(const nlohmann::json& report) {
    const nlohmann::json& levels = report.value("autoplay", nlohmann::json::object()).value("levels", nlohmann::json::array());
    return levels.empty() ? nlohmann::json::object() : levels.front();
}

bool Pressed(const nlohmann::json& level, const std::string& button) {
    const auto presses = level.value("presses", std::vector<std::string>{});
    return std::find(presses.begin(), presses.end(), button) != presses.end();
}

using testsupport::DropWallClock;

TEST(Autoplay, WinsTheFirstThreeLevelsInOrderFromAFreshSave) {
    testsupport::TempDir data;
    for (int level = 1; level <= 3; ++level) {
        // No --level: the saved progress picks it, as it does for a player.
        const nlohmann::json r = Play("--autoplay --data-dir " + data.Path().string() + " --seconds 150");
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_EQ(r.value("outcome", ""), "win");
        const nlohmann::json played = FirstLevel(r);
        EXPECT_EQ(played.value("level", ""), "Map/Lv" + std::to_string(level));
        EXPECT_EQ(played.value("outcome", ""), "win");
        EXPECT_EQ(played.value("lost", -1), 0);
        for (const auto& gun : played.value("guns", nlohmann::json::array())) EXPECT_TRUE(gun.value("paid", false)) << gun;
        EXPECT_GT(played.value("finish_chain", -1), 0);
        EXPECT_GT(played.value("shots", 0), 0);
        // The no-ads way out of the end screens, and on to the next level.
        EXPECT_TRUE(Pressed(played, "Win/NoThank"));
        EXPECT_TRUE(Pressed(played, "BonusWin/NoThank") || Pressed(played, "BonusWin/LoseGift"));
        EXPECT_EQ(r["progress"].value("IndexLv", 0), level + 1);
    }
}

TEST(Autoplay, SameSeedPlaysTheSameRunToTheSameHash) {
    const std::string args = "sim --level 5 --autoplay --seed 11 --until win --seconds 120 --hash --report -";
    nlohmann::json first = Report(Trailshot(args));
    nlohmann::json second = Report(Trailshot(args));
    ASSERT_TRUE(first.contains("hash"));
    EXPECT_EQ(first.value("outcome", ""), "win");
    EXPECT_EQ(first["hash"], second["hash"]);
    DropWallClock(first);
    DropWallClock(second);
    EXPECT_EQ(first.dump(2), second.dump(2));
}

TEST(Autoplay, DodgesSawsNailsNailBoardsAndTurntablesInItsWay) {
    struct Case {
        const char* fixture;
        int bullets;      // every bullet of the level: those behind the hazards and on a ring too
        int holderHits;   // what standing still in the middle meets: the hazards are in the way
    };
    // A fixed and a sliding saw, a nail and a nail board; a ring of nails and a ring of bullets.
    for (const Case& c : {Case{"hazards_in_the_way.json", 13, 3}, Case{"turntables.json", 9, 1}}) {
        SCOPED_TRACE(c.fixture);
        const std::string level = "--level-file " + Fixture(c.fixture) + " --until win --seconds 60";
        const nlohmann::json dodger = FirstLevel(Play(level + " --autoplay"));
        EXPECT_EQ(dodger.value("hazard_hits", -1), 0);
        EXPECT_EQ(dodger.value("lost", -1), 0);
        EXPECT_EQ(dodger.value("pickups", 0), c.bullets);
        const nlohmann::json holder = FirstLevel(Play(level + " --autoplay-centre"));
        EXPECT_GE(holder.value("hazard_hits", 0), c.holderHits);
    }
}

TEST(Autoplay, TakesTheBetterOfTwoCoupledGates) {
    struct Case {
        const char* fixture;
        int power;  // 100 at the start, plus the better gate
    };
    for (const Case& c : {Case{"gates_better_left.json", 130}, Case{"gates_better_right.json", 140}}) {
        SCOPED_TRACE(c.fixture);
        const nlohmann::json r = Play("--level-file " + Fixture(c.fixture) + " --autoplay --until win --seconds 60");
        EXPECT_EQ(r["power"].value("power", 0), c.power);
        EXPECT_EQ(FirstLevel(r).value("gates", std::vector<int>{}), std::vector<int>{c.power - 100});
    }
}

TEST(Autoplay, RunsIntoTheSideOfACoupledPistolPairItCanPay) {
    for (const char* fixture : {"pistols_pay_left.json", "pistols_pay_right.json"}) {
        SCOPED_TRACE(fixture);
        const nlohmann::json r = Play("--level-file " + Fixture(fixture) + " --autoplay --until win --seconds 60");
        EXPECT_EQ(r.value("outcome", ""), "win");
        const auto guns = FirstLevel(r).value("guns", nlohmann::json::array());
        ASSERT_EQ(guns.size(), 1u);
        EXPECT_EQ(guns[0].value("needed", 0), 3);
        EXPECT_EQ(guns[0].value("chain", 0), 6);
    }
    // Holding the middle ends up at the dear pistol of this pair.
    const nlohmann::json holder =
        FirstLevel(Play("--level-file " + Fixture("pistols_pay_right.json") + " --autoplay-centre --until win --seconds 60"));
    EXPECT_EQ(holder.value("lost", 0), 1);
}

TEST(Autoplay, GathersWhatAGunRoundTheCornerAsksAndStillTakesTheGoodGate) {
    // Seven bullets on the road, four of them on the side of the bad gate, and a gun asking all
    // seven just past the turn.
    const nlohmann::json r = Play("--level-file " + Fixture("gun_round_the_corner.json") + " --autoplay --until win --seconds 60");
    EXPECT_EQ(r.value("outcome", ""), "win");
    const nlohmann::json played = FirstLevel(r);
    EXPECT_EQ(played.value("gates", std::vector<int>{}), std::vector<int>{60});
    const auto guns = played.value("guns", nlohmann::json::array());
    ASSERT_EQ(guns.size(), 1u);
    EXPECT_EQ(guns[0].value("needed", 0), 7);
    EXPECT_TRUE(guns[0].value("paid", false));
}

TEST(Autoplay, PicksTheBestOwnedFinishGunAndHitsTheCastleWithIt) {
    // Weapon 0 is always owned; owning one more makes it the best. Tap, scope, force, crosshair
    // and the two-barrel gun each get fired their own way.
    for (int weapon : {0, 2, 3, 5, 7}) {
        SCOPED_TRACE("weapon " + std::to_string(weapon));
        const std::string owned = weapon == 0 ? "" : " --set Unlock" + std::to_string(weapon) + "=1";
        const nlohmann::json r = Play("--level 2 --autoplay --until win --seconds 100" + owned);
        const nlohmann::json& finish = r["finish"];
        EXPECT_EQ(finish.value("weapon", -1), weapon);
        EXPECT_EQ(FirstLevel(r).value("weapon", -1), weapon);
        EXPECT_EQ(finish.value("fired", 0), finish.value("loaded", -1));
        EXPECT_GE(finish.value("hits", 0), finish.value("fired", 0) / 3) << finish;
    }
}

TEST(Autoplay, LeavesTheLoseScreenByTryAgainOrWithAdsByRevive) {
    const std::string level = "--level-file " + Fixture("gun_too_dear.json") + " --seconds 80";
    const nlohmann::json plain = Play(level + " --autoplay");
    EXPECT_EQ(plain.value("outcome", ""), "retry");
    const nlohmann::json retried = FirstLevel(plain);
    EXPECT_EQ(retried.value("lost", 0), 1);
    EXPECT_TRUE(Pressed(retried, "Lose/TryAgain"));
    EXPECT_FALSE(Pressed(retried, "Lose/Revive"));

    const nlohmann::json ads = Play(level + " --autoplay-ads --until win");
    EXPECT_EQ(ads.value("outcome", ""), "win");
    const nlohmann::json revived = FirstLevel(ads);
    EXPECT_TRUE(Pressed(revived, "Lose/Revive"));
    EXPECT_FALSE(Pressed(revived, "Lose/TryAgain"));
    EXPECT_TRUE(Pressed(revived, "ExtraTurn/Extra") || !Pressed(revived, "ExtraTurn/NoThank"));
}

TEST(Autoplay, RefusesAnInputScriptBesideIt) {
    const CommandRun run = Trailshot("sim --autoplay --input " + Fixture("gates_better_left.json"), true);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.out.find("--autoplay and --input cannot be used together"), std::string::npos) << run.out;
}

}  // namespace
