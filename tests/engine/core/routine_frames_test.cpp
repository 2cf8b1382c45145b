// Coroutine frames come from a pool: a warm world starts routines without taking memory from the
// system, and a frame larger than the pool's reserve still works and is kept for the next one.

#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace engine {
namespace {

class Feeder : public ComponentOf<Feeder> {
public:
    std::vector<std::string> log;
    // A frame of ordinary size: parameters and a Ref live in it across the waits.
    Routine Feed(int slots, Ref<Feeder> target) {
        for (int i = 0; i < slots; ++i) co_await NextFrame();
        if (Feeder* t = target.Get()) t->log.push_back("fed " + std::to_string(slots));
    }
    // A frame well beyond the pool's reserve: the buffer must survive the wait.
    Routine Big(char fill) {
        std::array<char, 4096> buffer;
        buffer.fill(fill);
        co_await NextFrame();
        int same = 0;
        for (char c : buffer) same += c == fill ? 1 : 0;
        log.push_back(std::string(1, fill) + std::to_string(same));
    }
};

struct RoutineFrames : ::testing::Test {
    VirtualClock clock;
    World world{&clock};
    Feeder* feeder = nullptr;
    void SetUp() override {
        feeder = world.CreateObject("feeder")->AddComponent<Feeder>();
        Step();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(1.0 / 60);
            world.Frame();
        }
    }
};

TEST_F(RoutineFrames, AWarmWorldStartsRoutinesWithoutSystemMemory) {
    const RoutineFrameStats before = GetRoutineFrameStats();
    for (int round = 0; round < 3; ++round) {
        for (int slots = 1; slots <= 6; ++slots) feeder->StartRoutine(feeder->Feed(slots, feeder));
        Step(7);
    }
    const RoutineFrameStats after = GetRoutineFrameStats();
    EXPECT_EQ(after.systemAllocations, before.systemAllocations);
    EXPECT_EQ(after.reuses - before.reuses, 18);
    ASSERT_EQ(feeder->log.size(), 18u);
    EXPECT_EQ(feeder->log.front(), "fed 1");
    EXPECT_EQ(feeder->log.back(), "fed 6");
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineFrames, AFrameBeyondTheReserveRunsAndIsKeptForTheNext) {
    const RoutineFrameStats before = GetRoutineFrameStats();
    feeder->StartRoutine(feeder->Big('a'));
    feeder->StartRoutine(feeder->Big('b'));  // two at once: each has its own frame
    Step(2);
    EXPECT_EQ(feeder->log, (std::vector<std::string>{"a4096", "b4096"}));
    const RoutineFrameStats grown = GetRoutineFrameStats();
    EXPECT_LE(grown.systemAllocations - before.systemAllocations, 2);

    feeder->StartRoutine(feeder->Big('c'));
    Step(2);
    EXPECT_EQ(feeder->log.back(), "c4096");
    const RoutineFrameStats after = GetRoutineFrameStats();
    EXPECT_EQ(after.systemAllocations, grown.systemAllocations) << "the freed frame served the next";
    EXPECT_EQ(after.reuses - grown.reuses, 1);
}

}  // namespace
}  // namespace engine
