// The finish screen's shop button, lit when a fallen castle's new gun flies into it: pressed, it
// opens the shop over the finish, the win screen waits for the shop to close, and closing it
// goes back to the finish's end rather than to home.

#include "tests/game/screens/finish_fixture.hpp"

#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/base/saved_progress.hpp"

namespace trailshot::testing {
namespace {

class FinishShop : public FinishFixture {
protected:
    void SetUp() override {
        world.AddSystem<engine::UISystem>();
        FinishFixture::SetUp();
        resources.AddRoot(TRAILSHOT_ASSETS_DIR);  // the shipped catalogue
    }
    // A press and release where the player sees the button.
    void Press(const engine::Object& button) {
        ASSERT_TRUE(button.ActiveInHierarchy()) << button.Name();
        const engine::Vec2 at = engine::Canvas::CanvasToScreen(world, engine::FrameOf(button).Rect().center);
        PointerAt(at, engine::InputEvent::Type::Down);
        Step();
        PointerAt(at, engine::InputEvent::Type::Up);
        Step();
    }
};

TEST_F(FinishShop, TheShopButtonOpensTheShopOverTheFinishAndTheWinWaitsForIt) {
    CastleOnItsLastLegs();
    RunToFinish(2, 0);
    Ui().home->SetActive(false);  // as the first touch does (the fixture starts the run by itself)
    SelectAndLoad();
    PointerAt(CastlePoint());
    Step();
    Shoot().Shoot();
    ASSERT_TRUE(StepUntil([&] { return Logic().tower->hpVaule == 0; }, 5));
    ASSERT_TRUE(StepUntil([&] { return Shoot().newShop->ActiveInHierarchy(); }, 3)) << "the new gun landed";

    Press(*Shoot().shop);
    ASSERT_TRUE(Ui().shop->ActiveInHierarchy());
    EXPECT_FALSE(Shoot().newShop->ActiveSelf()) << "the new item is seen";
    EXPECT_EQ(SavedProgress(*store).Get(saved::kNewShop), 0) << "home shows no badge for it";
    StepSeconds(6);
    EXPECT_FALSE(Ui().win->ActiveSelf()) << "the win screen waits for the shop";
    EXPECT_FALSE(Shoot().Result().ended);

    Press(*Ui().shop->Find("Exit"));
    EXPECT_FALSE(Ui().shop->ActiveSelf());
    EXPECT_FALSE(Ui().home->ActiveSelf()) << "back to the finish, not to home";
    EXPECT_TRUE(Ui().win->ActiveSelf());
    EXPECT_TRUE(Shoot().Result().ended);
}

}  // namespace
}  // namespace trailshot::testing
