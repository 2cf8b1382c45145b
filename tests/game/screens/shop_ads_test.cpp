// The shop's rewarded ads with the real ad services, opened from the home screen and pressed
// where the player sees the buttons: a gun sold for an ad, and free gold after which a
// gold-or-ad gun shows its price beside its ad icon and still buys by ad.

#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/base/text_overflow.hpp"
#include "game/screens/home.hpp"
#include "game/screens/shop.hpp"
#include "tests/game/screens/between_levels_fixture.hpp"

#include <gtest/gtest.h>

namespace trailshot::testing {
namespace {

class ShopAds : public BetweenLevels {
protected:
    // Launches on level 2 with this gold and these guns made buyable, and opens the shop.
    void OpenShop(int gold, std::initializer_list<int> buyable) {
        {
            auto saved = engine::SettingsStore::Open(setup.dataDir);
            for (int gun : buyable) saved->SetInt("WeaponUnlock" + std::to_string(gun), 1);
        }
        LaunchWith({{"LvCurrent", 2}, {"IndexLv", 2}, {"Gold", gold}});
        WaitForRewardedAd();
        Click(*Ui().home->GetComponent<Home>()->shopBtn);
        ASSERT_TRUE(Shown(Ui().shop.Get()));
    }
    Shop& TheShop() { return *Ui().shop->GetComponent<Shop>(); }
    EleGun& Gun(int i) { return *TheShop().armorys.at(static_cast<std::size_t>(i)); }
    // Scrolls the gun grid so that gun i's row is at the top, as a player's drag would.
    void ScrollTo(int i) {
        auto* content = TheShop().contentArmory.Get();
        content->SetAnchoredPosition({0, -Gun(i).GetObject().GetComponent<engine::RectTransform>()->AnchoredPosition().y - 250});
        Step();
    }
    bool PriceShown(const EleGun& gun) { return gun.goldText->GetObject().ActiveSelf(); }
};

TEST_F(ShopAds, AGunSoldForAnAdIsBoughtByWatchingOneAndCostsNoGold) {
    OpenShop(100, {3});
    ASSERT_EQ(TheShop().dataShop.guns[3].typePrice, kPriceAds) << "gun 3 of the shipped catalogue sells for an ad";
    ScrollTo(3);
    EXPECT_TRUE(Gun(3).ShowsAds());
    EXPECT_FALSE(Gun(3).IsLocked()) << "castle 2's gun, made buyable";
    Click(Gun(3).btnBuy->GetObject());
    SitThroughAd();
    EXPECT_EQ(Progress().Get(saved::kUnlock, 3), 1);
    EXPECT_EQ(Progress().Get(saved::kGold), 100);
    EXPECT_TRUE(Shown(Gun(3).btnSkin)) << "owned: its skins button";
    EXPECT_EQ(TheShop().countWeaponText->text, "2/8");
}

TEST_F(ShopAds, FreeGoldShowsAGoldOrAdGunsPriceButItStillBuysByAd) {
    OpenShop(100, {2});
    ASSERT_EQ(TheShop().dataShop.guns[2].typePrice, kPriceGoldOrAds);
    ASSERT_EQ(TheShop().dataShop.guns[2].price, 600);
    EXPECT_TRUE(Gun(2).ShowsAds()) << "600 is more than the 100 banked";
    EXPECT_FALSE(PriceShown(Gun(2)));

    Click(*TheShop().GetObject().Find("GetGold"));
    SitThroughAd();
    EXPECT_EQ(Progress().Get(saved::kGold), 600);
    EXPECT_EQ(TheShop().goldText->text, "600");
    EXPECT_TRUE(PriceShown(Gun(2))) << "affordable now: the price shows";
    EXPECT_EQ(Gun(2).goldText->text, "600");
    EXPECT_TRUE(Gun(2).ShowsAds()) << "and the ad icon stays";

    ScrollTo(2);
    WaitForRewardedAd();
    Click(Gun(2).btnBuy->GetObject());
    SitThroughAd();
    EXPECT_EQ(Progress().Get(saved::kUnlock, 2), 1);
    EXPECT_EQ(Progress().Get(saved::kGold), 600) << "bought by the ad, not with gold";
}

TEST_F(ShopAds, AnAdClosedEarlyGivesNoFreeGoldAndNoGun) {
    setup.ads.choice = AdChoice::Close;  // closed before the reward
    OpenShop(100, {3});
    Click(*TheShop().GetObject().Find("GetGold"));
    SitThroughAd();
    ScrollTo(3);
    WaitForRewardedAd();
    Click(Gun(3).btnBuy->GetObject());
    SitThroughAd();
    EXPECT_EQ(Progress().Get(saved::kGold), 100);
    EXPECT_EQ(TheShop().goldText->text, "100");
    EXPECT_EQ(Progress().Get(saved::kUnlock, 3), 0);
    EXPECT_TRUE(Gun(3).ShowsAds());
}

}  // namespace
}  // namespace trailshot::testing
