// The screens between levels on the real gameplay scene: home and its upgrades, the settings and
// the level select, pressed with the pointer as a player does.

#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/base/loading.hpp"
#include "game/base/mng_sound.hpp"
#include "game/base/saved_progress.hpp"
#include "game/base/sound_index.hpp"
#include "game/build/level_builder.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_ui.hpp"
#include "game/run/player.hpp"
#include "game/run/ui_play.hpp"
#include "game/screens/home.hpp"
#include "game/screens/select_lv.hpp"
#include "game/screens/setting.hpp"
#include "tests/game/screens/between_levels_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <type_traits>

namespace trailshot::testing {
namespace {

// Launches the game on prepared progress, presses buttons with the pointer and compares three
// things: the labels on screen, the saved progress and the run waiting behind home. LaunchWith
// writes the keys before the game starts, so the screens come up already showing them. Purchases
// paid with an ad need WaitForRewardedAd before the click and SitThroughAd after it. Where a
// choice must last, the test quits, launches again without writing anything and looks once more;
// screens are then fetched anew, because the old ones belong to the previous launch.
class HomeScreen : public BetweenLevels {
protected:
    // Goes through the current manager at each call, so it finds the new screen after a relaunch,
    // where a reference taken earlier would not.
    Home& TheHome() { return *Ui().home->GetComponent<Home>(); }
    Setting& Settings() { return *Ui().setting->GetComponent<Setting>(); }
    Player& Runner() { return *Mng::ins->logic->player; }
    int Chain() { return static_cast<int>(Runner().bullets.size()); }
    // The object around a price label. It is what a player presses whether the card shows a price
    // or an ad, so tests can reach it through a label that is hidden.
    engine::Object& Card(const TextUIOverflow& price) { return *price.GetObject().Parent(); }
    // A running total of button sounds, to be compared before and after a press. Without an audio
    // object it stays 0.
    int Clicks() {
        if (!audio) return 0;
        const auto plays = audio->Plays();
        return static_cast<int>(std::count_if(plays.begin(), plays.end(),
                                              [](const engine::PlayRecord& p) { return p.tag == sound::kButton; }));
    }
};

// Level n of the running sum costs 50 plus 50 x (1 + ... + n): level 3 is 50 + 50 x 6 = 350. Power
// costs 50 x (n + 1), so level 3 is 200. Both start at 50.
TEST(UpgradePrices, BulletAndIncomeAreRunningSumsAndPowerGrowsBy50) {
    const int running[] = {50, 100, 200, 350, 550};
    const int power[] = {50, 100, 150, 200, 250};
    for (int level = 0; level < 5; ++level) {
        EXPECT_EQ(Home::RunningSumPrice(level), running[level]) << level;
        EXPECT_EQ(Home::PowerPrice(level), power[level]) << level;
    }
}

TEST_F(HomeScreen, FirstLevelIsBareWithTheTutorialHand) {
    // Nothing saved means level 1.
    LaunchWith({});
    Home& home = TheHome();
    ASSERT_TRUE(Shown(Ui().home.Get()));
    // The upgrade cards and the gold readout are checked by their parents, so the whole card has
    // to be gone and not just its label.
    for (const engine::Object* o : {home.settingBtn.Get(), home.shopBtn.Get(), home.selectLvBtn.Get(),
                                    &home.addBulletBtn->GetObject(), &Card(*home.goldBullet), &Card(*home.goldPower),
                                    &Card(*home.goldIncome), home.gold->GetObject().Parent()})
        EXPECT_FALSE(Shown(o)) << o->Name() << " is shown on level 1";
    EXPECT_TRUE(Shown(home.hand));
}

TEST_F(HomeScreen, GoldExactlyThePriceBuysItAndFlipsTheOthersToAds) {
    // 50 is the first price of each upgrade, so this sits on the boundary: having exactly the
    // price is enough.
    LaunchWith({{"LvCurrent", 3}, {"IndexLv", 3}, {"Gold", 50}});
    Home& home = TheHome();
    EXPECT_EQ(home.gold->text, "50");
    EXPECT_EQ(home.goldBullet->text, "50");
    EXPECT_EQ(home.lvBullet->text, "Level1");
    // Taken before the purchase, as the chain's starting length is not what is tested here.
    const int chain = Chain();

    Click(Card(*home.goldBullet));

    EXPECT_EQ(Progress().Get(saved::kGold), 0);
    EXPECT_EQ(Progress().Get(saved::kLvBullet), 1);
    EXPECT_EQ(home.lvBullet->text, "Level2");
    EXPECT_EQ(home.gold->text, "0");
    EXPECT_EQ(Chain(), chain + 1) << "the waiting runner gets its bullet at once";
    // Power and income still cost 50, but the purchase left 0 gold, so their cards change from the
    // price to the ad.
    EXPECT_FALSE(Shown(home.goldPower));
    EXPECT_TRUE(Shown(home.adsPower));
    EXPECT_FALSE(Shown(home.goldIncome));
    EXPECT_TRUE(Shown(home.adsIncome));
    EXPECT_FALSE(Shown(home.goldBullet)) << "100 gold for the next bullet level is out of reach too";

    // The next level starts with the extra bullet.
    Quit();
    // A plain launch writes no keys, so the bullet level seen below can only come from what the
    // purchase saved.
    Launch();
    Step();
    EXPECT_EQ(Mng::ins->logic->bulletInfo, 1);
    EXPECT_EQ(TheHome().lvBullet->text, "Level2");
}

TEST_F(HomeScreen, FortyGoldShowsEveryUpgradeAsAnAdAndTheAdBuysIt) {
    // 10 short of the cheapest price, so no card can be paid for with gold.
    LaunchWith({{"LvCurrent", 3}, {"IndexLv", 3}, {"Gold", 40}});
    Home& home = TheHome();
    for (const auto* price : {home.goldBullet.Get(), home.goldPower.Get(), home.goldIncome.Get()})
        EXPECT_FALSE(Shown(&price->GetObject())) << price->GetObject().Parent()->Name();
    for (const auto* ads : {home.adsBullet.Get(), home.adsPower.Get(), home.adsIncome.Get()}) EXPECT_TRUE(Shown(ads));

    // The ad has to be loaded before the press, or there would be nothing to watch.
    WaitForRewardedAd();
    const int power = Mng::ins->logic->powerInfo;
    // The same card as for a gold purchase; with too little gold, pressing it plays the ad
    // instead.
    Click(Card(*home.goldPower));
    SitThroughAd();

    EXPECT_EQ(Progress().Get(saved::kLvPower), 1);
    EXPECT_EQ(Progress().Get(saved::kGold), 40) << "an ad costs no gold";
    // One power level is worth 10 power, and the waiting run gets it at once.
    EXPECT_EQ(Mng::ins->logic->powerInfo, power + 10);
    EXPECT_EQ(home.lvPower->text, "Level2");
}

TEST_F(HomeScreen, NoRewardedAdMeansNothingChanges) {
    // Replaces the choice to watch that the fixture's SetUp made, and is set before the launch.
    setup.ads.choice = AdChoice::Close;  // closed early: no reward
    LaunchWith({{"LvCurrent", 3}, {"IndexLv", 3}, {"Gold", 40}});
    WaitForRewardedAd();
    Click(Card(*TheHome().goldIncome));
    SitThroughAd();
    Click(TheHome().addBulletBtn->GetObject());
    SitThroughAd();
    EXPECT_EQ(Progress().Get(saved::kLvIncome), 0);
    // The five-bullet offer is used up by a reward, not by a press, so an ad closed early leaves
    // the button usable.
    EXPECT_TRUE(TheHome().addBulletBtn->interactable);
}

TEST_F(HomeScreen, FiveBulletsForAnAdOncePerLevel) {
    LaunchWith({{"LvCurrent", 3}, {"IndexLv", 3}});
    Home& home = TheHome();
    WaitForRewardedAd();
    const int chain = Chain();
    Click(home.addBulletBtn->GetObject());
    SitThroughAd();
    EXPECT_EQ(Chain(), chain + 5);
    EXPECT_FALSE(home.addBulletBtn->interactable);
    // The five bullets belong to this run alone: the bullet level, which later runs start from,
    // stays at 0.
    EXPECT_EQ(Progress().Get(saved::kLvBullet), 0) << "nothing is stored";

    // Another ad is made ready on purpose, so that the unchanged chain is due to the spent button
    // and not to a missing ad.
    WaitForRewardedAd();
    Click(home.addBulletBtn->GetObject());
    // A fixed number of steps, because no ad card is expected to open and there is nothing to wait
    // for.
    Step(30);
    EXPECT_EQ(Chain(), chain + 5);
}

TEST_F(HomeScreen, LevelTwoPointsAtTheShopUntilItIsOpened) {
    // Level 2 brings the hand, and the saved NewShop flag lights the badge on the shop button.
    LaunchWith({{"LvCurrent", 2}, {"IndexLv", 2}, {"NewShop", 1}});
    Home& home = TheHome();
    EXPECT_TRUE(Shown(home.hand));
    EXPECT_TRUE(Shown(home.newShop));
    // The hand points at the shop button: its centre a little right of and below the button's.
    const engine::Vec2 hand = home.hand->GetComponent<engine::RectTransform>()->CanvasRect().center;
    // Canvas y grows upward, so the smaller y checked below means the hand lies under the button's
    // centre. The distance limit of half the button's height keeps it on the button.
    const engine::UiRect shop = home.shopBtn->GetComponent<engine::RectTransform>()->CanvasRect();
    EXPECT_GT(hand.x, shop.center.x);
    EXPECT_LT(hand.y, shop.center.y);
    EXPECT_LT(glm::distance(hand, shop.center), 0.5f * shop.size.y) << "on the button";
    Click(*home.shopBtn);
    // Opening the shop saves that the hint was followed and clears the badge flag. The relaunch
    // below relies on both: without them the hand and the badge would return.
    EXPECT_EQ(Progress().Get(saved::kTutShop), 1);
    EXPECT_EQ(Progress().Get(saved::kNewShop), 0);
    EXPECT_FALSE(Shown(home.newShop));
    EXPECT_FALSE(Shown(Ui().home.Get()));
    EXPECT_TRUE(Shown(Ui().shop.Get()));

    Quit();
    Launch();
    Step();
    EXPECT_FALSE(Shown(TheHome().hand));
    EXPECT_FALSE(Shown(TheHome().newShop));
}

TEST_F(HomeScreen, SoundSwitchClicksOnlyWhenTurnedOnAndTheChoiceIsKept) {
    // Created before the launch, since Clicks counts nothing without it and the check for one more
    // click could not pass.
    audio = std::make_unique<engine::Audio>();
    LaunchWith({{"LvCurrent", 3}, {"IndexLv", 3}});
    Click(*TheHome().settingBtn);
    ASSERT_TRUE(Shown(Ui().setting.Get()));
    EXPECT_FALSE(Shown(Ui().home.Get()));
    Setting& settings = Settings();
    engine::Object& soundSwitch = settings.stateSound->GetObject();

    // The press that opened the settings may already be in the count, so each check starts from a
    // fresh reading.
    int clicks = Clicks();
    Click(soundSwitch);
    EXPECT_EQ(Progress().Get(saved::kSound), 0);
    EXPECT_EQ(Clicks(), clicks) << "turning sound off plays no click";
    EXPECT_FALSE(MngSound::checkSound.Of(*world));
    // Gives the knob time to slide to the off side, at negative kKnobX.
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(settings.dotSound->LocalPosition().x, -Setting::kKnobX);

    clicks = Clicks();
    // The switch takes effect before its click is played, so the sound just turned on lets the
    // click through; in the other direction the same order mutes it.
    Click(soundSwitch);
    EXPECT_EQ(Progress().Get(saved::kSound), 1);
    EXPECT_EQ(Clicks(), clicks + 1) << "turning sound on clicks after the switch";
    Click(soundSwitch);  // off again, and kept

    Click(settings.stateMusic->GetObject());
    EXPECT_EQ(Progress().Get(saved::kMusic), 0);
    Click(settings.stateVibrate->GetObject());
    EXPECT_EQ(Progress().Get(saved::kVibrate), 0);

    StepSeconds(1.5);  // the music fades out
    Quit();
    Launch();
    Step();
    // The new launch has to show all three switches off from the saved values alone, since nothing
    // was pressed in it yet.
    Click(*TheHome().settingBtn);
    ASSERT_TRUE(Shown(Ui().setting.Get()));
    for (const engine::Image* state : {Settings().stateSound.Get(), Settings().stateMusic.Get(), Settings().stateVibrate.Get()})
        EXPECT_EQ(state->color.r, Setting::kOff.r) << state->GetObject().Parent()->Name() << " shows off";
    EXPECT_FLOAT_EQ(Settings().dotMusic->LocalPosition().x, -Setting::kKnobX);
    EXPECT_FALSE(MngSound::checkSound.Of(*world));
    EXPECT_FALSE(audio->IsMusicPlaying());

    engine::Object* exit = Ui().setting->Find("Frame/Exit");
    ASSERT_NE(exit, nullptr);
    Click(*exit);
    EXPECT_FALSE(Shown(Ui().setting.Get()));
    EXPECT_TRUE(Shown(Ui().home.Get()));
}

TEST_F(HomeScreen, LevelSelectPlaysTheChosenLevelAndBackCloses) {
    LaunchWith({{"LvCurrent", 3}, {"IndexLv", 3}});
    Click(*TheHome().selectLvBtn);
    ASSERT_TRUE(Shown(Ui().selectLv.Get()));
    // Unlike the settings, which hide home while they are open.
    EXPECT_TRUE(Shown(Ui().home.Get())) << "the level select opens over home";
    engine::Object* back = Ui().selectLv->Find("Frame/Back");
    ASSERT_NE(back, nullptr);
    Click(*back);
    EXPECT_FALSE(Shown(Ui().selectLv.Get()));

    Click(*TheHome().selectLvBtn);
    engine::Object* seven = Ui().selectLv->Find("Frame/Lv7");
    ASSERT_NE(seven, nullptr);
    // Taken from the screen's own field, so the test follows a change of the highlight colour.
    // Level 3 must have it and level 7 must not.
    const engine::Color playing = Ui().selectLv->GetComponent<SelectLv>()->current;
    EXPECT_EQ(Ui().selectLv->Find("Frame/Lv3")->GetComponent<engine::Image>()->color, playing)
        << "the level being played stands out";
    EXPECT_NE(seven->GetComponent<engine::Image>()->color, playing);
    EXPECT_NE(Ui().selectLv->Find("Frame/Lv10"), nullptr) << "every shipped level is offered";
    Click(*seven);
    EXPECT_EQ(Progress().Get(saved::kLvCurrent), 7);
    EXPECT_EQ(Progress().Get(saved::kIndexLv), 7);
    // Choosing a level loads the scene again, and in between the manager may be absent or not yet
    // filled in. Each link is checked before the next one is followed, and the checks after the
    // wait go through the manager anew.
    ASSERT_TRUE(StepUntil([&] { return Mng::ins != nullptr && Mng::ins->logic && Mng::ins->ui && Mng::ins->ui->home &&
                                       Mng::ins->ui->home->GetComponent<Home>(); }, 30));
    Step(2);
    // Saved numbers alone would not show that the level was really loaded, so the builder is asked
    // which one it built.
    EXPECT_EQ(Mng::ins->logic->GetObject().GetComponent<LevelBuilder>()->levelBuilt, "Map/Lv7");
}

// A level select offering level 12 (two more level files beside the shipped ten) plays level
// file 12 and titles it LEVEL 12; the next win counts on from there (AdvanceLevel, 12 -> 13).
TEST_F(HomeScreen, LevelSelectTwelveLoadsLevelFileTwelve) {
    // A second resource folder in the test's own directory. Level 11 is there too because the list
    // ends at the first gap, so 12 alone would not be offered.
    const std::filesystem::path more = dir.Path() / "more";
    std::filesystem::create_directories(more / "Map");
    for (const char* name : {"Lv11.json", "Lv12.json"})
        std::filesystem::copy_file(std::filesystem::path(TRAILSHOT_ASSETS_DIR) / "Map" / "Lv1.json", more / "Map" / name);
    // Added before the launch, so the game sees the extra levels when it starts.
    extraRoots.push_back(more);
    LaunchWith({{"LvCurrent", 3}, {"IndexLv", 3}});
    Click(*TheHome().selectLvBtn);
    engine::Object* twelve = Ui().selectLv->Find("Frame/Lv12");
    ASSERT_NE(twelve, nullptr) << "every level file with no gap is offered";
    Click(*twelve);
    EXPECT_EQ(Progress().Get(saved::kLvCurrent), 12);
    EXPECT_EQ(Progress().Get(saved::kIndexLv), 12);
    ASSERT_TRUE(StepUntil([&] { return Mng::ins != nullptr && Mng::ins->logic && Mng::ins->ui && Mng::ins->ui->uiPlay; }, 30));
    Step(2);
    // Both added files are copies of level 1, so the track itself could not tell them apart; the
    // name of the built level does.
    EXPECT_EQ(Mng::ins->logic->GetObject().GetComponent<LevelBuilder>()->levelBuilt, "Map/Lv12");
    const engine::Text* title = Mng::ins->ui->uiPlay->lvText->GetComponent<engine::Text>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "LEVEL 12");
}

}  // namespace
}  // namespace trailshot::testing
