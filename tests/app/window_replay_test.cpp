// A session played in the real window under Xvfb, its mouse driven from outside by xdotool as a
// player's would be, is recorded (--record) and replayed headless (sim --input): the replay ends
// where the session did.

#include "tests/app/trailshot_command.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using trailshot::testing::CommandRun;
using trailshot::testing::Trailshot;

constexpr int kWindowWidth = 450;  // the window, 9:16 like the headless screen (720x1280)
constexpr int kWindowHeight = 800;
constexpr double kScriptWidth = 720;
constexpr double kScriptHeight = 1280;
// The window first shows its loading screen (about 7 s, longer on a loaded machine); the drags
// wait this long for the level, then the session lasts past the finish.
constexpr double kStartSeconds[] = {10, 30};
constexpr double kSessionSeconds = 20;

nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

// The steering script as one xdotool command: its drags at its own times, in window pixels (the
// script counts y from the bottom), then the session waits and the game is asked to close.
std::string XdotoolDrags(const nlohmann::json& script, double startSeconds) {
    std::ostringstream out;
    out << "xdotool search --sync --onlyvisible --name '^Trailshot$' sleep " << startSeconds;
    double at = 0;
    for (const auto& entry : script) {
        const double t = entry["t"].get<double>();
        if (t > at) out << " sleep " << (t - at);
        at = std::max(at, t);
        const long x = std::lround(entry["x"].get<double>() * kWindowWidth / kScriptWidth);
        const long y = std::lround(kWindowHeight - entry["y"].get<double>() * kWindowHeight / kScriptHeight);
        out << " mousemove --window %1 " << x << " " << y;
        const std::string type = entry["type"];
        if (type == "down") out << " mousedown 1";
        if (type == "up") out << " mouseup 1";
    }
    out << " sleep " << (kSessionSeconds - at);
    return out.str();
}

long Count(const nlohmann::json& script, const std::string& type) {
    return std::count_if(script.begin(), script.end(), [&](const nlohmann::json& e) { return e.value("type", "") == type; });
}

bool Installed(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

struct Session {
    bool skip = false;
    int exitCode = -1;
    std::string command;
    nlohmann::json report;  // the window's --session-report
    nlohmann::json script;  // its --record
    std::filesystem::path recorded;
};

// The player's session: the game in a window on a fresh data folder, the mouse moved by xdotool,
// closed as a desktop closes a window (SIGTERM reaches the game as a quit).
Session PlaySession(const std::filesystem::path& dir, const nlohmann::json& steering, double startSeconds) {
    const std::filesystem::path data = dir / "window";
    std::filesystem::create_directories(data);
    std::ofstream(data / "window.json") << nlohmann::json{{"x", 0}, {"y", 0}, {"width", kWindowWidth},
                                                          {"height", kWindowHeight}, {"fullscreen", false}};
    const std::filesystem::path driver = dir / "session.sh";
    std::ofstream(driver) << "\"$@\" & game=$!\n" << XdotoolDrags(steering, startSeconds) << "\n"
                          << "kill -TERM $game\nwait $game\n";
    Session session;
    session.recorded = dir / "session.json";
    const std::filesystem::path report = dir / "window-report.json";
    session.command = "env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1024x24' bash " +
                      driver.string() + " " + TRAILSHOT_BINARY_DIR + "/app/trailshot --data-dir " + data.string() +
                      " --level 2 --seed 5 --ads off --record " + session.recorded.string() + " --session-report " +
                      report.string() + " >" + (dir / "window.log").string() + " 2>&1";
    const int status = std::system(session.command.c_str());
    session.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    session.report = ReadJson(report);
    session.script = ReadJson(session.recorded);
    session.skip = !session.report.is_object() && !std::filesystem::exists(session.recorded);
    return session;
}

TEST(WindowReplay, ARecordedWindowSessionReplaysHeadlessToTheSameEnd) {
    if (!Installed("xvfb-run") || !Installed("xdotool")) GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/bootstrap installs them)";
    testsupport::TempDir temp;
    const std::filesystem::path dir = temp.Path();
    const nlohmann::json steering = ReadJson(std::string(TRAILSHOT_SOURCE_DIR) + "/tests/app/fixtures/steering/Lv2.json");
    ASSERT_TRUE(steering.is_array());
    Session session;
    for (const double startSeconds : kStartSeconds) {
        session = PlaySession(dir / ("after-" + std::to_string(static_cast<int>(startSeconds))), steering, startSeconds);
        if (session.skip) GTEST_SKIP() << "no window could be opened under Xvfb here";
        ASSERT_EQ(session.exitCode, 0) << session.command;
        ASSERT_TRUE(session.report.is_object());
        ASSERT_TRUE(session.script.is_array());
        // Drags made while the loading screen still showed are not part of the recording.
        if (Count(session.script, "down") == Count(steering, "down")) break;
    }
    const nlohmann::json& window = session.report;
    const nlohmann::json& script = session.script;
    const std::filesystem::path recorded = session.recorded;

    // What the window handed the game is what xdotool did: every press and release (a pointer
    // moved to where a press goes is recorded as a move too).
    EXPECT_EQ(Count(script, "down"), Count(steering, "down"));
    EXPECT_EQ(Count(script, "up"), Count(steering, "up"));
    const auto screens = window["screens"];
    ASSERT_FALSE(screens.empty());
    ASSERT_EQ(screens.back(), "selectWeapon") << "the steered session reaches the finish: " << screens.dump();

    const CommandRun replay = Trailshot("sim --data-dir " + (dir / "replay").string() + " --level 2 --seed 5 --ads off --input " +
                                        recorded.string() + " --until finish --seconds 120 --report -");
    ASSERT_EQ(replay.exitCode, 0) << replay.out;
    const auto headless = nlohmann::json::parse(replay.out, nullptr, false);
    EXPECT_EQ(headless["outcome"], "finish");
    EXPECT_EQ(headless["screens"], screens);
    EXPECT_EQ(headless["guns"], window["guns"]);
    EXPECT_EQ(headless["power"], window["power"]);
    // The window's frames fall at other moments than the replay's even 1/60 s, so a bullet at the
    // very edge of the runner's reach may go either way; the runs agree to that bullet while the
    // window kept its frame rate (a loaded machine's long frames steer the window's run coarser).
    const double windowFps = window["frames"].get<double>() / window["real_seconds"].get<double>();
    if (windowFps >= 50) {
        EXPECT_NEAR(headless["runner"]["chain"].get<int>(), window["runner"]["chain"].get<int>(), 1) << windowFps << " fps";
    }
}

}  // namespace
