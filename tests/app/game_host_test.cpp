// The game as the trailshot command starts it, headless on the virtual clock.

#include "app/game_host.hpp"
#include "game/base/loading.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace trailshot {
namespace {

// The game opens straight on its level, so the first loading screen a player meets (a replay or
// a retry) is an ordinary one: it lasts as long as the load, a few frames, not the long
// first-launch screen.
TEST(GameHost, AReplayLoadsTheLevelAgainAtOnce) {
    const auto dir = std::filesystem::temp_directory_path() / "trailshot-host-replay";
    std::filesystem::remove_all(dir);
    RunOptions options;
    options.level = 1;
    options.dataDir = dir / "data";
    GameHost host(options, /*headless=*/true, /*realFonts=*/false);
    std::string error;
    ASSERT_TRUE(host.Start(error)) << error;
    engine::World& world = host.World();
    for (int i = 0; i < 30; ++i) {
        host.Virtual()->Advance(1.0 / 60);
        world.Frame();
    }
    Loading::LoadScene(world, "Gameplay");
    const double asked = world.GetTime().RealtimeSinceStartup();
    bool left = false;
    int frames = 0;
    while (frames < 600 && !(left && world.ActiveSceneName() == "Gameplay")) {
        host.Virtual()->Advance(1.0 / 60);
        world.Frame();
        left = left || world.ActiveSceneName() == kLoadingScene;
        ++frames;
    }
    EXPECT_TRUE(left) << "it went through the loading screen";
    EXPECT_EQ(world.ActiveSceneName(), "Gameplay");
    EXPECT_LT(world.GetTime().RealtimeSinceStartup() - asked, 0.2) << frames << " frames";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace trailshot
