// The ad policy through the real game: the persistent controller, the house-ad provider with its
// card and banner, on the virtual clock.

#include "engine/ui/text.hpp"
#include "game/base/saved_progress.hpp"
#include "tests/game/services/services_fixture.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace trailshot::testing {
namespace {

class AdPolicyTest : public ServicesFixture {
protected:
    std::vector<std::string> CountdownTexts() {
        std::vector<std::string> texts;
        for (const auto& c : Ads().stats.countdown) texts.push_back(c.text);
        return texts;
    }
};

// Forced mode, interval 30: the banner comes up between 6 and 5 s before the end, counts down to
// 1, shows "Ad in 0" with the game paused, and the interstitial follows 1.5 s later.
TEST_F(AdPolicyTest, ForcedModeCountsDownPausesAndShows) {
    setup.spamAds = true;
    setup.adsInterval = 30;
    Launch();  // the home screen starts the first timer
    const double start = Now();
    ASSERT_TRUE(StepUntil([&] { return Countdown().IsShowing(); }, 40));
    const double shownAt = Now() - start;
    EXPECT_GT(shownAt, 24.0);
    EXPECT_LE(shownAt, 25.0 + kFrame);
    EXPECT_EQ(Countdown().Text(), "Ad in 5");
    EXPECT_EQ(TimeScale(), 1);
    ASSERT_TRUE(StepUntil([&] { return TimeScale() == 0; }, 10));
    const double pausedAt = Now();
    EXPECT_NEAR(pausedAt - start, 30, 2 * kFrame);
    EXPECT_EQ(Countdown().Text(), "Ad in 0");
    EXPECT_TRUE(Countdown().loadingAd->ActiveSelf());
    EXPECT_EQ(CountdownTexts(), (std::vector<std::string>{"Ad in 5", "Ad in 4", "Ad in 3", "Ad in 2", "Ad in 1", "Ad in 0"}));
    EXPECT_FALSE(CardOpen());

    ASSERT_TRUE(StepUntil([&] { return CardOpen(); }, 5));
    EXPECT_NEAR(Now() - pausedAt, 1.5, 2 * kFrame);
    EXPECT_FALSE(Countdown().IsShowing());
    Step(2);
    EXPECT_EQ(TimeScale(), 1) << "a successful show resumes the game";
    EXPECT_EQ(Ads().stats.shownForced, 1);
}

// An interval of 5 s or less starts inside the countdown: no banner and no pause, the gate opens.
TEST_F(AdPolicyTest, ShortForcedIntervalNeverPauses) {
    for (const int interval : {5, 3}) {
        setup.spamAds = true;
        setup.adsInterval = interval;
        Launch();
        bool shown = false, paused = false;
        for (int i = 0; i < static_cast<int>((interval + 3) / kFrame); ++i) {
            Step();
            shown = shown || Countdown().IsShowing();
            paused = paused || TimeScale() == 0;
        }
        EXPECT_FALSE(shown) << interval;
        EXPECT_FALSE(paused) << interval;
        EXPECT_TRUE(Ads().isShowIntertitial) << interval;
        Quit();
    }
}

// Not forced: the first request shows at once; a second within the interval after the close
// shows nothing; after the interval the gate is open again.
TEST_F(AdPolicyTest, TheGateKeepsTheIntervalBetweenInterstitials) {
    setup.adsInterval = 30;
    setup.ads.choice = AdChoice::Close;
    Launch();
    WaitForAds();
    Ads().ShowInterstitial(false);
    EXPECT_TRUE(CardOpen());
    ASSERT_TRUE(StepUntil([&] { return !CardOpen(); }, 10));
    Step(2);  // the close reaches the controller
    WaitForAds();
    Ads().ShowInterstitial(false);
    EXPECT_FALSE(CardOpen());
    EXPECT_EQ(Ads().stats.gateClosed, 1);
    StepSeconds(30);
    Ads().ShowInterstitial(false);
    EXPECT_TRUE(CardOpen());
    EXPECT_EQ(Ads().stats.interstitialShows, 2);
}

// Six failed loads wait 2, 4, 6, 8, 10 and 12 s before their retries; the seventh 12 s too.
TEST_F(AdPolicyTest, FailedLoadsRetryAfterGrowingDelays) {
    setup.ads.interstitialLoadFailures = 7;
    setup.ads.loadSeconds = 0.5;
    Launch();
    ASSERT_TRUE(StepUntil([&] { return Ads().IsInterstitialLoaded(); }, 120));
    EXPECT_EQ(Ads().stats.retryDelays, (std::vector<double>{2, 4, 6, 8, 10, 12, 12}));
    EXPECT_EQ(Ads().interstitialRetryAttempt, 7);
}

// "NoAds" 1: no interstitial and no banner, but rewarded requests still work.
TEST_F(AdPolicyTest, SavedNoAdsStopsInterstitialsAndBannerButNotRewards) {
    {
        auto s = engine::SettingsStore::Open(setup.dataDir);
        s->SetInt(saved::kNoAds.name, 1);
    }
    setup.ads.choice = AdChoice::Watch;
    setup.ads.rewardedSeconds = 2;
    Launch();
    WaitForAds();
    StepSeconds(2);
    EXPECT_FALSE(Provider().BannerVisible());
    Ads().ShowInterstitial(false);
    EXPECT_FALSE(CardOpen());
    EXPECT_EQ(Ads().stats.blockedByNoAds, 1);
    int granted = 0;
    Ads().ShowRewardedAd(Counter(granted));
    EXPECT_TRUE(CardOpen());
    ASSERT_TRUE(StepUntil([&] { return granted == 1; }, 5));
}

// The ad-free game: the reward is granted at once and the ad SDK is never started.
TEST_F(AdPolicyTest, NoAdsGrantsAtOnceWithoutAnyProviderCall) {
    setup.noAds = true;
    Launch();
    StepSeconds(3);
    int granted = 0;
    Ads().ShowRewardedAd(Counter(granted));
    EXPECT_EQ(granted, 1);
    EXPECT_FALSE(CardOpen());
    EXPECT_FALSE(Provider().BannerVisible());
    EXPECT_FALSE(Ads().IsInterstitialLoaded());
    EXPECT_EQ(Ads().stats.interstitialLoads, 0);
}

// A rewarded card grants only when watched to its end; closed early it grants nothing, and a
// later reward does not run the earlier request's action.
TEST_F(AdPolicyTest, RewardOnlyWhenWatchedToTheEnd) {
    setup.ads.rewardedSeconds = 4;
    Launch();
    WaitForAds();
    int early = 0;
    Ads().ShowRewardedAd(Counter(early));
    ASSERT_TRUE(CardOpen());
    StepSeconds(1);
    ASSERT_TRUE(Card().closeBtn->ActiveInHierarchy()) << "a rewarded card may be left at once";
    Click(*Card().closeBtn);
    EXPECT_FALSE(CardOpen());
    Step(3);
    EXPECT_EQ(early, 0);
    EXPECT_EQ(Ads().stats.rewardsDropped, 1);

    WaitForAds();
    int watched = 0;
    Ads().ShowRewardedAd(Counter(watched));
    ASSERT_TRUE(CardOpen());
    StepSeconds(4.2);
    EXPECT_EQ(watched, 1) << "granted at the end of the card, before it is closed";
    EXPECT_EQ(Card().countdown->text, "Reward earned!");
    Click(*Card().closeBtn);
    Step(3);
    EXPECT_EQ(watched, 1);
    EXPECT_EQ(early, 0);
}

// Back in the app after a granted reward, with resume_ads, an interstitial is shown; coming back
// again (from that interstitial) shows no other.
TEST_F(AdPolicyTest, ReturnAfterAGrantedRewardShowsOneInterstitial) {
    setup.resumeAds = true;
    setup.ads.choice = AdChoice::Watch;
    setup.ads.rewardedSeconds = 1;
    Launch();
    WaitForAds();
    int granted = 0;
    Ads().ShowRewardedAd(Counter(granted));
    ASSERT_TRUE(StepUntil([&] { return granted == 1 && !CardOpen(); }, 5));
    WaitForAds();
    device.lifecycle.SetPaused(true);
    device.lifecycle.SetPaused(false);
    EXPECT_TRUE(CardOpen());
    EXPECT_EQ(Card().Format(), AdFormat::Interstitial);
    EXPECT_EQ(Ads().stats.shownOnReturn, 1);
    ASSERT_TRUE(StepUntil([&] { return !CardOpen(); }, 10));
    WaitForAds();
    device.lifecycle.SetPaused(true);
    device.lifecycle.SetPaused(false);
    EXPECT_FALSE(CardOpen());
    EXPECT_EQ(Ads().stats.shownOnReturn, 1);
}

// Our rule: a forced show that fails does not leave the game paused; it ends as the countdown
// banner's exit does and the next interval starts.
TEST_F(AdPolicyTest, AFailedForcedShowResumesAndRestartsTheInterval) {
    setup.spamAds = true;
    setup.adsInterval = 10;
    setup.ads.showFails = true;
    Launch();
    ASSERT_TRUE(StepUntil([&] { return TimeScale() == 0; }, 15));
    ASSERT_TRUE(StepUntil([&] { return Ads().stats.interstitialShowFailures == 1; }, 3));
    Step(2);
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_FALSE(Countdown().IsShowing());
    EXPECT_FALSE(Countdown().loadingAd->ActiveSelf());
    ASSERT_TRUE(StepUntil([&] { return Countdown().IsShowing(); }, 10)) << "the next interval counts down again";
}

// A paid impression logs "ad_impression" with its six parameters in order, and the revenue with
// the attribution service.
TEST_F(AdPolicyTest, PaidImpressionsReachAnalyticsAndAttribution) {
    setup.ads.revenue = 0.25;
    Launch();
    WaitForAds();
    ASSERT_TRUE(StepUntil([&] { return FirebaseController::ins->firebaseInitialized; }, 2));
    Ads().ShowInterstitial(false);
    Step(2);
    const auto& analytics = FirebaseController::ins->analytics.Recent();
    ASSERT_FALSE(analytics.empty());
    const RecordedEvent& impression = analytics.back();
    EXPECT_EQ(impression.name, "ad_impression");
    std::vector<std::string> keys;
    for (const auto& [key, value] : impression.params.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "currency", "value"}));
    EXPECT_EQ(impression.params["ad_platform"], "ironSource");
    EXPECT_EQ(impression.params["ad_format"], "interstitial");
    EXPECT_EQ(impression.params["currency"], "USD");
    EXPECT_DOUBLE_EQ(impression.params["value"].get<double>(), 0.25);
    const auto& attribution = Ads().attribution.Recent();
    ASSERT_FALSE(attribution.empty());
    EXPECT_EQ(attribution.back().name, "ad_revenue");
    EXPECT_DOUBLE_EQ(attribution.back().params["revenue"].get<double>(), 0.25);
    const std::vector<std::string> names = Ads().attribution.Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "af_inters_displayed"), names.end());
}

}  // namespace
}  // namespace trailshot::testing
