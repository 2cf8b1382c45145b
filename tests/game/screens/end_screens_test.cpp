// The end-of-level screens on the authored scene: the win screen reached from a finish, the bonus
// meter, the lose screen's revive, skip and retry, the extra-turn offer. Without the ad
// controller in the world every rewarded ad is granted at once.

#include "game/base/saved_progress.hpp"
#include "game/screens/bonus_win.hpp"
#include "game/screens/end_screen_kit.hpp"
#include "game/screens/extra_turn.hpp"
#include "game/screens/lose_screen.hpp"
#include "game/screens/win_screen.hpp"
#include "game/run/guns.hpp"
#include "game/run/ui_play.hpp"
#include "tests/game/screens/finish_fixture.hpp"

#include <gtest/gtest.h>

namespace trailshot::testing {
namespace {

// Plays the screens that close a level and checks what each one shows and what it writes to the
// saved progress. ShootOut takes the long way, through the run, the weapon choice and an emptied
// gun, while other tests build a level and switch the screen on by hand with the values they need
// already in place. The accessors fetch a screen's component from the current scene, so Build
// comes first. Gold passes from the run's own count through the win screen into the saved total,
// and timed buttons are reached by stepping just past their delay.
TEST(WinMultiplier, ReadsTheZoneTheArrowStoppedIn) {
    // The zones are symmetric around 0 and include their outer edge: 8 still pays 5 and 8.01 pays
    // 3, 18.84 still pays 3 and 18.85 pays 2.
    const std::pair<float, int> cases[] = {{0, 5}, {8, 5}, {-8, 5}, {8.01f, 3}, {18.84f, 3}, {-18.84f, 3},
                                           {18.85f, 2}, {-28.9f, 2}};
    for (const auto& [angle, multiplier] : cases) EXPECT_EQ(Win::Multiplier(angle), multiplier) << angle;
}

// The accessors dereference the component lookup directly, so the authored scene must be built and
// carry that component. They look it up again at each call, which keeps them valid when a test
// builds a second level.
class EndScreensTest : public FinishFixture {
protected:
    // A fresh view over the one store at each call, so a value the game wrote a step ago is what
    // the test reads.
    SavedProgress Saved() { return SavedProgress(*store); }
    Win& WinScreen() { return *Ui().win->GetComponent<Win>(); }
    BonusWin& Bonus() { return *Ui().bonusWin->GetComponent<BonusWin>(); }
    Lose& LoseScreen() { return *Ui().lose->GetComponent<Lose>(); }
    ExtraTurn& Extra() { return *Ui().extraTurn->GetComponent<ExtraTurn>(); }
    // A finish with `chain` bullets, shot out at the castle; the castle stands after it.
    void ShootOut(int chain) {
        // Weapon 0 is a tap-shot one, which TapOutTheLoad needs.
        RunToFinish(chain, 0);
        SelectAndLoad();
        TapOutTheLoad();
        // Either screen ends the wait, and the caller checks which one came. A failed assertion
        // here leaves just this helper, so callers assert the screen again before they use it.
        ASSERT_TRUE(StepUntil([&] { return Ui().extraTurn->ActiveSelf() || Ui().win->ActiveSelf(); }, 10));
    }
    // The run's gold is put in place before the screen opens, and the step gives the screen one
    // frame before the test looks at it.
    void OpenWin(int runGold) {
        Logic().goldInGame = runGold;
        Ui().win->SetActive(true);
        Step();
    }
};

TEST_F(EndScreensTest, AStandingCastleIsOfferedOneMoreTurnAndTheSecondEndsOnTheWinScreen) {
    ShootOut(3);
    ASSERT_TRUE(Ui().extraTurn->ActiveSelf());
    EXPECT_FALSE(Extra().noThank->ActiveSelf()) << "no thanks comes 3 s later";
    StepSeconds(3.1);
    EXPECT_TRUE(Extra().noThank->ActiveSelf());
    // Read before the extra turn starts, to compare with the castle that the second load meets.
    const int hp = Shoot().TowerHp();
    Extra().Extra();
    EXPECT_FALSE(Ui().extraTurn->ActiveSelf());
    EXPECT_TRUE(Ui().shootFinish->ActiveSelf());
    EXPECT_EQ(Shoot().count, Shoot().Result().loaded) << "the same load again";
    EXPECT_EQ(Shoot().TowerHp(), hp) << "the castle keeps its damage";
    // The same castle is shot at again and still stands, but this time the win screen follows: the
    // offer is made once per finish.
    TapOutTheLoad();
    ASSERT_TRUE(StepUntil([&] { return Ui().win->ActiveSelf(); }, 10));
    EXPECT_FALSE(Ui().extraTurn->ActiveSelf());
}

TEST_F(EndScreensTest, NoThanksOnTheExtraTurnGoesToTheWinScreen) {
    ShootOut(2);
    ASSERT_TRUE(Ui().extraTurn->ActiveSelf());
    // Just past the 3 s after which the button appears, so the test presses what a player could
    // press.
    StepSeconds(3.1);
    Extra().NoThank();
    EXPECT_TRUE(Ui().win->ActiveSelf());
    EXPECT_EQ(Shoot().Result().outcome, "win");
}

TEST_F(EndScreensTest, TheWinScreenAdvancesTheLevelAtOnceAndBanksTheRunGoldWithTheIncome) {
    Build(Level(), 0);
    // Income level 2 adds 2 x 10 to the 37 collected, which makes 57; with the 100 already saved
    // the total becomes 157.
    Saved().Set(saved::kLvIncome, 2);
    Saved().Set(saved::kGold, 100);
    OpenWin(37);
    EXPECT_EQ(Saved().Get(saved::kLvCurrent), 2) << "passed the moment the screen opens";
    EXPECT_EQ(Saved().Get(saved::kIndexLv), 2);
    EXPECT_EQ(WinScreen().RunGold(), 57) << "10 per income level";
    EXPECT_EQ(WinScreen().coinCollection->text, "57");
    EXPECT_EQ(Saved().Get(saved::kGold), 100) << "nothing banked before a button";
    EXPECT_FALSE(WinScreen().noThank->ActiveSelf());
    // Long enough for the three stars, yet short of the 3 s at which the no-thanks button appears;
    // the 2.1 s further down carry the clock past it.
    StepSeconds(1.0);
    int stars = 0;
    for (auto& s : WinScreen().star) stars += s->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(stars, 3) << "the run ended with power";
    StepSeconds(2.1);
    ASSERT_TRUE(WinScreen().noThank->ActiveSelf());
    WinScreen().NoThank();
    EXPECT_EQ(Saved().Get(saved::kGold), 157);
    EXPECT_FALSE(Ui().win->ActiveSelf());
    EXPECT_TRUE(Ui().bonusWin->ActiveSelf());
    // The screen is already closed here. Paying again would make it 214.
    WinScreen().NoThank();
    EXPECT_EQ(Saved().Get(saved::kGold), 157) << "a screen left pays once";
}

TEST_F(EndScreensTest, AWinWithNothingCollectedPaysNothingYetAdvances) {
    Build(Level(), 0);
    // With no gold collected and no income level, the multiplier has nothing to work on: whatever
    // the zone, the product is 0, and the level has still moved from 1 to 2.
    OpenWin(0);
    WinScreen().Bonus();
    EXPECT_EQ(Saved().Get(saved::kGold), 0);
    EXPECT_EQ(Saved().Get(saved::kLvCurrent), 2);
    EXPECT_TRUE(Ui().bonusWin->ActiveSelf());
}

TEST_F(EndScreensTest, TheBonusStopsTheArrowAndPaysItsMultiplier) {
    Build(Level(), 0);
    OpenWin(10);
    StepSeconds(0.5);  // 25 degrees: the x2 zone
    // Read before the press, so the payout is compared with the zone the arrow really stood in. At
    // about 25 it is past 18.84, so 10 gold pays 20.
    const float angle = WinScreen().AngleArrow();
    EXPECT_NEAR(angle, 25, 1.5);
    WinScreen().Bonus();
    EXPECT_EQ(WinScreen().DirArrow(), 0);
    EXPECT_EQ(Saved().Get(saved::kGold), 10 * Win::Multiplier(angle));
    // The arrow swings back after passing 28.5.
    Ui().bonusWin->SetActive(false);
}

TEST_F(EndScreensTest, TheArrowTurnsPastItsBounds) {
    Build(Level(), 0);
    OpenWin(10);
    // 25 degrees in 0.5 s is 50 a second, so the arrow meets 28.5 after about 0.57 s and is on its
    // way back by 0.7 s. The extra degree in the check leaves room for the step that carries it
    // over the bound.
    StepSeconds(0.7);
    EXPECT_EQ(WinScreen().DirArrow(), -1) << WinScreen().AngleArrow();
    EXPECT_LT(WinScreen().AngleArrow(), 28.5f + 1.0f);
    // From about 22 degrees it needs roughly 1 s to reach the other bound, so after 1.2 s it is
    // already swinging up again.
    StepSeconds(1.2);
    EXPECT_EQ(WinScreen().DirArrow(), 1) << WinScreen().AngleArrow();
}

// One path through the bonus meter, in percent: what was saved before the screen opens, whether
// the speed-up is used, and what is saved at two moments after it.
struct MeterCase {
    int before;
    bool accelerate;
    int storedAfterReward;  // right after the fill is asked for
    // Back to 0 when the meter filled up, because a full meter is traded for the gift and the next
    // one starts empty.
    int storedAtRest;
    bool gift;
};

class BonusMeterTest : public EndScreensTest, public ::testing::WithParamInterface<MeterCase> {};

TEST_P(BonusMeterTest, FillsStoresAndOffersTheGift) {
    const MeterCase c = GetParam();
    Build(Level(), 0);
    // Saved before the screen is switched on, since opening it adds to this value.
    Saved().Set(saved::kBonusWin, c.before);
    Ui().bonusWin->SetActive(true);
    Step();
    if (c.accelerate) {
        // The speed-up comes after the opening's own 20 is in: 60 has become 80 by now, and 50
        // more stops at the cap of 100.
        StepSeconds(0.5);
        Bonus().Accelerate();
        EXPECT_EQ(Saved().Get(saved::kBonusWin), c.storedAfterReward);
        EXPECT_FLOAT_EQ(Bonus().accelerate->color.a, 0.5f) << "used up";
        // The case that starts at 0 is the telling one: a second speed-up would lift 70 to 100,
        // while in the case that starts at 60 the cap would hide it.
        Bonus().Accelerate();
        EXPECT_EQ(Saved().Get(saved::kBonusWin), c.storedAfterReward) << "one speed-up per screen";
    } else {
        EXPECT_EQ(Saved().Get(saved::kBonusWin), c.storedAfterReward);
    }
    StepSeconds(0.5);
    EXPECT_EQ(Saved().Get(saved::kBonusWin), c.storedAtRest);
    EXPECT_EQ(Bonus().openGift->ActiveSelf(), c.gift);
    // With a gift the saved value is already 0 while the readout stays at 100%, so the two are
    // compared separately.
    EXPECT_EQ(Bonus().percentText->text, std::to_string(c.gift ? 100 : c.storedAtRest) + "%");
    // Past the 3 s delay of the way out. Which button appears depends on the gift: one gives the
    // gift up, the other just leaves.
    StepSeconds(3.1);
    EXPECT_EQ(Bonus().loseGift->ActiveSelf(), c.gift);
    EXPECT_EQ(Bonus().noThank->ActiveSelf(), !c.gift);
}

// Opening adds 20 and the speed-up 50: 0 gives 20, 80 gives 100, 60 gives 130 capped to 100, and 0
// with the speed-up gives 70. The two that reach 100 bring the gift.
INSTANTIATE_TEST_SUITE_P(Meter, BonusMeterTest,
                         ::testing::Values(MeterCase{0, false, 20, 20, false}, MeterCase{80, false, 100, 0, true},
                                           MeterCase{60, true, 100, 0, true}, MeterCase{0, true, 70, 70, false}));

TEST_F(EndScreensTest, TheGiftFliesToTheReadoutAndPays1000) {
    Build(Level(), 0);
    // 80 plus the opening 20 fills the meter, which is what puts the gift on offer.
    Saved().Set(saved::kBonusWin, 80);
    Saved().Set(saved::kGold, 5);
    Ui().bonusWin->SetActive(true);
    StepSeconds(0.5);
    Bonus().OpenGift();
    EXPECT_FALSE(Bonus().openGift->ActiveSelf());
    EXPECT_TRUE(Bonus().goldReward->ActiveSelf());
    EXPECT_FALSE(Bonus().fillGift->GetObject().ActiveInHierarchy()) << "the meter makes way";
    // Asked through the hierarchy, because hiding a parent is enough to take the box off the
    // screen.
    EXPECT_FALSE(Ui().bonusWin->Find("Meter/Gift")->ActiveInHierarchy()) << "the closed gift box with it";
    // The gold is saved once the flight is over: 5 + 1000.
    StepSeconds(1.2);
    EXPECT_EQ(Saved().Get(saved::kGold), 1005);
    EXPECT_EQ(LevelEnd(world), "win");
}

TEST_F(EndScreensTest, ReviveStepsBackOntoTheCentreLineAndTakesThePistolOffTheRoad) {
    // The pistol wants 3 bullets and the run has none, so the runner loses at z 15.
    Build(Level(R"(, "square": [{"pos": {"x": 0, "y": 0, "z": 40}, "angle": 0, "hp": 3}],
        "gunBarrier1": [{"index": 1, "pos": {"x": 4.5, "y": 0, "z": 15}, "angle": 0, "isLeft": false,
                         "targetCount": 3, "target": {"type": 1, "index": 0}}])"),
          0);
    Start();
    ASSERT_TRUE(StepUntil([&] { return Ui().lose->ActiveSelf(); }, 20)) << "no bullet for the pistol";
    ASSERT_TRUE(Runner().barrier);
    // Kept before the revive, so the last check does not depend on the runner still pointing at
    // this gun.
    engine::Object* pistol = Runner().barrier.Get();
    StepSeconds(3.1);
    EXPECT_TRUE(LoseScreen().tryAgain->ActiveSelf());
    const engine::Vec3 at = RunnerObject().Position();
    // The offset from the centre line that the revive must keep: it moves the runner 3 back along
    // z and puts x at 0.5.
    Runner().xGround = 0.5f;
    LoseScreen().Revive();
    EXPECT_FALSE(Ui().lose->ActiveSelf());
    EXPECT_TRUE(RunnerObject().ActiveSelf());
    EXPECT_TRUE(Hud()->holdAndDrag->ActiveSelf());
    EXPECT_NEAR(RunnerObject().Position().z, at.z - 3, 1e-3);
    EXPECT_NEAR(RunnerObject().Position().x, 0.5f, 1e-3);
    EXPECT_EQ(Runner().dirMove, 1);
    EXPECT_FALSE(Runner().isTurn);
    EXPECT_FALSE(pistol->ActiveInHierarchy()) << "that gun is off the road";
}

// Two guns a few metres apart: the runner feeds the first, runs dry at the second, and a revive
// takes off the road exactly the gun it stopped at (a pistol, or a magazine with its revolver),
// so the revived runner runs on past it.
TEST_F(EndScreensTest, ReviveTakesOffTheGunTheRunnerStoppedAtWhenTwoStandClose) {
    // The list is left open on purpose: one case appends a second pistol before closing it, the
    // other closes it and adds a magazine.
    const std::string pistolFirst = R"("gunBarrier1": [{"index": 0, "pos": {"x": 4.5, "y": 0, "z": 15}, "angle": 0, "isLeft": false,
                                                        "targetCount": 2, "target": {"type": 1, "index": 0}})";
    struct Case {
        const char* name;
        std::string more;
        bool magazine;  // the second gun is a magazine
    };
    // The second gun stands at z 22 in both cases, and the targets at z 60 and 70 lie well beyond
    // the stretch the revived runner has to cover.
    const Case cases[] = {
        {"pistol then pistol",
         R"(, "square": [{"pos": {"x": 0, "y": 0, "z": 60}, "angle": 0, "hp": 3}, {"pos": {"x": 0, "y": 0, "z": 70}, "angle": 0, "hp": 3}], )" +
             pistolFirst +
             R"(, {"index": 0, "pos": {"x": 4.5, "y": 0, "z": 22}, "angle": 0, "isLeft": false,
                   "targetCount": 2, "target": {"type": 1, "index": 1}}])",
         false},
        {"pistol then magazine",
         R"(, "square": [{"pos": {"x": 0, "y": 0, "z": 60}, "angle": 0, "hp": 3}],
              "boss": [{"pos": {"x": 0, "y": 0, "z": 70}, "angle": 0, "count": 10}], )" +
             pistolFirst + R"(],
              "magazineGuns": [{"index": 0, "pos": {"x": 0, "y": 0, "z": 22}, "angle": 0}],
              "gunBarrier2": [{"index": 0, "pos": {"x": 5, "y": 0, "z": 28}, "angle": 0,
                               "target": {"type": 3, "index": 0}, "magazine": [0]}])",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(Level(c.more), 3);  // two for the first gun, one short for the second
        Start();
        ASSERT_TRUE(StepUntil([&] { return Ui().lose->ActiveSelf(); }, 20)) << "dry at the second gun";
        GunBarrier1& first = *Pool().gunBarrier1s.at(0);
        // Both kinds are handled through their common base, so the checks below read the same for
        // either.
        FedGun& second = c.magazine ? static_cast<FedGun&>(*Pool().magazineGuns.at(0)) : *Pool().gunBarrier1s.at(1);
        EXPECT_EQ(Runner().barrier.Get(), &second.GetObject()) << "the runner remembers the gun itself";
        const float stoppedAt = RunnerObject().Position().z;
        EXPECT_NEAR(stoppedAt, second.GetObject().Position().z, 3) << "it stopped at the second gun";

        LoseScreen().Revive();
        EXPECT_FALSE(second.GetObject().ActiveSelf()) << "the gun it stopped at is off the road";
        if (c.magazine) {
            std::vector<GunBarrier2*> revolvers;
            // The search must include inactive objects, as the revolver is expected to be switched
            // off already and still has to be found.
            Pool().barrierParent->GetComponentsInChildren<GunBarrier2>(revolvers, true);
            ASSERT_EQ(revolvers.size(), 1u);
            EXPECT_FALSE(revolvers[0]->GetObject().ActiveSelf()) << "and its revolver";
        }
        EXPECT_EQ(first.filledAtLoss, -1) << "the first gun was fed and fired, not lost at";
        Start();
        // 8 m past z 22 is z 30, which in the magazine case is also beyond the revolver at z 28.
        ASSERT_TRUE(StepUntil([&] { return RunnerObject().Position().z > second.GetObject().Position().z + 8; }, 10))
            << "the revived runner runs on past it";
        EXPECT_FALSE(Ui().lose->ActiveSelf());
        EXPECT_EQ(Runner().dirMove, 1);
    }
}

TEST_F(EndScreensTest, ReviveAlongXStepsBackTowardPositiveX) {
    Build(Level(), 2);
    // The state of a runner that lost on a stretch running toward negative x, set by hand.
    // Stepping back therefore adds 3 to x, 10 to 13, and the offset from the centre line applies
    // to z, which goes from 4 to 2.
    Runner().dirTurn = {1, -1};
    RunnerObject().SetPosition({10, 0, 4});
    Runner().xGround = 2;
    Runner().dirMove = 0;
    RunnerObject().SetActive(false);
    Ui().lose->SetActive(true);
    Step();
    LoseScreen().Revive();
    EXPECT_NEAR(RunnerObject().Position().x, 13, 1e-3);
    EXPECT_NEAR(RunnerObject().Position().z, 2, 1e-3);
}

TEST_F(EndScreensTest, SkipAdvancesWithoutGoldAndTryAgainKeepsTheLevel) {
    Build(Level(), 0);
    Saved().Set(saved::kIndexLv, 9);
    // Gold from the lost run, there to show that a skip does not bank it.
    Logic().goldInGame = 40;
    Ui().lose->SetActive(true);
    Step();
    LoseScreen().Skip();
    EXPECT_EQ(Saved().Get(saved::kIndexLv), 2) << "file 9 wraps to 2, as a win does";
    EXPECT_EQ(Saved().Get(saved::kLvCurrent), 2);
    EXPECT_EQ(Saved().Get(saved::kGold), 0);
    EXPECT_EQ(LevelEnd(world), "skip");

    // Called after the skip, so the saved level is already 2; a retry must leave it there and
    // record its own ending in place of the skip.
    LoseScreen().TryAgain();
    EXPECT_EQ(Saved().Get(saved::kLvCurrent), 2);
    EXPECT_EQ(static_cast<int>(UIPlay::countTurn), -1) << "a retry starts at the first track piece";
    EXPECT_EQ(LevelEnd(world), "retry");
}

}  // namespace
}  // namespace trailshot::testing
