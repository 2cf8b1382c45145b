// F5 in a real window under Xvfb: the key hands the finger to the autoplayer, which starts the
// run and steers through the same input the mouse uses, so the session's record holds its
// presses and drags after the key.

#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(AutoplayWindow, F5HandsTheFingerToTheAutoplayer) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    testsupport::TempDir dir;
    const std::filesystem::path data = dir.Path() / "data";
    const std::filesystem::path script = dir.Path() / "f5.json";
    const std::filesystem::path record = dir.Path() / "session.json";
    std::ofstream(script) << R"([
        {"after": "home", "t": 0.5, "type": "key", "key": "f5"},
        {"after": "home", "t": 0.6, "type": "keyup", "key": "f5"}])";
    const std::string window = std::string(TRAILSHOT_BINARY_DIR) + "/app/trailshot --ads off --data-dir " + data.string() +
                               " --input " + script.string() + " --record " + record.string();
    // The first loading screen takes about 7 s; then a few seconds of play before the window closes.
    const std::string command = "env -u SDL_VIDEODRIVER LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0 "
                                "xvfb-run -a sh -c '" + window + " & pid=$!; sleep 20; kill -TERM $pid; wait $pid' 2>&1";
    const int status = std::system(command.c_str());
    if (!std::filesystem::exists(record)) {
        if (WIFEXITED(status) && WEXITSTATUS(status) == 1) GTEST_SKIP() << "Xvfb gave no OpenGL context here";
    }
    ASSERT_TRUE(std::filesystem::exists(record)) << "the window wrote its session";
    std::ifstream in(record);
    const nlohmann::json events = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(events.is_array());
    bool keyed = false;
    int downs = 0, moves = 0;
    for (const auto& e : events) {
        if (e.value("type", "") == "key" && e.value("key", "") == "f5") keyed = true;
        if (!keyed) continue;
        if (e.value("type", "") == "down") ++downs;
        if (e.value("type", "") == "move") ++moves;
    }
    EXPECT_TRUE(keyed);
    EXPECT_GE(downs, 1) << "it pressed to start the run";
    EXPECT_GE(moves, 5) << "it steered";
}

}  // namespace
