// The finish weapon select on a real run: browsing the rack, unlocking, and the load-in that
// hands the chain to the shooting screen.

#include "tests/game/screens/finish_fixture.hpp"

#include "game/run/look.hpp"

namespace trailshot::testing {
namespace {

using SelectWeaponTest = FinishFixture;

// With nothing collected the chain is empty, yet the head bullet still loads, so the load is the
// chain length plus one: 0 + 1 = 1.
TEST_F(SelectWeaponTest, AnEmptyChainLoadsOnlyTheHeadBullet) {
    RunToFinish(0);
    ASSERT_TRUE(Runner().bullets.empty());
    SelectAndLoad();
    EXPECT_EQ(Counter(), "1");
    EXPECT_EQ(Shoot().count, 1);
    EXPECT_EQ(Shoot().countLast, 1);
    EXPECT_FALSE(RunnerObject().ActiveSelf()) << "the runner is gone into the gun";
    // The -1 default tells a saved weapon 0 from a key that was not written.
    EXPECT_EQ(store->GetInt("WeaponUse", -1), 0);
}

// Watches the load-in step by step instead of calling SelectAndLoad, since the order of the
// counter texts and the moment each bullet disappears are what matter here.
TEST_F(SelectWeaponTest, TheCounterCountsEveryBulletIntoTheGunAndEndsOnePastTheChain) {
    RunToFinish(3);
    ASSERT_EQ(Runner().bullets.size(), 3u);
    GunFinish* gun = Rack().Gun(0);
    // Read before Select, because the load-in changes the gun's scale.
    const float scale = gun->GetObject().LocalScale().x;
    const double selected = clock.Now();
    Select().Select();
    EXPECT_FALSE(Ui().selectWeapon->ActiveSelf());
    std::vector<std::string> seen;
    std::vector<double> arrivals;
    std::size_t hidden = 0;
    // The condition doubles as the recorder: each check notes a changed counter text and the time
    // when more chain bullets are hidden than before. It is met once the shooting screen opens.
    ASSERT_TRUE(StepUntil([&] {
        if (!Counter().empty() && (seen.empty() || seen.back() != Counter()))
            seen.push_back(Counter());
        std::size_t nowHidden = 0;
        for (auto& b : Runner().bullets) nowHidden += b->GetObject().ActiveSelf() ? 0 : 1;
        // Two bullets hidden between the same two checks would add one arrival, so the size check
        // below also proves they go in one by one.
        if (nowHidden > hidden) arrivals.push_back(clock.Now() - selected);
        hidden = nowHidden;
        return Ui().shootFinish->ActiveSelf();
    }));
    // "1" for the head, "1" again for chain bullet 0, then 2; the last step shows 3 and at once 4.
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "4"}));
    ASSERT_EQ(arrivals.size(), 3u);
    for (std::size_t s = 0; s < 3; ++s) EXPECT_NEAR(arrivals[s], 0.2 * (s + 1), 0.05) << "bullet " << s;
    EXPECT_EQ(Shoot().count, 4);
    // Three chain bullets and the head make four growth steps, 0.02 * 4 = 0.08 in all.
    EXPECT_NEAR(gun->GetObject().LocalScale().x, scale + 0.02f * 4, 0.01f) << "the gun grows about 0.02 per bullet";
    EXPECT_NEAR(gun->GetObject().LocalEulerAngles().y, 0, 0.5f) << "the gun turned to the castle";
}

// Guns stand 9.5 apart along x, so weapon 3 puts the rack at 3 * 9.5 = 28.5.
TEST_F(SelectWeaponTest, TheRackStartsAtTheSavedWeaponAndASecondSlideCancelsTheFirst) {
    RunToFinish(0, 3);
    EXPECT_FLOAT_EQ(Rack().GetObject().LocalPosition().x, 28.5f);
    EXPECT_FLOAT_EQ(Rack().GetObject().LocalPosition().y, 2.58f);
    EXPECT_EQ(Select().nameWeaponText->text, Select().guns[3].name);

    int ends = 0;
    // The counter takes the place of the slide-end action set before, so the name has to be
    // checked above this line.
    Rack().onSlideEnd = engine::Action::Lambda([&] { ++ends; });
    Rack().Move(1);
    Step();
    // Comes one step into the first slide. If the cancelled slide still ran its end action, ends
    // would reach 2.
    Rack().Move(0);
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(Rack().GetObject().LocalPosition().x, 0);
    EXPECT_EQ(ends, 1) << "only the second slide's end shows a name";
}

// Previor moves up the weapon numbers and Next moves down. The index changes at the press but the
// name waits for the slide, so the two disagree for a moment.
TEST_F(SelectWeaponTest, TheNameChangesWhenTheSlideEnds) {
    RunToFinish(0);
    Select().Previor();
    EXPECT_EQ(Select().indexWeapon, 1);
    EXPECT_EQ(Select().nameWeaponText->text, Select().guns[0].name);
    StepSeconds(0.15);
    EXPECT_EQ(Select().nameWeaponText->text, Select().guns[1].name);
    EXPECT_FLOAT_EQ(Rack().GetObject().LocalPosition().x, 9.5f);
}

TEST_F(SelectWeaponTest, ArrowsStopAtBothEnds) {
    RunToFinish(0);
    EXPECT_FLOAT_EQ(Select().nextBtn->color.a, 0.5f) << "nothing below weapon 0";
    Select().Next();
    EXPECT_EQ(Select().indexWeapon, 0);
    // Weapon 7 is seven presses from weapon 0, so the last three must leave the index alone.
    for (int i = 0; i < 10; ++i) Select().Previor();
    EXPECT_EQ(Select().indexWeapon, 7);
    EXPECT_FLOAT_EQ(Select().previorBtn->color.a, 0.5f);
    EXPECT_FLOAT_EQ(Select().nextBtn->color.a, 1.0f);
}

TEST_F(SelectWeaponTest, ACastleLockedWeaponShowsItsBadgeAndCannotBeBought) {
    store->SetInt("Gold", 100000);
    RunToFinish(0);
    for (int i = 0; i < 5; ++i) Select().Previor();
    ASSERT_EQ(Select().indexWeapon, 5);
    // The text sits inside the badge, so it is the parent that is shown or hidden.
    engine::Object* badge = Select().lockObj->GetObject().Parent();
    EXPECT_TRUE(badge->ActiveSelf());
    EXPECT_EQ(Select().lockObj->text, "Destroy Castle 4");
    EXPECT_FALSE(Select().select->ActiveSelf());
    EXPECT_FLOAT_EQ(Select().goldUnlockBtn->alpha, 0.5f);
    Select().BuyGold();
    Select().BuyAds();
    // Both ways of buying must be refused: no gold is taken and no unlock is saved.
    EXPECT_EQ(store->GetInt("Gold", 0), 100000);
    EXPECT_EQ(store->GetInt("Unlock5", 0), 0);
    // Weapon 1 is never castle-locked.
    Select().Next(), Select().Next(), Select().Next(), Select().Next();
    ASSERT_EQ(Select().indexWeapon, 1);
    EXPECT_FALSE(badge->ActiveSelf());
}

// The boundary of the price check: a balance equal to the price has to be enough, and price -
// price leaves 0.
TEST_F(SelectWeaponTest, GoldExactlyThePriceLeavesNothingAndUnlocks) {
    RunToFinish(0);
    Select().Previor();
    const int price = Select().guns[1].price;
    store->SetInt("Gold", price);
    Select().BuyGold();
    EXPECT_EQ(store->GetInt("Gold", -1), 0);
    EXPECT_EQ(store->GetInt("Unlock1", 0), 1);
    EXPECT_TRUE(Select().select->ActiveSelf());
    EXPECT_FALSE(Select().goldUnlockBtn->GetObject().ActiveSelf());
}

TEST_F(SelectWeaponTest, PriceKindsPlaceTheUnlockButtons) {
    store->SetInt("WeaponUnlock3", 1);
    store->SetInt("WeaponUnlock4", 1);
    RunToFinish(0);
    // Weapon 3 is sold for an ad only, weapon 4 for gold or an ad.
    ASSERT_EQ(Select().guns[3].typePrice, 1);
    ASSERT_NE(Select().guns[4].typePrice, 0);
    Select().RefreshUnlock(3);
    EXPECT_FALSE(Select().goldUnlockBtn->GetObject().ActiveSelf());
    EXPECT_TRUE(Select().adsUnlockBtn->GetObject().ActiveSelf());
    // Without the gold button the ad button sits at -274.8; with both shown it moves down to
    // -430.7.
    EXPECT_FLOAT_EQ(Select().adsUnlockBtn->GetObject().LocalPosition().y, -274.8f);
    Select().RefreshUnlock(4);
    EXPECT_TRUE(Select().goldUnlockBtn->GetObject().ActiveSelf());
    EXPECT_FLOAT_EQ(Select().adsUnlockBtn->GetObject().LocalPosition().y, -430.7f);
    EXPECT_FLOAT_EQ(Select().adsUnlockBtn->alpha, 1.0f);
    // BuyAds takes no weapon number, so the index is set to the weapon refreshed above.
    Select().indexWeapon = 4;
    Select().BuyAds();  // the stand-in grants the reward at once
    EXPECT_EQ(store->GetInt("Unlock4", 0), 1);
    EXPECT_TRUE(Select().select->ActiveSelf());
}

TEST_F(SelectWeaponTest, LockedGunsLookGreyAndSkinsMoveTheFirePositions) {
    store->SetInt("UseSkin2", 1);  // skin 2 of weapon 2
    RunToFinish(0);
    GunFinish* bazooka = Rack().Gun(4);
    EXPECT_TRUE(bazooka->IsGrey());
    EXPECT_EQ(bazooka->renderer->GetComponent<Look>()->mesh, bazooka->skinGray);
    EXPECT_FALSE(Rack().Gun(1)->IsGrey()) << "guns 0 and 1 are never grey";
    GunFinish* rifle = Rack().Gun(2);
    EXPECT_FALSE(rifle->IsGrey()) << "a chosen skin wins over the grey look";
    // The saved value 1 turns on skins[2] and turns off skins[0], so the saved number is one less
    // than the index into skins.
    EXPECT_FALSE(rifle->skins[0]->ActiveSelf());
    EXPECT_TRUE(rifle->skins[2]->ActiveSelf());
    EXPECT_EQ(rifle->posFire[0]->LocalPosition(), rifle->posFireSkin[0]);
    EXPECT_EQ(Rack().Gun(7)->posFire.size(), 2u) << "weapon 7 fires from two barrels";
}

}  // namespace
}  // namespace trailshot::testing
