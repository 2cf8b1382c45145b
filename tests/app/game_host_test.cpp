// The game as the trailshot command starts it, headless on the virtual clock.

#include "app/game_host.hpp"
#include "game/base/loading.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_ui.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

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

// The window opens on the first loading screen, which lasts about seven seconds however fast the
// level loads, then shows home; an input script is checked once the level is up, not against the
// loading screen, and a press of a button the game lacks stops the script with its name.
TEST(GameHost, TheWindowOpensOnTheLongFirstLoadingScreenThenHome) {
    testsupport::TempDir dir;
    RunOptions options;
    options.dataDir = dir.Path() / "data";
    options.inputScript = dir.Path() / "script.json";
    std::ofstream(*options.inputScript)
        << R"([{"after": "home", "t": 0.1, "type": "press", "button": "Home/Frame/NoSuchButton"}])";
    GameHost host(options, /*headless=*/false, /*realFonts=*/false);
    std::string error;
    ASSERT_TRUE(host.Start(error)) << error;
    engine::World& world = host.World();
    EXPECT_EQ(world.ActiveSceneName(), kLoadingScene);
    const auto start = std::chrono::steady_clock::now();
    bool scriptStopped = false;
    while (world.ActiveSceneName() != "Gameplay" && std::chrono::steady_clock::now() - start < std::chrono::seconds(15)) {
        scriptStopped = !host.FeedInput() || scriptStopped;
        world.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(world.ActiveSceneName(), "Gameplay");
    EXPECT_GT(seconds, 6.0) << "the first load is drawn out";
    EXPECT_LT(seconds, 10.0);
    EXPECT_FALSE(scriptStopped) << "the script waited for the level: " << host.ScriptError();
    for (int i = 0; i < 3; ++i) {
        scriptStopped = !host.FeedInput() || scriptStopped;
        world.Frame();
    }
    ASSERT_NE(Mng::ins, nullptr);
    EXPECT_TRUE(Mng::ins->ui->home->ActiveInHierarchy()) << "home waits over the runner";
    EXPECT_TRUE(scriptStopped);
    EXPECT_NE(host.ScriptError().find("Home/Frame/NoSuchButton"), std::string::npos) << host.ScriptError();
}

}  // namespace
}  // namespace trailshot
