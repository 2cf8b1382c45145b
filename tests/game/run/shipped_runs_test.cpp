// Every shipped level played headless from a fresh save with one touch held down: it must reach
// its finish line, or its first roadside gun (the runner stopped there after the gun contact),
// within two minutes of game time and without an error in the log.

#include "tests/game/run/service_run_fixture.hpp"

#include "engine/util/log.hpp"
#include "game/base/saved_progress.hpp"
#include "game/base/sound_index.hpp"

#include <fmt/format.h>

namespace trailshot::testing {
namespace {

constexpr int kShippedLevels = 10;
constexpr double kLimitSeconds = 120;

class ShippedRun : public ServiceRunFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedRun, ReachesTheFinishOrTheFirstGunOnOneTouch) {
    const int n = GetParam();
    resources.SetRoots({TRAILSHOT_ASSETS_DIR});
    store->SetInt(saved::kIndexLv.name, n);
    store->SetInt(saved::kLvCurrent.name, n);
    engine::Log::Capture log;
    world.LoadSceneNow(std::string(kGameplayScene));
    Step();
    TouchDown();

    std::string outcome = "timeout";
    const bool ended = StepUntil(
        [&] {
            if (Ui().selectWeapon->ActiveSelf()) outcome = "finish";
            else if (Ui().lose->ActiveSelf()) outcome = "lose";
            else if (CountSound(sound::kGunContact) > 0 && Runner().isTurn && Runner().dirMove == 0) outcome = "gun";
            else return false;
            return true;
        },
        kLimitSeconds);
    const engine::Vec3 at = RunnerObject().Position();
    const std::string where = fmt::format("Lv{} ended in {} after {:.1f} s at ({:.1f}, {:.1f}, {:.1f})", n, outcome,
                                          world.GetTime().GameTime(), at.x, at.y, at.z);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
    const bool reached = ended && (outcome == "finish" || outcome == "gun");
    EXPECT_TRUE(reached) << where;
    if (n == 1) {
        EXPECT_EQ(outcome, "finish") << "the first level has no roadside gun";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedRun, ::testing::Range(1, kShippedLevels + 1),
                         [](const ::testing::TestParamInfo<int>& level) { return "Lv" + std::to_string(level.param); });

}  // namespace
}  // namespace trailshot::testing
