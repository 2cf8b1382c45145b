// The desktop pause overlay on the authored scene: Escape opens and closes it, nothing under it
// takes a press, its switches change the saved settings, and quit asks the window to close.

#include "tests/game/run/service_run_fixture.hpp"

#include "engine/ui/text.hpp"
#include "game/base/mng_sound.hpp"
#include "game/base/saved_progress.hpp"
#include "game/screens/pause_menu.hpp"

namespace trailshot::testing {
namespace {

class PauseMenuTest : public ServiceRunFixture {
protected:
    PauseMenu& Menu() { return *world.FindComponent<PauseMenu>(); }
    // The card's rows, in screen pixels (the card is centred on the 720 x 1280 screen).
    static constexpr engine::Vec2 kResume{360, 750}, kSound{360, 635}, kMusic{360, 520}, kQuit{360, 405};
};

TEST_F(PauseMenuTest, EscapeOpensTheOverlayThatTakesEveryPressAndResumeCloses) {
    Build(Level());
    ASSERT_NE(world.FindComponent<PauseMenu>(), nullptr);
    EXPECT_FALSE(Menu().Shown()) << "hidden until paused";
    PressKey(engine::Key::Escape);
    Step();
    ASSERT_TRUE(Menu().Shown());

    Click({360, 150});  // on the shade, where the play area lies beneath
    EXPECT_FALSE(Logic().isPlay) << "the first touch did not reach the game";
    EXPECT_TRUE(Ui().home->ActiveSelf());

    Click(kResume);
    EXPECT_FALSE(Menu().Shown());
    PressKey(engine::Key::Escape);
    Step();
    EXPECT_TRUE(Menu().Shown());
    PressKey(engine::Key::Escape);
    Step();
    EXPECT_FALSE(Menu().Shown()) << "Escape again carries on";
}

TEST_F(PauseMenuTest, SwitchesChangeTheSavedSettingsAndQuitAsksTheWindowToClose) {
    Build(Level());
    Menu().Show();
    Step();
    EXPECT_EQ(Menu().soundText->text, "SOUND: ON");
    Click(kSound);
    EXPECT_EQ(SavedProgress(*store).Get(saved::kSound), 0);
    EXPECT_FALSE(MngSound::checkSound);
    EXPECT_EQ(Menu().soundText->text, "SOUND: OFF");
    Click(kSound);
    EXPECT_TRUE(MngSound::checkSound);
    Click(kMusic);
    EXPECT_EQ(SavedProgress(*store).Get(saved::kMusic), 0);
    EXPECT_EQ(Menu().musicText->text, "MUSIC: OFF");
    EXPECT_FALSE(Menu().quitRequested);
    Click(kQuit);
    EXPECT_TRUE(Menu().quitRequested);
}

}  // namespace
}  // namespace trailshot::testing
