// The castle and the shooting screen together: every bullet is counted, and a castle brought down
// ends the phase itself with a tap-shot weapon (2 s after its gold lands) and leaves it to the
// screen with a drag weapon; the fall tells the screen which gun became buyable.

#include "tests/game/screens/finish_fixture.hpp"

#include "game/base/saved_progress.hpp"
#include "game/run/effects.hpp"

namespace trailshot::testing {
namespace {

class CastleFinishTest : public FinishFixture {
protected:
    // A castle of `level` one hit from falling: every part down but the keep, with 10 hp left.
    void CastleOnItsLastLegs(int level) {
        SavedProgress progress(*store);
        progress.Set(saved::kIndexTower, "0");
        progress.Set(saved::kLvTower, level);
        progress.Set(saved::kHpAttackLast, Tower::MaxHp(level) - 10);
        for (int i = 0; i < 4; ++i) progress.Set(saved::kHpLast, i, i == 3 ? 10 : 0);
    }
    Tower& Castle() { return *Logic().tower; }
    // Steps until the castle has fallen; the game time it fell at.
    double UntilFallen() {
        EXPECT_TRUE(StepUntil([&] { return Castle().hpVaule == 0; }, 5));
        return world.GetTime().GameTime();
    }
    void TapAtCastle() {
        PointerAt(CastlePoint());
        Step();
        Shoot().Shoot();
    }
};

TEST_F(CastleFinishTest, ATapShotWeaponThatBringsTheCastleDownEndsThePhaseAfterTheGold) {
    CastleOnItsLastLegs(0);
    RunToFinish(2, 0);
    SelectAndLoad();
    const int goldBefore = Logic().goldInGame;
    TapAtCastle();
    const double fell = UntilFallen();
    EXPECT_EQ(Logic().goldInGame, goldBefore + Tower::kFallGold);
    EXPECT_EQ(Shoot().Result().unlockedWeapon, 2);
    EXPECT_TRUE(Shoot().newGun->ActiveSelf()) << "the new-gun notice";
    EXPECT_TRUE(Shoot().shop->ActiveSelf());
    EXPECT_EQ(Shoot().Result().hits, 1) << "counted before its damage";

    // The coin flies for 1.3 s, then the castle waits 2 s before it ends the phase.
    const double coin = 0.8 + 0.5;
    StepSeconds(coin + Tower::kWinDelay - 0.2);
    EXPECT_FALSE(Shoot().Result().ended) << "still waiting at " << world.GetTime().GameTime() - fell << " s";
    ASSERT_TRUE(StepUntil([&] { return Shoot().Result().ended; }, 1));
    const double ended = world.GetTime().GameTime() - fell;
    EXPECT_NEAR(ended, coin + Tower::kWinDelay, 0.1);
    const FinishResult& r = Shoot().Result();
    EXPECT_EQ(r.outcome, "win");
    EXPECT_TRUE(r.fell);
    EXPECT_EQ(r.hpAfter, 0);
    EXPECT_FALSE(Ui().shootFinish->ActiveSelf());
}

TEST_F(CastleFinishTest, ADragWeaponLeavesTheEndToTheScreen) {
    CastleOnItsLastLegs(6);
    RunToFinish(2, 1);
    SelectAndLoad();
    AimAtCastle();
    Shoot().TapDown();
    Shoot().TapUp();
    UntilFallen();
    EXPECT_EQ(Shoot().Result().unlockedWeapon, -1) << "castle 7 makes gun 8 buyable: there is none to show";
    EXPECT_FALSE(Shoot().newGun->ActiveSelf());
    EXPECT_EQ(SavedProgress(*store).Get(saved::kWeaponUnlock, 8), 1);
    ASSERT_TRUE(StepUntil([&] { return Shoot().Result().ended; }, 10)) << "every bullet is accounted for";
    EXPECT_FALSE(Castle().IsInvoking("Win")) << "the castle does not end a drag weapon's phase";
    const FinishResult& r = Shoot().Result();
    EXPECT_EQ(r.hits + r.missed, r.fired);
    EXPECT_TRUE(r.fell);
    EXPECT_TRUE(Flying().empty());
}

}  // namespace
}  // namespace trailshot::testing
