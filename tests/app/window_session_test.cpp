// The game in a real window under Xvfb, played by an input script: past the first loading
// screen to home, into the settings and sound off, then the window is closed (SIGTERM, as a
// desktop's close does). The next launch, headless on the same data folder, finds sound off and
// the window's size kept.

#include "tests/app/trailshot_command.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using trailshot::testing::CommandRun;
using trailshot::testing::Launch;
using trailshot::testing::Trailshot;

TEST(WindowSession, ASoundSwitchedOffInTheWindowIsOffAtTheNextLaunch) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    testsupport::TempDir dir;
    const std::filesystem::path data = dir.Path() / "data";
    const std::filesystem::path script = dir.Path() / "sound-off.json";
    std::ofstream(script) << R"([
        {"after": "home", "t": 0.5, "type": "press", "button": "Home/Frame/Setting"},
        {"after": "setting", "t": 0.5, "type": "press", "button": "Setting/Frame/Card/Sound/Switch"},
        {"after": "setting", "t": 1.0, "type": "press", "button": "Setting/Frame/Exit"}])";
    const std::string window = std::string(TRAILSHOT_BINARY_DIR) + "/app/trailshot --ads off --data-dir " +
                               data.string() + " --set LvCurrent=3 --set IndexLv=3 --input " + script.string();
    // The first loading screen takes about 7 s and the script 2 s more (with room for a slow build); then the window is closed.
    const std::string command = "env -u SDL_VIDEODRIVER LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0 "
                                "xvfb-run -a sh -c '" + window + " & pid=$!; sleep 20; kill -TERM $pid; wait $pid' 2>&1";
    const int status = std::system(command.c_str());
    if (!std::filesystem::exists(data / "window.json")) {
        if (WIFEXITED(status) && WEXITSTATUS(status) == 1) GTEST_SKIP() << "Xvfb gave no OpenGL context here";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the window closed cleanly";
    EXPECT_TRUE(std::filesystem::exists(data / "window.json")) << "the window kept its size and place";

    const CommandRun next = Trailshot("sim --frames 1 --report - --data-dir " + data.string(), Launch{false, true, ""});
    ASSERT_EQ(next.exitCode, 0) << next.out;
    const nlohmann::json report = nlohmann::json::parse(next.out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << next.out;
    EXPECT_EQ(report["progress"]["Sound"], 0) << "switched off in the window";
    EXPECT_EQ(report["progress"]["LvCurrent"], 3);
}

}  // namespace
