// The fixed-step loop of World::Frame: game time builds up in an accumulator and is spent in whole
// fixed steps; a frame runs at most eight of them, and time it could not spend is dropped rather
// than carried, so a long stall never turns into a spiral of catch-up frames.

#include "engine/core/world.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

class StepCounter : public ComponentOf<StepCounter> {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

struct FixedStep : ::testing::Test {
    VirtualClock clock;
    World world{&clock};
    StepCounter* counter = nullptr;
    void SetUp() override {
        counter = world.CreateObject("counter")->AddComponent<StepCounter>();
        Frame(0);  // the counter goes live; no time has passed
        counter->steps = 0;
    }
    // One frame `seconds` long; the fixed steps it ran.
    int Frame(double seconds) {
        const int before = counter ? counter->steps : 0;
        clock.Advance(seconds);
        world.Frame();
        return counter ? counter->steps - before : 0;
    }
};

TEST_F(FixedStep, ShortFramesAccumulateIntoWholeSteps) {
    ASSERT_FLOAT_EQ(world.GetTime().FixedDeltaTime(), 1.0f / 60);
    EXPECT_EQ(Frame(1.0 / 120), 0) << "half a step waits";
    EXPECT_EQ(Frame(1.0 / 120), 1) << "the second half completes it";
    EXPECT_EQ(Frame(1.0 / 60), 1);
    EXPECT_EQ(Frame(0.1), 6) << "a longer frame runs every step it covers";
    int total = 0;
    for (int i = 0; i < 30; ++i) total += Frame(1.0 / 90);
    EXPECT_EQ(total, 20) << "30 frames of 1/90 s are 20 steps of 1/60 s";
}

TEST_F(FixedStep, AStallRunsAtMostEightStepsAndDropsTheRest) {
    world.GetTime().SetMaximumDeltaTime(1);
    EXPECT_EQ(Frame(0.5), 8) << "30 steps were due: the cap holds";
    EXPECT_EQ(Frame(1.0 / 120), 0) << "what was not spent is dropped, not carried into the next frame";
    EXPECT_EQ(Frame(1.0 / 120), 1);
}

TEST_F(FixedStep, AFrameCountsAtMostTheMaximumDeltaTime) {
    world.GetTime().SetMaximumDeltaTime(0.05f);
    EXPECT_EQ(Frame(1.0), 3) << "a 1 s frame counts as 0.05 s of game time: three steps";
    EXPECT_NEAR(world.GetTime().GameTime(), 0.05, 1e-6);
}

}  // namespace
}  // namespace engine
