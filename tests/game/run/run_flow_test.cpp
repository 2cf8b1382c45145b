// The run's flow through the screens: the first touch and the touches after it, the replay button
// with and without a turn checkpoint, the delayed lose screen under a stopped clock, and the
// sound and music switches.

#include "tests/game/run/service_run_fixture.hpp"

#include "engine/ui/text.hpp"
#include "game/base/saved_progress.hpp"
#include "game/base/sound_index.hpp"

namespace trailshot::testing {
namespace {

class RunFlowTest : public ServiceRunFixture {
protected:
    engine::Audio& Out() { return audio; }
};

// The first touch starts the level (event, HUD, music fade); touches during the run only steer.
TEST_F(RunFlowTest, ATouchDuringTheRunReachesOnlyTheRunner) {
    Build(Level());
    ASSERT_TRUE(Ui().home->ActiveSelf());
    StepSeconds(1.2);
    ASSERT_TRUE(Out().IsMusicPlaying()) << "music plays under the home screen";

    TouchDown();
    Step();
    EXPECT_EQ(Events(), std::vector<std::string>{"start_level_001"});
    EXPECT_FALSE(Ui().home->ActiveSelf());
    EXPECT_TRUE(Hud()->ui->ActiveSelf());
    EXPECT_TRUE(Logic().isPlay);
    EXPECT_TRUE(Runner().IsTap());
    StepSeconds(1.1);
    EXPECT_FALSE(Out().IsMusicPlaying()) << "the first touch fades the music out";
    TouchUp();
    Step();
    EXPECT_FALSE(Runner().IsTap());

    // Music brought back (as the settings screen would) must survive later touches.
    MngSound::ins->PlayMusic();
    StepSeconds(1.1);
    ASSERT_FLOAT_EQ(Out().MusicVolume(), 1);
    const float x = RunnerObject().Position().x;
    TouchDown();
    Step();
    TouchMove(540);
    StepSeconds(1.1);
    EXPECT_TRUE(Runner().IsTap());
    EXPECT_NEAR(RunnerObject().Position().x - x, 1.6f, 0.05f) << "the touch steers";
    EXPECT_EQ(Events().size(), 1u) << "no second start event";
    EXPECT_TRUE(Out().IsMusicPlaying());
    EXPECT_FLOAT_EQ(Out().MusicVolume(), 1);
}

// The replay button, top left of the HUD (80, 80 from the corner on the 720 x 1280 canvas).
constexpr engine::Vec2 kReplayButton{80, 1280 - 80};
const char* kRightTurn = R"(, {"index": 10, "pos": {"x": 0, "y": 0, "z": 20}})";

class ReplayTest : public RunFlowTest {
protected:
    // Steps through the loading scene until a new gameplay scene replaces `before`'s.
    bool Reloaded(Mng* before) {
        const bool ok = StepUntil([&] { return Mng::ins && Mng::ins != before && Mng::ins->logic->player; }, 5);
        Step();
        return ok;
    }
};

TEST_F(ReplayTest, BeforeTheFirstTurnTheLevelStartsAgainFromItsStart) {
    Build(Level("", kRightTurn));
    TouchDown();
    StepSeconds(1.5);
    ASSERT_GT(RunnerObject().Position().z, 6);
    Mng* before = Mng::ins;
    Click(kReplayButton);
    EXPECT_EQ(UIPlay::countTurn, -1) << "no checkpoint before the first turn";
    EXPECT_EQ(Sounds().back(), sound::kButton);
    ASSERT_TRUE(Reloaded(before));
    EXPECT_EQ(UIPlay::countTurn, -1);
    EXPECT_EQ(Runner().countTurn, 0);
    EXPECT_NEAR(RunnerObject().Position().z, 0, 0.5f);
    EXPECT_TRUE(Ui().home->ActiveSelf()) << "the level waits for its first touch again";
}

TEST_F(ReplayTest, AfterATurnTheBuilderRestartsAtThatTurn) {
    Build(Level("", kRightTurn));
    TouchDown();
    ASSERT_TRUE(StepUntil([&] { return Runner().countTurn == 1 && !Runner().isTurn; }));
    StepSeconds(0.5);
    Mng* before = Mng::ins;
    Click(kReplayButton);
    EXPECT_EQ(UIPlay::countTurn, 1);
    ASSERT_TRUE(Reloaded(before));
    EXPECT_EQ(UIPlay::countTurn, -1) << "the builder uses the checkpoint once";
    // Eight units short of the turn on the stretch that leads into it, ready to take it again.
    const engine::Vec3 at = RunnerObject().Position();
    EXPECT_NEAR(at.x, 0, 1e-3f);
    EXPECT_NEAR(at.z, 12, 1e-3f);
    EXPECT_EQ(Runner().countTurn, 0);
    EXPECT_EQ(Runner().dirTurn, (TurnDirection{-1, 1}));
    TouchDown();
    ASSERT_TRUE(StepUntil([&] { return Runner().countTurn == 1 && !Runner().isTurn; }, 3));
    EXPECT_FLOAT_EQ(Runner().Heading(), 90);
}

// The lose screen waits 1 s of game time: while the time scale is 0 (an advert) it waits on.
TEST_F(RunFlowTest, TheDelayedLoseScreenStandsStillWhileTimeIsStopped) {
    Build(Level(R"(, "nail": [{)" + Pos(0, 5) + "}]"), 0);
    Start();
    ASSERT_TRUE(StepUntil([&] { return !RunnerObject().ActiveSelf(); }));
    world.GetTime().SetTimeScale(0);
    StepSeconds(3);
    EXPECT_FALSE(Ui().lose->ActiveSelf());
    world.GetTime().SetTimeScale(1);
    StepSeconds(0.9);
    EXPECT_FALSE(Ui().lose->ActiveSelf());
    StepSeconds(0.15);
    EXPECT_TRUE(Ui().lose->ActiveSelf());
}

// Saved "Sound" silences the effects; the music follows saved "Music" on its own.
struct Switches {
    int sound, music;
};

class SoundSwitchTest : public RunFlowTest, public ::testing::WithParamInterface<Switches> {};

TEST_P(SoundSwitchTest, EffectsFollowSoundAndMusicFollowsMusic) {
    const Switches s = GetParam();
    store->SetInt(saved::kSound.name, s.sound);
    store->SetInt(saved::kMusic.name, s.music);
    const std::string items = R"(, "itemBullet": [{)" + Pos(0, 3) + R"(, "angle": {"x": 0, "y": 0, "z": 0}}, {)" +
                              Pos(0, 4) + R"(, "angle": {"x": 0, "y": 0, "z": 0}}])";
    Build(Level(items), 1);
    StepSeconds(1.2);
    EXPECT_EQ(Out().IsMusicPlaying(), s.music == 1) << "music under the home screen";
    TouchDown();
    ASSERT_TRUE(StepUntil([&] { return Runner().bullets.size() == 3; }));
    EXPECT_EQ(CountSound(sound::kPickup), s.sound == 1 ? 2 : 0);
    if (s.sound == 0) {
        EXPECT_TRUE(Sounds().empty());
    }
    StepSeconds(1.1);
    EXPECT_FALSE(Out().IsMusicPlaying()) << "faded out by the first touch, or never started";
}

INSTANTIATE_TEST_SUITE_P(Settings, SoundSwitchTest,
                         ::testing::Values(Switches{1, 1}, Switches{0, 1}, Switches{1, 0}, Switches{0, 0}),
                         [](const ::testing::TestParamInfo<Switches>& param) {
                             return "Sound" + std::to_string(param.param.sound) + "Music" +
                                    std::to_string(param.param.music);
                         });

// The frame-rate readout is for developers: hidden until F3, a whole number, hidden again by F3.
TEST_F(RunFlowTest, F3ShowsAndHidesAWholeNumberFrameRate) {
    Build(Level());
    engine::Object* fps = Ui().texFPS.Get();
    ASSERT_NE(fps, nullptr);
    Step(90);
    EXPECT_FALSE(fps->ActiveSelf()) << "off by default";
    PressKey(engine::Key::F3);
    Step(2);
    ASSERT_TRUE(fps->ActiveSelf());
    EXPECT_EQ(fps->GetComponent<engine::Text>()->text, "FPS: 60");
    PressKey(engine::Key::F3);
    Step();
    EXPECT_FALSE(fps->ActiveSelf());
}

}  // namespace
}  // namespace trailshot::testing
