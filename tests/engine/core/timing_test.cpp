/*
 * Checks delayed calls, coroutine routines and tweens against a clock moved by hand at 60 frames
 * per second. The fixture's setup runs one frame, so each test starts at game time 1/60, and half
 * a second later is 30 frames on. The Timed component logs a name and the game time for its
 * events, and several tests step just short of a deadline and then onto it. Setting the time scale
 * to zero separates waits on game time from waits on real time.
 */
#include "engine/core/world.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

class Timed : public ComponentOf<Timed> {
public:
    std::vector<std::string> log;
    // Grows in step with log: at[i] is the game time at which log[i] was noted.
    std::vector<double> at;
    void Note(const std::string& s) {
        log.push_back(s);
        at.push_back(GetWorld().GetTime().GameTime());
    }
    Routine GameWait(double seconds) {
        co_await WaitForSeconds(seconds);
        Note("game");
    }
    Routine RealWait(double seconds) {
        co_await WaitForSecondsRealtime(seconds);
        Note("real");
    }
    Routine Frames() {
        Note("f0");
        co_await NextFrame();
        Note("f1");
        co_await NextFrame();
        Note("f2");
    }
    // Keeps the pointer across frames, so the bool must outlive the routine.
    Routine Until(const bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        Note("until");
    }
};

struct Timing : ::testing::Test {
    VirtualClock clock;
    World world{&clock};
    Timed* timed = nullptr;
    void SetUp() override {
        timed = world.CreateObject("t")->AddComponent<Timed>();
        Step();  // frame 1, game time 1/60
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(1.0 / 60);
            world.Frame();
        }
    }
};

TEST_F(Timing, DelayedCallFiresOnFirstFrameReachingItsTime) {
    timed->Invoke("Hide", 0.5f, [this] { timed->Note("hide"); });
    EXPECT_TRUE(timed->IsInvoking("Hide"));
    EXPECT_FALSE(timed->IsInvoking("Show"));
    // Asked at 1/60, the call is due at 31/60; 29 frames reach only 30/60 and the next one fires
    // it.
    Step(29);
    EXPECT_TRUE(timed->log.empty());
    Step();
    ASSERT_EQ(timed->log.size(), 1u);
    EXPECT_NEAR(timed->at[0], 31.0 / 60, 1e-9);
    EXPECT_FALSE(timed->IsInvoking("Hide"));
}

TEST_F(Timing, PendingCheckWorksAsDebounce) {
    int accepted = 0;
    auto touch = [&] {
        // While a call is pending further touches are dropped; the first touch after it has fired
        // is accepted and starts the wait anew.
        if (timed->IsInvoking("Block")) return;
        timed->Invoke("Block", 0.1f, [] {});
        ++accepted;
    };
    for (int frame = 0; frame < 30; ++frame) {  // a contact reported every frame for half a second
        touch();
        Step();
    }
    EXPECT_EQ(accepted, 5) << "one every 0.1 s (six frames)";
}

TEST_F(Timing, CancelByNameAndRepeatingCalls) {
    timed->Invoke("A", 0.1f, [this] { timed->Note("a"); });
    timed->Invoke("B", 0.1f, [this] { timed->Note("b"); });
    timed->CancelInvoke("A");
    int ticks = 0;
    timed->InvokeRepeating("Tick", 0.0f, 0.25f, [&] { ++ticks; });
    Step(60);
    EXPECT_EQ(timed->log, (std::vector<std::string>{"b"}));
    EXPECT_EQ(ticks, 5);  // 0, 0.25, 0.5, 0.75 and 1 s after asking
    timed->CancelInvoke("Tick");
    Step(60);
    EXPECT_EQ(ticks, 5);
}

TEST_F(Timing, DeactivatingOrDestroyingCancelsCallsAndRoutines) {
    timed->Invoke("Hide", 0.1f, [this] { timed->Note("hide"); });
    timed->StartRoutine(timed->GameWait(0.1));
    // Drops the pending call and the routine at once; activating the object again later does not
    // bring them back.
    timed->GetObject().SetActive(false);
    EXPECT_FALSE(timed->IsInvoking("Hide"));
    EXPECT_EQ(world.Routines().Count(), 0u);
    timed->Invoke("Late", 0.0f, [this] { timed->Note("late"); });
    EXPECT_EQ(timed->StartRoutine(timed->GameWait(0.1)), 0u) << "an inactive object starts nothing";
    timed->GetObject().SetActive(true);
    Step(30);
    EXPECT_TRUE(timed->log.empty());

    timed->Invoke("Hide", 0.1f, [this] { timed->Note("hide"); });
    timed->StartRoutine(timed->GameWait(0.1));
    // Destruction waits for the end of the frame, so the counts are checked after a Step.
    world.Destroy(&timed->GetObject());
    Step();
    EXPECT_EQ(world.GetScheduler().PendingCount(), 0u);
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(Timing, TimeScaleZeroStopsGameWaitsButNotRealWaits) {
    timed->StartRoutine(timed->GameWait(0.5));
    timed->StartRoutine(timed->RealWait(0.5));
    timed->Invoke("Lose", 0.5f, [this] { timed->Note("invoke"); });
    // Game time now stands still while the clock still moves: 60 frames let one real second pass,
    // enough for the real wait only. The later 30 frames at scale 1 supply the missing half
    // second.
    world.GetTime().SetTimeScale(0);
    Step(60);
    EXPECT_EQ(timed->log, (std::vector<std::string>{"real"}));
    world.GetTime().SetTimeScale(1);
    Step(30);
    EXPECT_EQ(timed->log, (std::vector<std::string>{"real", "invoke", "game"})) << "calls run before routines";
}

TEST_F(Timing, RoutineFramesConditionsAndStop) {
    timed->StartRoutine(timed->Frames());
    EXPECT_EQ(timed->log, (std::vector<std::string>{"f0"})) << "runs at once up to its first wait";
    Step();
    EXPECT_EQ(timed->log.back(), "f1");
    Step();
    EXPECT_EQ(timed->log.back(), "f2");

    bool flag = false;
    const RoutineId id = timed->StartRoutine(timed->Until(&flag));
    Step(3);
    EXPECT_EQ(timed->log.back(), "f2");
    flag = true;
    Step();
    EXPECT_EQ(timed->log.back(), "until");
    EXPECT_FALSE(world.Routines().IsRunning(id));

    const RoutineId stopped = timed->StartRoutine(timed->GameWait(0.1));
    timed->StopRoutine(stopped);
    // 20 frames are a third of a second, well past the 0.1 s wait, so a routine still alive would
    // have logged "game".
    Step(20);
    EXPECT_EQ(timed->log.back(), "until");
}

TEST_F(Timing, TweenReachesGoalAtFrameBoundaryAndCompletes) {
    Object& o = timed->GetObject();
    bool done = false;
    int steps = 0;
    world.Tweens().Move(o, {6, 0, 0}, 1.0f).OnUpdate([&] { ++steps; }).OnComplete([&] { done = true; });
    Step(30);
    EXPECT_NEAR(o.Position().x, 3.0f, 1e-4) << "linear: half way after half the time";
    // 59 of the 60 frames leave the tween unfinished; the last lands exactly on the goal and
    // counts as an update too.
    Step(29);
    EXPECT_FALSE(done);
    Step();
    EXPECT_TRUE(done);
    EXPECT_EQ(o.Position().x, 6.0f);
    EXPECT_EQ(steps, 60);
}

TEST_F(Timing, TweenDelayReadsStartValueWhenDelayIsOver) {
    Object& o = timed->GetObject();
    world.Tweens().MoveAxis(o, Tweens::Axis::Y, 10.0f, 0.5f).SetDelay(0.5f);
    Step(15);
    o.SetPosition({0, 4, 0});  // moved during the delay: the tween starts from here
    Step(15);
    EXPECT_NEAR(o.Position().y, 4.0f, 1e-4);
    Step(15);
    // Half the 0.5 s duration covers half the way from 4 to 10: 4 + 3 = 7.
    EXPECT_NEAR(o.Position().y, 7.0f, 1e-4);
    Step(15);
    EXPECT_EQ(o.Position().y, 10.0f);
}

TEST_F(Timing, TweenKillWithOrWithoutCompleting) {
    Object& o = timed->GetObject();
    int completions = 0;
    TweenRef a = world.Tweens().Scale(o, 3.0f, 1.0f).OnComplete([&] { ++completions; });
    Step(10);
    // False leaves the scale where it is and skips OnComplete; true, used below, jumps to the goal
    // and runs it once.
    a.Kill(false);
    EXPECT_FALSE(a.IsActive());
    const float frozen = o.LocalScale().x;
    Step(10);
    EXPECT_EQ(o.LocalScale().x, frozen);
    EXPECT_EQ(completions, 0);

    TweenRef b = world.Tweens().Scale(o, 5.0f, 1.0f).OnComplete([&] { ++completions; });
    Step(10);
    b.Kill(true);
    EXPECT_EQ(o.LocalScale().x, 5.0f);
    EXPECT_EQ(completions, 1);
    b.Kill(true);  // a dead handle is harmless
    EXPECT_EQ(completions, 1);
}

TEST_F(Timing, TweenDiesWithItsTargetAndRealtimeTweensIgnoreTimeScale) {
    Object* victim = world.CreateObject("victim");
    bool completed = false;
    world.Tweens().Move(*victim, {1, 1, 1}, 0.2f).OnComplete([&] { completed = true; });
    world.Destroy(victim);
    // 30 frames are 0.5 s, past the tween's 0.2 s, so it would have completed had its target
    // lived.
    Step(30);
    EXPECT_FALSE(completed);
    EXPECT_EQ(world.Tweens().ActiveCount(), 0u);

    float value = 0;
    world.Tweens().Float(timed->GetObject(), [&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f).SetRealtime();
    world.GetTime().SetTimeScale(0);
    Step(30);
    EXPECT_EQ(value, 1.0f);
}

}  // namespace
}  // namespace engine
