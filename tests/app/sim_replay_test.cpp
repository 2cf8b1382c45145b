// Exact replays: the same level, seed and input give the same report, byte for byte but for the
// wall clock, and the same world digest, run after run and between the release and sanitizer
// builds of the game.

#include "tests/app/trailshot_command.hpp"
#include "tests/support/report_compare.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using trailshot::testing::CommandRun;
using trailshot::testing::Trailshot;

const std::string kSteered = std::string(TRAILSHOT_SOURCE_DIR) + "/tests/app/fixtures/steering/Lv2.json";

using testsupport::DropWallClock;

// The report as scripts compare it.
std::string Comparable(const CommandRun& run) {
    nlohmann::json report = nlohmann::json::parse(run.out, nullptr, false);
    if (!report.is_object()) return "not a report: " + run.out;
    DropWallClock(report);
    return report.dump(2);
}

TEST(SimReplay, SameLevelSeedAndInputGiveTheSameReportAndHash) {
    const std::string args = "sim --level 2 --seed 7 --until finish --seconds 120 --hash --report - --input " + kSteered;
    const CommandRun first = Trailshot(args);
    const CommandRun second = Trailshot(args);
    ASSERT_EQ(first.exitCode, 0) << first.out;
    ASSERT_EQ(second.exitCode, 0);
    const auto report = nlohmann::json::parse(first.out, nullptr, false);
    ASSERT_TRUE(report["hash"].is_string()) << first.out;
    EXPECT_EQ(report["hash"].get<std::string>().size(), 16u);
    EXPECT_EQ(report["outcome"], "finish") << "the steered run gets somewhere worth comparing";
    EXPECT_EQ(Comparable(first), Comparable(second));

    // A different finger ends the run elsewhere, and the digest says so.
    const CommandRun untouched = Trailshot("sim --level 2 --seed 7 --seconds 10 --hash --report -");
    const auto other = nlohmann::json::parse(untouched.out, nullptr, false);
    EXPECT_NE(other["hash"], report["hash"]);
}

// The local date and time of a headless run are the run's own: two runs seconds apart, in two time
// zones, schedule their notifications for the same moments.
TEST(SimReplay, RunsAtOtherWallTimesGiveTheSameDates) {
    const std::string args = "sim --level 1 --seed 3 --seconds 20 --hash --report -";
    const CommandRun here = Trailshot(args);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // the wall clock is a second on
    const CommandRun elsewhere = Trailshot(args, {false, false, "TZ=Pacific/Kiritimati "});
    ASSERT_EQ(here.exitCode, 0) << here.out;
    ASSERT_EQ(elsewhere.exitCode, 0);
    const auto report = nlohmann::json::parse(here.out, nullptr, false);
    const auto& scheduled = report["services"]["notifications"]["scheduled"];
    ASSERT_FALSE(scheduled.empty()) << "the run schedules the notifications it is compared by";
    EXPECT_TRUE(scheduled[0]["due"].is_number_integer());
    EXPECT_EQ(Comparable(here), Comparable(elsewhere));
}

// The sanitizer build runs the same code without optimisation: where the release binary is built
// beside it (as CI builds both), their digests of one run must agree.
TEST(SimReplay, TheReleaseAndSanitizerBuildsAgree) {
    const std::filesystem::path release = std::filesystem::path(TRAILSHOT_SOURCE_DIR) / "build/release/app/trailshot";
    const std::filesystem::path ours = std::filesystem::path(TRAILSHOT_BINARY_DIR) / "app/trailshot";
    std::error_code ec;
    if (!std::filesystem::exists(release, ec) || std::filesystem::equivalent(release, ours, ec))
        GTEST_SKIP() << "no other build of the game beside this one";
    const std::string args = "sim --level 2 --seed 7 --until finish --seconds 120 --hash --report - --input " + kSteered;
    const CommandRun mine = Trailshot(args);
    CommandRun theirs;
    {
        std::string command = release.string() + " " + args + " 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_TRUE(pipe);
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) theirs.out.append(buffer, n);
        theirs.exitCode = WEXITSTATUS(pclose(pipe));
    }
    ASSERT_EQ(mine.exitCode, 0);
    ASSERT_EQ(theirs.exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(mine.out)["hash"], nlohmann::json::parse(theirs.out)["hash"]);
}

}  // namespace
