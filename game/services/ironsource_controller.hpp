#pragma once
// The game's single ad controller. It starts the ad SDK (through an AdProvider), keeps an
// interstitial and a rewarded video ready, shows the bottom banner, decides when an interstitial
// may be shown (a minimum interval between interstitials, or in forced mode an interstitial every
// interval after the countdown banner), runs rewarded requests for the screens and reports ad
// activity to the attribution, ad-event analytics and analytics services.
//
// What the screens call (through IronsourceController::ins):
//   ShowRewardedAd(action)  the action runs once, on the main loop, after a granted reward; never
//                           when no rewarded ad is ready, it fails or is closed early. With no_ads
//                           it runs at once.
//   ShowInterstitial(false) an interstitial if the gate allows (only when spam_ads is false)
//   StartCount()            the home screen's start: the first interval timer in forced mode
//   spam_ads, no_ads        whether the screens ask for interstitials, whether there are ads

#include "engine/core/action.hpp"
#include "engine/core/class_wide.hpp"
#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "game/services/ad_provider.hpp"
#include "game/services/event_recorder.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace trailshot {

class TimeShowAd;

// What the controller did in this run, for reports and tests.
struct AdStats {
    int interstitialRequests = 0;  // ShowInterstitial calls
    int rewardedRequests = 0;      // ShowRewardedAd calls
    int interstitialLoads = 0;     // LoadInterstitial calls
    int rewardedLoads = 0;         // LoadRewardedAd calls
    int interstitialShows = 0;     // interstitials shown (any path)
    int interstitialShowFailures = 0;
    int rewardedShows = 0;
    int rewardsGranted = 0;        // actions run after a reward (or at once with no_ads)
    int rewardsDropped = 0;        // waits dropped because their ad closed without a reward
    int loadFailures = 0;
    std::vector<double> retryDelays;  // seconds before each interstitial load retry
    // Interstitial requests by what the gate answered.
    int gateShown = 0, gateClosed = 0, notReady = 0, blockedByNoAds = 0;
    // Interstitials shown by how they came: asked by a screen, forced by the timer, on return.
    int shownAsked = 0, shownForced = 0, shownOnReturn = 0;
    struct TimeScaleChange {
        double time;
        float scale;
        std::string why;
    };
    std::vector<TimeScaleChange> timeScale;
    struct CountdownText {
        double time;
        std::string text;
    };
    std::vector<CountdownText> countdown;
    bool bannerLoaded = false;
    bool bannerShown = false;
};

class IronsourceController : public engine::ComponentOf<IronsourceController>, public AdListener {
public:
    static inline engine::Single<IronsourceController> ins;  // one per world
    // The first interval timer since the app started has been started.
    static inline engine::WorldValue<bool> countBegin{false};

    // Authored values; the remote configuration replaces the first three.
    int ads_interval = 30;  // seconds between interstitials, the interval timer's length
    bool resume_ads = true; // the interstitial on return to the app
    bool spam_ads = false;  // forced mode
    bool no_ads = false;    // no ad SDK at all, rewards at once
    std::string appKey;     // the ad SDK's application key (configuration)

    engine::Ref<AdProvider> provider;
    engine::Ref<TimeShowAd> timeShowAd;

    int interstitialRetryAttempt = 0;
    bool isFirstLoad = true;
    bool isShowIntertitial = true;  // the interstitial gate
    float timeWaitAds = 0;          // seconds left on the interval timer (forced mode)
    bool isReward = false;

    AdStats stats;
    EventRecorder attribution;  // the attribution service's stand-in
    EventRecorder adEvents;     // the ad-event analytics service's stand-in

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // --- What the screens call ---
    void ShowRewardedAd(engine::Action action);
    void ShowInterstitial(bool isNoThank = false);
    void StartCount();

    // --- The policy's own operations ---
    void ShowAdAfterNSeconds(float seconds);
    void StartMathTime();
    void ShowInterstitialOpenApp(bool fisrtOpen);
    void ShowBanner();
    void HideBanner();
    bool IsInterstitialLoaded() const;
    bool IsRewardedAdLoaded() const;
    void LoadInterstitial();
    void LoadRewardedAd();
    float GetTimeWaitShow() const { return timeWaitAds; }
    bool IsBannerAdLoaded() const { return true; }
    // The app's pause state changed (minimised window, return to the app).
    void OnApplicationPause(bool paused);

    // The remote configuration turned forced mode on; starts the first timer if the home screen
    // already asked for it in this launch.
    void OnSpamAdsChanged();

    // Sets the game's time scale and notes why (reports).
    void SetTimeScale(float scale, const char* why);
    void RecordCountdown(const std::string& text);
    void SendAttribution(std::string_view name);
    // The "NoAds" setting: no interstitial and no banner.
    bool NoAdsSaved() const;

    // --- AdListener ---
    void OnInitCompleted() override;
    void OnImpression(const ImpressionData& data) override;
    void OnInterstitialReady() override;
    void OnInterstitialLoadFailed(const std::string& error) override;
    void OnInterstitialShowFailed(const std::string& error) override;
    void OnInterstitialOpened() override;
    void OnInterstitialShowSucceeded() override;
    void OnInterstitialClicked() override;
    void OnInterstitialClosed() override;
    void OnRewardedOpened() override;
    void OnRewarded() override;
    void OnRewardedClosed() override;
    void OnRewardedShowFailed(const std::string& error) override;
    void OnRewardedClicked() override;
    void OnBannerLoaded() override;
    void OnBannerLoadFailed(const std::string& error) override;
    void OnBannerClicked() override;

    // The report's "ads" section.
    nlohmann::json Report() const;

private:
    engine::Routine IntervalTimer();
    engine::Routine DelayedShow(float seconds);
    engine::Routine RewardWait(engine::Action action);
    void ShowForcedTimeUp();
    void SendAdEvent(std::string_view action, AdFormat format);
    void Grant(const engine::Action& action);

    // The home screen asked for the first timer while forced mode was off.
    bool countAsked_ = false;
    // A forced show is under way: the game was paused for it.
    bool forcedShow_ = false;
    bool returnShow_ = false;
    engine::RoutineId rewardWait_ = 0;
};

// Sends a named event with an empty parameter map to the attribution service (the win screen's
// "completed_level_" + level); nothing happens while there is no ad controller.
void SendAttributionEvent(std::string_view name);

}  // namespace trailshot
