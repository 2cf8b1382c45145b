// A long campaign keeps only its last level records, so its memory stays flat however many
// levels it plays; the totals still count every level.

#include "app/autoplay_attach.hpp"
#include "app/campaign.hpp"
#include "app/game_host.hpp"
#include "app/sim_runner.hpp"
#include "tests/app/campaign_fixture.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

namespace trailshot {
namespace {

// Plays four short levels while keeping two records, so both the trimming and the totals can be
// checked in one run.
TEST(CampaignRecords, ALongCampaignKeepsItsLastLevelsAndCountsThemAll) {
    testsupport::TempDir dir;
    // All four level files become the short track, so no level of the campaign depends on the
    // shipped maps.
    testing::CopyAssetsWithShortLevels(dir.Path() / "assets", {1, 2, 3, 4});
    RunOptions options;
    options.dataDir = dir.Path() / "data";
    options.assetsDir = dir.Path() / "assets";
    options.campaign = 4;
    options.autoplay = true;
    GameHost host(options, /*headless=*/true);
    std::string error;
    ASSERT_TRUE(host.Start(error)) << error;
    const std::unique_ptr<autoplay::AutoPlayer> autoplayer = AttachAutoplay(host);
    // The watcher holds a plain pointer, so the autoplayer must stay alive for as long as the host
    // runs frames.
    host.AddFrameWatcher([player = autoplayer.get()](engine::World&) { player->Frame(); });
    const auto campaign = InstallCampaign(host, 4, *autoplayer, /*keptLevels=*/2);
    long long frames = 0;
    EXPECT_EQ(PlayFrames(host, 600, -1, frames), "win");

    // An assertion that stops the test, because front() and back() below need a list that is not
    // empty.
    ASSERT_EQ(campaign->Levels().size(), 2u);
    EXPECT_EQ(campaign->Levels().front().file, "Map/Lv3");
    EXPECT_EQ(campaign->Levels().back().file, "Map/Lv4");
    const CampaignTotals& totals = campaign->Totals();
    EXPECT_EQ(totals.played, 4);
    EXPECT_EQ(totals.wins, 4);
    // Four played less two kept leaves two dropped, Lv1 and Lv2.
    EXPECT_EQ(totals.levelsDropped, 2);
    nlohmann::json report;
    campaign->Report(report);
    EXPECT_EQ(report["levels"].size(), 2u);
    EXPECT_EQ(report["campaign"]["played"], 4);
    EXPECT_EQ(report["campaign"]["levels_dropped"], 2);
    EXPECT_EQ(report["campaign"]["gold_banked"], campaign->Levels().back().goldBanked);
}

}  // namespace
}  // namespace trailshot
