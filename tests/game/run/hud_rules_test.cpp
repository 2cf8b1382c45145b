/*
 * Checks the text rules of the on-screen readouts and the frame pacer. The text tests call static
 * functions with plain values and need no world. The pacer tests run a world on a virtual clock,
 * so elapsed time can be measured without real waiting, and they rely on the first pacer created
 * staying the shared instance.
 */
#include "engine/core/world.hpp"
#include "game/base/frame_rate_manager.hpp"
#include "game/base/loading.hpp"
#include "game/run/mng_ui.hpp"
#include "game/run/ui_play.hpp"

#include <gtest/gtest.h>

namespace trailshot {
namespace {

// Decimals are cut, not rounded: 1999 gives 1.99k, and 999999 stays 999.99k instead of becoming
// 1000k. Trailing zeros are dropped, and a negative number takes the suffix by its size, so -100
// gives -0.1k.
TEST(FormatNumber, ShortFormOfReadouts) {
    const struct {
        int number;
        const char* text;
    } cases[] = {{999, "999"},         {1000, "1k"},       {1234, "1.23k"},  {1999, "1.99k"}, {999999, "999.99k"},
                 {2500000, "2.5m"},    {-100, "-0.1k"},    {100000, "100k"}, {1000000, "1m"}, {0, "0"}};
    for (const auto& c : cases) EXPECT_EQ(MngUI::FormatNumber(c.number), c.text) << c.number;
}

TEST(StartEvent, LevelNumbersHaveAtLeastThreeDigits) {
    EXPECT_EQ(UIPlay::LevelDigits(1), "001");
    EXPECT_EQ(UIPlay::LevelDigits(20), "020");
    EXPECT_EQ(UIPlay::LevelDigits(123), "123");
    EXPECT_EQ(UIPlay::LevelDigits(1234), "1234");
}

TEST(Loading, ProgressTextRoundsHalfToEven) {
    EXPECT_EQ(Loading::ProgressText(0.45f), "Loading...45%");
    EXPECT_EQ(Loading::ProgressText(0.125f), "Loading...12%");  // 12.5 goes to the even 12
    EXPECT_EQ(Loading::ProgressText(1.0f), "Loading...100%");
}

class PacerTest : public ::testing::Test {
protected:
    void TearDown() override { world.reset(); }
    // Declared before the world, whose initialiser takes its address.
    engine::VirtualClock clock;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>(&clock);
};

// Frames that come faster than 60 Hz are held back to 60 Hz in virtual time: the pacer sleeps
// through the clock, which on the virtual clock moves time on instead of blocking.
TEST_F(PacerTest, VirtualClockNeverBlocksAndPacesToTheTarget) {
    engine::Object* o = world->CreateObject("FrameRateManager");
    o->AddComponent<FrameRateManager>();
    // The pacer's first frame is run before timing begins, so its setup does not count.
    world->Frame();
    const double start = clock.Now();
    constexpr int kFrames = 120;
    for (int i = 0; i < kFrames; ++i) {
        // Ten times faster than the target: unpaced, 120 frames would take 0.2 s instead of the
        // expected 2 s.
        clock.Advance(1.0 / 600);
        world->Frame();
    }
    EXPECT_NEAR(clock.Now() - start, kFrames / 60.0, 1.0 / 60);
    EXPECT_FALSE(world->GetTime().VSync());
    EXPECT_EQ(world->GetTime().TargetFrameRate(), 9999);
}

TEST_F(PacerTest, SecondPacerDestroysItself) {
    world->CreateObject("First")->AddComponent<FrameRateManager>();
    FrameRateManager* first = FrameRateManager::ins;
    world->CreateObject("Second")->AddComponent<FrameRateManager>();
    world->Frame();
    EXPECT_EQ(FrameRateManager::ins, first);
    EXPECT_EQ(world->FindObject("Second"), nullptr);
}

}  // namespace
}  // namespace trailshot
