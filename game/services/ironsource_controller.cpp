/*
 * Decides when ads are shown and turns the provider's callbacks into rewards, game state and
 * recorded events. Ordinary interstitials pass a gate, isShowIntertitial: a show closes it and
 * IntervalTimer opens it after ads_interval seconds. With spam_ads on, the timer also drives a
 * countdown banner, then pauses the game and forces a show, and the provider's callbacks set it
 * running again. For rewards, RewardWait polls isReward, which OnRewarded sets, and then runs the
 * request's action. StartMathTime begins a new interval and stops the object's other routines, so
 * its callers give up pending waits.
 */
#include "game/services/single_instance.hpp"
#include "game/services/ironsource_controller.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/device/device_services.hpp"
#include "engine/settings/settings_store.hpp"
#include "engine/util/log.hpp"
#include "game/services/firebase_controller.hpp"
#include "game/services/services_setup.hpp"
#include "game/services/time_show_ad.hpp"
#include "game/base/saved_progress.hpp"

#include <algorithm>

namespace trailshot {

namespace {

constexpr double kRewardPollSeconds = 0.02;
// Seconds between the end of the countdown and the forced show, spent with the game paused.
constexpr float kForcedShowDelay = 1.5f;
constexpr int kCountdownFrom = 5;
// Caps the growth of the retry delay, not the number of retries.
constexpr int kMaxRetrySteps = 6;
constexpr const char* kMediation = "ironSource";

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// Skips an empty reference, so callers need not test the banner's parts.
void SetShown(const engine::Ref<engine::Object>& o, bool shown) {
    if (o) o->SetActive(shown);
}

}  // namespace

std::string_view AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::RewardedVideo: return "rewarded_video";
        case AdFormat::Banner: return "banner";
    }
    return "?";
}

void IronsourceController::Awake() {
    // A duplicate stops here, so it neither registers for pauses nor replaces the provider's
    // listener.
    if (!BecomeSingleInstance(this, ins)) return;
    const std::filesystem::path dir = ServiceDataDir(GetWorld());
    if (!dir.empty()) {
        attribution = EventRecorder(dir / "attribution.jsonl");
        adEvents = EventRecorder(dir / "ad_events.jsonl");
    }
    // Registered ahead of the no_ads and provider exits below, so pauses arrive without an ad SDK
    // too; OnApplicationPause tests for both.
    if (auto* device = GetWorld().GetService<engine::DeviceServices>())
        // The listener outlives this object (the device may outlive the world): it asks first.
        device->lifecycle.OnPause([self = engine::Ref<IronsourceController>(this)](bool paused) {
            if (self) self->OnApplicationPause(paused);
        });
    if (no_ads) {
        engine::Log::Debug("ads: no_ads is set, no ad SDK");
        return;
    }
    if (!provider) {
        engine::Log::Debug("ads: no ad provider, no ads");
        return;
    }
    // Set before Init, so that a callback raised during initialisation already finds its listener.
    provider->SetListener(this);
    engine::Log::Debug("ads: client-side reward callbacks on; integration validated");
    // A missing key is only reported; Init is called all the same.
    if (appKey.empty()) engine::Log::Debug("ads: no application key configured");
    provider->Init(appKey);
    attribution.Record(GetWorld().GetTime().RealtimeSinceStartup(), "ad_revenue_module_started");
}

void IronsourceController::Start() {}

void IronsourceController::OnDestroy() {
    if (ins != this) return;
    ins = nullptr;
    // The provider was given a plain pointer to this object, so it has to be cleared before the
    // object is gone.
    if (provider) provider->SetListener(nullptr);
}

// The saved setting, separate from the no_ads member. It is read from the store at each call, so a
// change made during play counts from the next request; without a store it is false.
bool IronsourceController::NoAdsSaved() const {
    const engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>();
    return store && store->GetInt(saved::kNoAds.name, saved::kNoAds.defaultValue) != 0;
}

void IronsourceController::SetTimeScale(float scale, const char* why) {
    engine::Time& time = GetWorld().GetTime();
    // Only real changes reach the log in stats. Exact comparison is enough because the callers
    // here pass 0 or 1.
    if (time.TimeScale() == scale) return;
    time.SetTimeScale(scale);
    stats.timeScale.push_back({time.RealtimeSinceStartup(), scale, why});
}

void IronsourceController::RecordCountdown(const std::string& text) {
    stats.countdown.push_back({GetWorld().GetTime().RealtimeSinceStartup(), text});
}

// Both arrive during a run (an ad loaded, a video became available): kept off the heap.
void IronsourceController::SendAttribution(std::string_view name) {
    attribution.RecordText(GetWorld().GetTime().RealtimeSinceStartup(), name);
}

void IronsourceController::SendAdEvent(std::string_view action, AdFormat format) {
    // Three short pairs stay within RecordText's light path; more than four would send each event
    // through JSON values.
    adEvents.RecordText(GetWorld().GetTime().RealtimeSinceStartup(), action,
                        {{"ad_type", AdFormatName(format)}, {"ad_network", "house"}, {"instance", "0"}});
}

// --- Rewarded ---

void IronsourceController::ShowRewardedAd(engine::Action action) {
    ++stats.rewardedRequests;
    // With no_ads the request is granted at once, with no video and no use of the provider.
    if (no_ads) {
        Grant(action);
        return;
    }
    SendAttribution("af_rewarded_ad_eligible");
    // Without a video ready the action is dropped unrun, and a wait from an earlier request is
    // left alone.
    if (!IsRewardedAdLoaded()) return;
    // A grant left over from an earlier video would end the new wait at its first look and pay for
    // a video not yet watched.
    isReward = false;
    // Our rule: one wait per request. A newer request replaces an older wait, so a later
    // reward completes only its own request.
    if (rewardWait_) StopRoutine(rewardWait_);
    // The wait starts before the video, so a provider that reports failure from inside
    // ShowRewardedVideo finds rewardWait_ set and can end it.
    rewardWait_ = StartRoutine(RewardWait(std::move(action)));
    ++stats.rewardedShows;
    provider->ShowRewardedVideo();
}

// Takes the action by value, so it lives in the coroutine's frame for as long as the wait lasts.
engine::Routine IronsourceController::RewardWait(engine::Action action) {
    while (!isReward) co_await engine::WaitForSeconds(kRewardPollSeconds);
    // Cleared before the action runs: an action that asks for another video would otherwise stop
    // this very routine, and clearing afterwards would lose the new wait's handle.
    rewardWait_ = 0;
    Grant(action);
}

void IronsourceController::Grant(const engine::Action& action) {
    ++stats.rewardsGranted;
    action.Run();
}

// Covers the provider test as well; the show methods rely on that when they call the provider
// after a true answer.
bool IronsourceController::IsRewardedAdLoaded() const {
    return !no_ads && provider && provider->IsRewardedVideoAvailable();
}

void IronsourceController::LoadRewardedAd() {
    // The SDK loads rewarded videos by itself; the game only reports that it relies on one.
    ++stats.rewardedLoads;
    SendAttribution("af_rewarded_api_called");
}

// --- Interstitials ---

void IronsourceController::ShowInterstitial(bool) {
    ++stats.interstitialRequests;
    if (NoAdsSaved()) {
        ++stats.blockedByNoAds;
        return;
    }
    const bool ready = IsInterstitialLoaded();
    SendAttribution("af_inters_ad_eligible");
    engine::Log::Debug("Show Inter: {} , {}", TrueFalse(isShowIntertitial), TrueFalse(ready));
    // The gate is looked at before readiness, so a request that fails both counts as gateClosed,
    // not as notReady.
    if (!isShowIntertitial) {
        ++stats.gateClosed;
        return;
    }
    if (!ready) {
        ++stats.notReady;
        return;
    }
    ++stats.gateShown;
    // Closed as soon as a show is asked for, so another request before the next interval ends is
    // turned away.
    isShowIntertitial = false;
    ++stats.interstitialShows;
    // The flag is read but not cleared here: if the show fails, OnInterstitialShowFailed needs it
    // to know that the game was paused for this ad.
    if (forcedShow_) {
        ++stats.shownForced;
    } else {
        ++stats.shownAsked;
    }
    provider->ShowInterstitial();
    if (spam_ads && timeShowAd) timeShowAd->Hide();
    LoadInterstitial();
}

bool IronsourceController::IsInterstitialLoaded() const {
    return !no_ads && provider && provider->IsInterstitialReady();
}

void IronsourceController::LoadInterstitial() {
    if (no_ads || !provider) return;
    ++stats.interstitialLoads;
    provider->LoadInterstitial();
}

void IronsourceController::ShowAdAfterNSeconds(float seconds) { StartRoutine(DelayedShow(seconds)); }

engine::Routine IronsourceController::DelayedShow(float seconds) {
    // Real time, because the forced path sets the time scale to 0 before it starts this wait.
    co_await engine::WaitForSecondsRealtime(seconds);
    ShowInterstitial(false);
}

// --- The interval timer and forced mode ---

void IronsourceController::StartCount() {
    // Outside forced mode no timer starts; the request is remembered so that OnSpamAdsChanged can
    // start one later.
    if (!spam_ads) {
        countAsked_ = true;
        return;
    }
    // Shared with OnSpamAdsChanged: whichever comes first starts the first timer and the other
    // does nothing. Later timers come from StartMathTime.
    if (countBegin) return;
    countBegin = true;
    StartRoutine(IntervalTimer());
}

void IronsourceController::OnSpamAdsChanged() {
    // Our rule: the remote configuration usually arrives after the first home screen; forced
    // mode switched on then starts its first timer at once instead of a level later.
    if (spam_ads && countAsked_ && !countBegin) {
        countBegin = true;
        StartRoutine(IntervalTimer());
    }
}

void IronsourceController::StartMathTime() {
    StopAllRoutines();  // also any reward wait and a pending delayed show
    // The wait behind this handle has just been stopped, so a later request must not try to stop
    // it again.
    rewardWait_ = 0;
    // The forced show waiting in DelayedShow was stopped too; with the flag left on, the next
    // ordinary show would be counted as forced.
    forcedShow_ = false;
    StartRoutine(IntervalTimer());
}

engine::Routine IronsourceController::IntervalTimer() {
    const engine::Time& time = GetWorld().GetTime();
    const double start = time.RealtimeSinceStartup();
    for (;;) {
        // Worked out anew each frame from real time, so a paused game does not hold the timer up
        // and a new ads_interval applies in mid-count: 30 with 12.5 s gone leaves 17.5.
        const double left = ads_interval - (time.RealtimeSinceStartup() - start);
        // An interval of 0, which a missing configuration key gives, ends the loop on its first
        // pass and opens the gate at once.
        if (left <= 0) break;
        if (spam_ads) {
            timeWaitAds = static_cast<float>(left);
            const int whole = static_cast<int>(left);
            // An interval of 5 s or less starts inside the countdown: no banner, no pause.
            if (whole == kCountdownFrom && ads_interval > kCountdownFrom) {
                // The whole part is 5 from just under 6 s left down to 5 s, which spans many
                // frames; the IsShowing test keeps a visible banner from being shown again in
                // each.
                if (timeShowAd && !timeShowAd->IsShowing()) timeShowAd->Show("Ad in 5");
            } else if (left <= kCountdownFrom && timeShowAd) {
                // Adding 1 to the whole part rounds up for display: 4.3 s left reads "Ad in 5" and
                // 0.6 s reads "Ad in 1".
                timeShowAd->SetText("Ad in " + std::to_string(whole + 1));
            }
        }
        co_await engine::NextFrame();
    }
    isShowIntertitial = true;
    timeWaitAds = 0;
    // A show is forced only after a visible countdown. With no banner up the gate just opens, and
    // the next request may use it.
    if (spam_ads && timeShowAd && timeShowAd->IsShowing()) ShowForcedTimeUp();
}

// Uses timeShowAd without a test; the caller has to make sure that it is set.
void IronsourceController::ShowForcedTimeUp() {
    timeShowAd->SetText("Ad in 0");
    SetShown(timeShowAd->loadingAd, true);
    timeShowAd->ShowExit();
    forcedShow_ = true;
    // OnInterstitialShowFailed sets the scale back to 1, as does OnInterstitialShowSucceeded while
    // spam_ads is on.
    SetTimeScale(0, "forced interstitial");
    ShowAdAfterNSeconds(kForcedShowDelay);
}

// --- Return to the app ---

void IronsourceController::OnApplicationPause(bool paused) {
    if (!no_ads && provider) provider->OnApplicationPause(paused);
    // Only a return with an unused grant, left by a rewarded video, leads to an interstitial;
    // other returns show nothing.
    if (!paused && isReward) ShowInterstitialOpenApp(false);
}

void IronsourceController::ShowInterstitialOpenApp(bool) {
    if (NoAdsSaved() || !resume_ads) return;
    SendAttribution("af_inters_ad_eligible");
    if (!IsInterstitialLoaded()) return;
    // This show does not ask the gate but does close it, so an ordinary interstitial cannot follow
    // before an interval has ended.
    isShowIntertitial = false;
    ++stats.interstitialShows;
    ++stats.shownOnReturn;
    provider->ShowInterstitial();
    LoadInterstitial();
    // Our rule: one return interstitial per granted reward. The grant is used up here, so
    // coming back from this interstitial (or any later return) shows no other.
    isReward = false;
}

// --- Banner ---

void IronsourceController::ShowBanner() {
    if (!provider) return;
    // Notes what was asked of the provider; whether a banner has arrived is kept apart, in
    // bannerLoaded.
    stats.bannerShown = true;
    provider->DisplayBanner();
}

void IronsourceController::HideBanner() {
    if (!provider) return;
    stats.bannerShown = false;
    provider->HideBanner();
}

// --- SDK events ---

void IronsourceController::OnInitCompleted() {
    engine::Log::Debug("ads: SDK initialisation completed");
    provider->LoadBanner();
    // With the saved setting on, the banner is still loaded but not displayed.
    if (!NoAdsSaved()) ShowBanner();
    LoadInterstitial();
    LoadRewardedAd();
}

void IronsourceController::OnImpression(const ImpressionData& data) {
    nlohmann::ordered_json params;
    params["ad_platform"] = kMediation;
    params["ad_source"] = data.adNetwork;
    params["ad_unit_name"] = data.instanceId;
    params["ad_format"] = data.adUnit;
    params["currency"] = "USD";
    params["value"] = data.revenue;
    if (FirebaseController::ins) FirebaseController::ins->LogEventWithParameters("ad_impression", params);
    // The same revenue under the attribution record's own keys, written even when there is no
    // analytics logger.
    nlohmann::ordered_json revenue;
    revenue["network"] = data.adNetwork;
    revenue["mediation"] = kMediation;
    revenue["revenue"] = data.revenue;
    revenue["currency"] = "USD";
    attribution.Record(GetWorld().GetTime().RealtimeSinceStartup(), "ad_revenue", std::move(revenue));
}

void IronsourceController::OnInterstitialReady() {
    // LoadRewardedAd only counts and reports, so this extra call on the first ready interstitial
    // asks the provider for nothing.
    if (isFirstLoad) {
        isFirstLoad = false;
        LoadRewardedAd();
    }
    SendAttribution("af_inters_api_called");
    SendAdEvent("loaded", AdFormat::Interstitial);
}

void IronsourceController::OnInterstitialLoadFailed(const std::string& error) {
    ++stats.loadFailures;
    const int k = ++interstitialRetryAttempt;
    // Grows by 2 s per failure up to the cap: 2 s after the first, 6 s after the third, 12 s from
    // the sixth on.
    const double delay = 2.0 * std::min(k, kMaxRetrySteps);
    stats.retryDelays.push_back(delay);
    engine::Log::Debug("ads: interstitial failed to load ({}), retry in {} s", error, delay);
    // LoadInterstitial tests no_ads and the provider again when the delay is over, so a change in
    // the meantime is respected.
    Invoke("LoadInterstitial", static_cast<float>(delay), [this] { LoadInterstitial(); });
}

void IronsourceController::OnInterstitialShowFailed(const std::string& error) {
    ++stats.interstitialShowFailures;
    engine::Log::Debug("ads: interstitial failed to show: {}", error);
    SendAdEvent("failed_to_show", AdFormat::Interstitial);
    LoadInterstitial();
    if (forcedShow_) {
        // Our rule: a forced show that fails must not leave the game paused. It ends as the
        // countdown banner's exit does: banner away, game running, the next interval started.
        forcedShow_ = false;
        if (timeShowAd) {
            timeShowAd->Hide();
            SetShown(timeShowAd->loadingAd, false);
            SetShown(timeShowAd->exitBtn, false);
        }
        // StartMathTime leaves the time scale alone, so the game has to be set running here.
        SetTimeScale(1, "forced interstitial failed");
        StartMathTime();
    }
}

void IronsourceController::OnInterstitialOpened() { engine::Log::Debug("ads: interstitial opened"); }

void IronsourceController::OnInterstitialShowSucceeded() {
    // Ends the pause of a forced show once the ad is up. For an ordinary show the scale is
    // normally 1 already, and SetTimeScale then records nothing.
    if (spam_ads) {
        if (timeShowAd) SetShown(timeShowAd->loadingAd, false);
        SetTimeScale(1, "interstitial shown");
    }
    // The forced show has done its part; a later ad that fails must not be treated as one that
    // paused the game.
    forcedShow_ = false;
    SendAttribution("af_inters_displayed");
    SendAdEvent("shown", AdFormat::Interstitial);
}

void IronsourceController::OnInterstitialClicked() { SendAdEvent("clicked", AdFormat::Interstitial); }

void IronsourceController::OnInterstitialClosed() {
    LoadInterstitial();
    // The next interval counts from the closing of the ad, so time spent watching it does not
    // shorten the wait.
    StartMathTime();
}

void IronsourceController::OnRewardedOpened() {
    engine::Log::Debug("ads: rewarded video opened");
    SendAttribution("af_rewarded_ad_displayed");
    SendAdEvent("shown", AdFormat::RewardedVideo);
}

void IronsourceController::OnRewarded() {
    SetTimeScale(1, "reward");
    // Only raises the flag: the action runs from RewardWait at its next look, not inside the
    // provider's callback.
    isReward = true;
    engine::Log::Debug("Rewarded ad received reward");
    SendAdEvent("reward_received", AdFormat::RewardedVideo);
}

void IronsourceController::OnRewardedClosed() {
    LoadRewardedAd();
    // Our rule: an ad closed without its reward ends its wait, so a later reward cannot run
    // this request's action.
    if (!isReward && rewardWait_) {
        StopRoutine(rewardWait_);
        rewardWait_ = 0;
        ++stats.rewardsDropped;
    }
}

void IronsourceController::OnRewardedShowFailed(const std::string& error) {
    LoadRewardedAd();
    engine::Log::Debug("ads: rewarded video failed to show: {}", error);
    SendAdEvent("failed_to_show", AdFormat::RewardedVideo);
    // No look at isReward is needed: ShowRewardedAd cleared it for this request, and a video that
    // did not open grants nothing.
    if (rewardWait_) {
        StopRoutine(rewardWait_);
        rewardWait_ = 0;
        ++stats.rewardsDropped;
    }
}

void IronsourceController::OnRewardedClicked() { SendAdEvent("clicked", AdFormat::RewardedVideo); }

void IronsourceController::OnBannerLoaded() {
    engine::Log::Debug("Banner ad loaded");
    stats.bannerLoaded = true;
    SendAdEvent("loaded", AdFormat::Banner);
}

void IronsourceController::OnBannerLoadFailed(const std::string& error) {
    engine::Log::Debug("Banner ad failed to load with error code: {}", error);
}

void IronsourceController::OnBannerClicked() {
    engine::Log::Debug("Banner ad clicked");
    SendAdEvent("clicked", AdFormat::Banner);
}

void SendAttributionEvent(std::string_view name) {
    // With no live controller the event is dropped, neither queued nor counted.
    if (IronsourceController* ads = IronsourceController::ins) ads->SendAttribution(name);
}

// --- Report ---

nlohmann::json IronsourceController::Report() const {
    nlohmann::json timeScale = nlohmann::json::array();
    for (const auto& c : stats.timeScale) timeScale.push_back({{"time", c.time}, {"scale", c.scale}, {"why", c.why}});
    nlohmann::json countdown = nlohmann::json::array();
    for (const auto& c : stats.countdown) countdown.push_back({{"time", c.time}, {"text", c.text}});
    nlohmann::json adEventList = nlohmann::json::array();
    // Recent() holds at most the last 256 events, so this list can be shorter than the totals kept
    // in stats suggest.
    for (const RecordedEvent& e : adEvents.Recent())
        adEventList.push_back({{"time", e.time}, {"action", e.name}, {"ad_type", e.params.value("ad_type", "")}});
    // In "interstitials", gate_open, gate_closed, not_ready and no_ads_setting add up to the
    // interstitial requests, since ShowInterstitial ends in exactly one of them. asked and forced
    // split gate_open, and on_return comes on top: 3 asked, 1 forced and 2 on return make 6
    // interstitial shows.
    return {
        {"no_ads", no_ads},
        {"no_ads_saved", NoAdsSaved()},
        {"spam_ads", spam_ads},
        {"resume_ads", resume_ads},
        {"ads_interval", ads_interval},
        {"requests",
         {{"interstitial", stats.interstitialRequests},
          {"rewarded", stats.rewardedRequests},
          {"interstitial_loads", stats.interstitialLoads},
          {"rewarded_loads", stats.rewardedLoads}}},
        {"shows",
         {{"interstitial", stats.interstitialShows},
          {"rewarded", stats.rewardedShows},
          {"interstitial_failed", stats.interstitialShowFailures}}},
        {"rewards_granted", stats.rewardsGranted},
        {"rewards_dropped", stats.rewardsDropped},
        {"interstitials",
         {{"gate_open", stats.gateShown},
          {"gate_closed", stats.gateClosed},
          {"not_ready", stats.notReady},
          {"no_ads_setting", stats.blockedByNoAds},
          {"asked", stats.shownAsked},
          {"forced", stats.shownForced},
          {"on_return", stats.shownOnReturn}}},
        {"gate", isShowIntertitial},
        {"time_wait", timeWaitAds},
        {"load_failures", stats.loadFailures},
        {"retry_delays", stats.retryDelays},
        {"banner", {{"loaded", stats.bannerLoaded}, {"shown", stats.bannerShown}}},
        {"time_scale", timeScale},
        {"countdown", countdown},
        {"attribution", attribution.Names()},
        {"ad_events", adEventList},
    };
}

}  // namespace trailshot
