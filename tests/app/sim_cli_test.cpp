// Runs the real trailshot binary the way scripts do and checks exit codes and the report.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct CommandRun {
    int exitCode = -1;
    std::string out;
};

CommandRun Trailshot(const std::string& args) {
    const std::string command = std::string(TRAILSHOT_BINARY_DIR) + "/app/trailshot " + args + " 2>/dev/null";
    CommandRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

struct SimCli : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("trailshot-sim-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string DataDir() const { return "--data-dir " + (dir / "data").string(); }
};

TEST_F(SimCli, ReportsFramesAndTimeOnStandardOutput) {
    const CommandRun run = Trailshot("sim --frames 600 --report - " + DataDir());
    ASSERT_EQ(run.exitCode, 0);
    const auto report = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << run.out;
    EXPECT_EQ(report["frames"], 600);
    EXPECT_NEAR(report["sim_seconds"].get<double>(), 10.0, 1e-6);
    EXPECT_TRUE(report["wall_seconds"].is_number());
    EXPECT_EQ(report["outcome"], "timeout");
}

TEST_F(SimCli, SecondsAndStepGiveTheFrameCountAndTheReportGoesToAFile) {
    const auto path = dir / "report.json";
    const CommandRun run = Trailshot("sim --seconds 2 --dt 0.05 --report " + path.string() + " " + DataDir());
    ASSERT_EQ(run.exitCode, 0);
    std::ifstream in(path);
    const auto report = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["frames"], 40);
}

TEST_F(SimCli, DumpsTheWorldAsJson) {
    const auto path = dir / "world.json";
    const CommandRun run = Trailshot("sim --frames 3 --dump-world " + path.string() + " " + DataDir());
    ASSERT_EQ(run.exitCode, 0);
    std::ifstream in(path);
    const auto dump = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(dump.is_object());
    EXPECT_TRUE(dump["objects"].is_array());
    EXPECT_TRUE(dump["scene"].is_string());
}

TEST_F(SimCli, BadArgumentsAndUnreadableFilesExitWithTwo) {
    {
        std::ofstream bad(dir / "bad-input.json");
        bad << R"([{"t": 0.5, "type": "jump"}])";
    }
    const std::string cases[] = {
        "sim --frames 0",
        "sim --frames many",
        "sim --dt -1",
        "sim --level 0",
        "sim --no-such-flag",
        "sim --input " + (dir / "missing.json").string(),
        "sim --input " + (dir / "bad-input.json").string(),
        "sim --level-file " + (dir / "missing-level.json").string(),
        "sim --assets " + (dir / "no-such-folder").string(),
        "sim --size 12",
        "sim --until tomorrow",
        "shot --at 1 --out " + (dir / "picture.jpg").string(),
        "shot --at 1 --out " + (dir / "picture").string(),
    };
    for (const std::string& args : cases) {
        SCOPED_TRACE(args);
        EXPECT_EQ(Trailshot(args + " " + DataDir()).exitCode, 2);
    }
}

// Each command's help lists its own options, in plain words, and the window's lists no
// simulation options; --version names the program.
TEST(Cli, HelpShowsEachCommandsOwnOptionsAndVersionExists) {
    const CommandRun window = Trailshot("--help");
    ASSERT_EQ(window.exitCode, 0);
    EXPECT_NE(window.out.find("--level N"), std::string::npos) << window.out;
    for (const char* simOnly : {"--frames", "--report", "--dump-world", "--input", "--dt", "--until"})
        EXPECT_EQ(window.out.find(simOnly), std::string::npos) << simOnly << " in the window's help";
    EXPECT_NE(window.out.find("Escape"), std::string::npos) << "the window's keys are listed";

    const CommandRun sim = Trailshot("sim --help");
    ASSERT_EQ(sim.exitCode, 0);
    for (const char* own : {"--frames F", "--report PATH|-", "--dump-world PATH|-", "--dt S", "--input SCRIPT.json"})
        EXPECT_NE(sim.out.find(own), std::string::npos) << own;
    EXPECT_EQ(sim.out.find("FLOAT"), std::string::npos) << "no parser type names: " << sim.out;

    const CommandRun shot = Trailshot("shot --help");
    ASSERT_EQ(shot.exitCode, 0);
    EXPECT_NE(shot.out.find("--out FILE.png"), std::string::npos);
    EXPECT_EQ(shot.out.find("--report"), std::string::npos) << "a shot writes no report";

    const CommandRun version = Trailshot("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("trailshot ", 0), 0u) << version.out;
}

}  // namespace
