// Unlocking a finish weapon with a rewarded ad through the real ad controller: the weapon is
// unlocked only when the ad is watched to its end.

#include "tests/game/services/services_fixture.hpp"

#include "engine/ui/fade_group.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_ui.hpp"
#include "game/screens/select_weapon.hpp"

namespace trailshot::testing {
namespace {

class SelectAdsTest : public ServicesFixture {
protected:
    // Opens the weapon select on weapon 4 (gold or ad, buyable once the castle let it).
    SelectWeapon& OpenOnWeapon4() {
        Launch();
        store->SetInt("WeaponUnlock4", 1);
        Mng::ins->ui->selectWeapon->SetActive(true);
        Step();
        auto& select = *Mng::ins->ui->selectWeapon->GetComponent<SelectWeapon>();
        select.indexWeapon = 4;
        select.RefreshUnlock(4);
        return select;
    }
};

TEST_F(SelectAdsTest, AWatchedAdUnlocksTheWeapon) {
    setup.ads.choice = AdChoice::Watch;
    SelectWeapon& select = OpenOnWeapon4();
    WaitForAds();
    ASSERT_FLOAT_EQ(select.adsUnlockBtn->alpha, 1.0f);
    select.BuyAds();
    EXPECT_TRUE(CardOpen());
    EXPECT_EQ(store->GetInt("Unlock4", 0), 0) << "nothing before the reward";
    ASSERT_TRUE(StepUntil([&] { return store->GetInt("Unlock4", 0) == 1; }, 60));
    EXPECT_TRUE(select.select->ActiveSelf());
    EXPECT_FALSE(select.adsUnlockBtn->GetObject().ActiveSelf());
}

TEST_F(SelectAdsTest, AnAdClosedEarlyLeavesTheWeaponLocked) {
    setup.ads.choice = AdChoice::Close;
    SelectWeapon& select = OpenOnWeapon4();
    WaitForAds();
    select.BuyAds();
    ASSERT_TRUE(StepUntil([&] { return !CardOpen(); }, 60));
    StepSeconds(1);
    EXPECT_EQ(store->GetInt("Unlock4", 0), 0);
    EXPECT_FALSE(select.select->ActiveSelf());
}

}  // namespace
}  // namespace trailshot::testing
