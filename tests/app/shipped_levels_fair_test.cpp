// Every shipped level is fair, as docs/level-design.md promises: from a fresh save the autoplayer
// wins level after level without ads and without retries, the bullets it brings to the first gun
// and to the finish shrink from level to level, and a finger that only holds the centre of the
// road loses the later levels.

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

nlohmann::json Sim(const std::string& args) {
    const CommandRun run = Trailshot("sim --report - " + args);
    EXPECT_EQ(run.exitCode, 0) << args;
    return nlohmann::json::parse(run.out, nullptr, false);
}

// Bullets a level lays on the track: pickups and the bullets on turntable rings.
int BulletsLaidOut(const std::string& file) {
    std::ifstream in(fs::path(TRAILSHOT_ASSETS_DIR) / (file + ".json"));
    const nlohmann::json level = nlohmann::json::parse(in, nullptr, false);
    int bullets = static_cast<int>(level.value("itemBullet", nlohmann::json::array()).size());
    for (const auto& ring : level.value("turntable", nlohmann::json::array()))
        if (ring.value("isBullet", false)) bullets += ring.value("count", 0);
    return bullets;
}

// One level as the autoplayer played it, with the margins the level design speaks of.
struct Played {
    std::string file;
    std::string outcome;
    double firstGun = 0;  // chain on reaching the first gun ÷ the bullets it takes (0: no gun)
    double finish = 0;    // chain at the finish ÷ (bullets laid out + the bullets it started with)
};

// The campaign's levels in order; `startBullets` counts the bullet upgrades bought so far.
void Collect(const nlohmann::json& report, int& startBullets, std::vector<Played>& out) {
    for (const auto& level : report["levels"]) {
        const auto& upgrades = level["upgrades"];
        startBullets += static_cast<int>(std::count(upgrades.begin(), upgrades.end(), "bullet"));
        Played p{level["file"], level["outcome"]};
        if (!level["guns"].empty()) {
            const auto& gun = level["guns"][0];
            p.firstGun = gun["chain"].get<double>() / gun["slots"].get<double>();
        }
        p.finish = level["finish"]["chain"].get<double>() / (BulletsLaidOut(p.file) + startBullets);
        out.push_back(p);
    }
}

std::string Describe(const std::vector<Played>& levels) {
    std::string text;
    for (const Played& p : levels)
        text += p.file + " " + p.outcome + " first gun " + std::to_string(p.firstGun) + " finish " + std::to_string(p.finish) + "\n";
    return text;
}

TEST(FairLevels, TheAutoplayerWinsTenLevelsAndTheLastShippedOneWithShrinkingMargins) {
    testsupport::TempDir dir;
    const std::string data = (dir.Path() / "data").string();
    // Ten levels in the game's own order: files 1 to 9, then 2 again.
    const nlohmann::json ten = Sim("--autoplay --campaign 10 --seed 1 --data-dir " + data);
    ASSERT_TRUE(ten.contains("levels")) << ten.dump();
    // Level file 10 is never reached by winning; the level select opens it, on the same save.
    const nlohmann::json last = Sim("--autoplay --campaign 1 --seed 1 --set IndexLv=10 --set LvCurrent=11 --data-dir " + data);
    ASSERT_TRUE(last.contains("levels")) << last.dump();

    int startBullets = 0;
    std::vector<Played> played;
    Collect(ten, startBullets, played);
    Collect(last, startBullets, played);
    ASSERT_EQ(played.size(), 11u) << Describe(played);
    const std::vector<std::string> files = {"Map/Lv1", "Map/Lv2", "Map/Lv3", "Map/Lv4", "Map/Lv5", "Map/Lv6",
                                            "Map/Lv7", "Map/Lv8", "Map/Lv9", "Map/Lv2", "Map/Lv10"};
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(played[i].file, files[i]);
        EXPECT_EQ(played[i].outcome, "win") << Describe(played);
    }
    for (const nlohmann::json* report : {&ten, &last}) {
        EXPECT_EQ((*report)["campaign"]["retries"], 0);
        EXPECT_EQ((*report)["campaign"]["skips"], 0);
        // No rewarded ad was ever watched: revives, extra turns and bonuses all went the free way.
        for (const auto& event : (*report)["ads"]["ad_events"]) EXPECT_NE(event["ad_type"], "rewarded") << event;
    }

    // The shipped levels in file order: 1 to 9 as first met, then 10.
    std::vector<Played> shipped(played.begin(), played.begin() + 9);
    shipped.push_back(played.back());
    for (std::size_t i = 1; i < shipped.size(); ++i) {
        if (i >= 2) {
            EXPECT_LT(shipped[i].firstGun, shipped[i - 1].firstGun) << "the first gun's margin grows at " << shipped[i].file
                                                                    << "\n" << Describe(shipped);
        }
        EXPECT_LT(shipped[i].finish, shipped[i - 1].finish) << "the finish margin grows at " << shipped[i].file << "\n"
                                                            << Describe(shipped);
    }
    EXPECT_LT(shipped.back().firstGun, 3) << "the last level leaves under three times the first gun's bullets";
    EXPECT_EQ(shipped[0].finish, 1) << "level 1 can be run without losing a bullet";
}

// A finger that presses the middle of the screen and never steers, with the upgrades the
// autoplayer had bought by the end of those levels, runs dry on every later level.
TEST(FairLevels, HoldingTheCentreLosesTheLaterLevels) {
    for (int level = 6; level <= 10; ++level) {
        const nlohmann::json run = Sim("--level " + std::to_string(level) +
                                       " --until finish --seconds 300 --seed 1 --set LvBullet=4 --set LvPower=7");
        EXPECT_EQ(run.value("outcome", ""), "lose") << "level " << level << " is free for a finger held still";
    }
}

}  // namespace
