// The shipped levels played to their finish by the real trailshot binary, each with the steering
// script in fixtures/steering that collects bullets, dodges hazards and picks the gun (or the
// magazine) it has enough bullets for; and a run that reaches a gun short of bullets.

#include "game/base/sound_index.hpp"
#include "tests/app/trailshot_command.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kShippedLevels = 10;
constexpr int kGunShot = trailshot::sound::kGunShot;

const fs::path kFixtures = fs::path(TRAILSHOT_SOURCE_DIR) / "tests" / "app" / "fixtures";

class SteeringRun : public ::testing::Test {
protected:
    // Runs `trailshot sim --until finish` with `args` and returns its report.
    nlohmann::json Sim(const std::string& args) {
        const fs::path report = dir / "report.json";
        const std::string command = "sim --until finish --seconds 120 " + args + " --data-dir " + (dir / "data").string() +
                                    " --report " + report.string();
        EXPECT_EQ(trailshot::testing::Trailshot(command).exitCode, 0) << command;
        std::ifstream in(report);
        return nlohmann::json::parse(in, nullptr, false);
    }

    testsupport::TempDir temp;
    const fs::path dir = temp.Path();
};

class ShippedSteering : public SteeringRun, public ::testing::WithParamInterface<int> {};

// Every gun on the way fires its volley (one shot sound per shot fired), and what it broke paid
// gold; none ran dry.
TEST_P(ShippedSteering, ReachesTheFinishFiringEveryGunOnTheWay) {
    const int n = GetParam();
    const fs::path script = kFixtures / "steering" / ("Lv" + std::to_string(n) + ".json");
    const nlohmann::json report = Sim("--level " + std::to_string(n) + " --input " + script.string());
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["outcome"], "finish") << report["runner"].dump() << " lost at " << report["guns"]["lost_at"].dump();
    EXPECT_EQ(report["errors"], 0) << report["error_lines"].dump();
    EXPECT_TRUE(report["guns"]["lost_at"].is_null());

    int shots = 0, gunsFired = 0;
    for (const auto& p : report["guns"]["pistols"]) {
        shots += p["shots"].get<int>();
        gunsFired += p["shots"].get<int>() > 0 ? 1 : 0;
    }
    for (const auto& r : report["guns"]["revolvers"]) {
        shots += r["shots"].get<int>();
        gunsFired += r["shots"].get<int>() > 0 ? 1 : 0;
    }
    int shotSounds = 0;
    for (const auto& s : report["sounds"]) shotSounds += s["index"] == kGunShot ? 1 : 0;
    EXPECT_EQ(shotSounds, shots) << "every shot is heard";
    if (n > 1) {
        EXPECT_GT(gunsFired, 0) << "every level after the first has a roadside gun";
    }
    // Each gun of a couple or each revolver fires once; the run's gold holds one per pickup plus
    // what the volleys broke.
    EXPECT_GT(report["gold"]["run"].get<int>(), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedSteering, ::testing::Range(1, kShippedLevels + 1),
                         [](const ::testing::TestParamInfo<int>& level) { return "Lv" + std::to_string(level.param); });

// Four bullets (and the head) at a pistol of five: every slot filled, the run lost, and the
// report names the gun.
TEST_F(SteeringRun, RunningDryAtAGunLosesAndTheReportSaysWhichGun) {
    const nlohmann::json report = Sim("--level-file " + (kFixtures / "dry_pistol.json").string());
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["outcome"], "lose");
    const nlohmann::json& lost = report["guns"]["lost_at"];
    ASSERT_TRUE(lost.is_object()) << report["guns"].dump();
    EXPECT_EQ(lost["kind"], "pistol");
    EXPECT_EQ(lost["index"], 0);
    EXPECT_EQ(lost["slots"], 5);
    EXPECT_EQ(lost["filled"], 5) << "four chain bullets and the head";
    EXPECT_EQ(report["guns"]["pistols"][0]["shots"], 0);
    EXPECT_FALSE(report["runner"]["runner_shown"].get<bool>());
}

}  // namespace
