/*
 * Imitates an ad SDK with one slot per full-screen format, which goes from Empty through Loading
 * to Ready and back to Empty when shown. Load routines wait out the configured time and fill the
 * slot, a show opens the shared card, and the card calls back when it is watched, clicked or
 * closed. The caller must request each interstitial, while the rewarded slot refills itself after
 * its card closes. Results are queued as closures that Update runs in order, so a slot may already
 * have changed when the listener hears of it.
 */
#include "game/services/local_ad_provider.hpp"

#include "engine/core/world.hpp"
#include "engine/util/log.hpp"
#include "game/services/ad_card.hpp"

namespace trailshot {

namespace {
constexpr const char* kNetwork = "house";
constexpr const char* kInstance = "trailshot-house";
}  // namespace

void LocalAdProvider::Post(Delivery delivery) { pending_.push_back(std::move(delivery)); }

void LocalAdProvider::Update() {
    // Answers posted during this delivery wait for the next frame.
    delivering_.swap(pending_);
    // A listener may call back into this class and post again. The separate vector keeps that push
    // from invalidating the loop. With no listener set, the frame's deliveries are dropped,
    // including the one that completes Init.
    for (Delivery& d : delivering_)
        if (AdListener* listener = Listener()) d(*listener);
    delivering_.clear();
}

bool LocalAdProvider::Fills() { return settings.fill >= 1.0 || random_.Value() < settings.fill; }

bool LocalAdProvider::CardOpen() const { return card && card->IsOpen(); }

void LocalAdProvider::Init(const std::string& appKey) {
    engine::Log::Debug("ads: house ads started{}", appKey.empty() ? "" : " for application " + appKey);
    initialized_ = true;
    // The start completes in a later frame (this object may not be live yet while the controller
    // wakes); from then on the SDK keeps a rewarded video loaded by itself.
    Post([this](AdListener& l) {
        // Marked before the routine starts and before the listener is told, so the listener finds
        // the rewarded video on its way but not yet available.
        rewarded_ = Slot::Loading;
        StartRoutine(LoadRewardedAfter());
        l.OnInitCompleted();
    });
}

// --- Interstitial ---

void LocalAdProvider::LoadInterstitial() {
    // A refused request gets no answer at all, neither ready nor failed. The check also keeps two
    // load routines from running for the one slot.
    if (!initialized_ || interstitial_ != Slot::Empty) return;  // one in the slot or on its way
    interstitial_ = Slot::Loading;
    StartRoutine(LoadInterstitialAfter());
}

engine::Routine LocalAdProvider::LoadInterstitialAfter() {
    co_await engine::WaitForSecondsRealtime(settings.loadSeconds);
    // The first interstitialLoadFailures loads fail whatever the fill is: with 2, the counter
    // reads 0 and 1 for the failing loads, and the third load depends on Fills.
    const bool forcedFailure = interstitialLoadsFailed_ < settings.interstitialLoadFailures;
    if (forcedFailure || !Fills()) {
        ++interstitialLoadsFailed_;
        // The slot is emptied before the failure is delivered, so a retry made from the listener
        // passes the check in LoadInterstitial.
        interstitial_ = Slot::Empty;
        Post([](AdListener& l) { l.OnInterstitialLoadFailed("no fill"); });
        co_return;
    }
    interstitial_ = Slot::Ready;
    Post([](AdListener& l) { l.OnInterstitialReady(); });
}

void LocalAdProvider::ShowInterstitial() {
    if (interstitial_ != Slot::Ready || CardOpen() || settings.showFails || !card) {
        Post([](AdListener& l) { l.OnInterstitialShowFailed("no interstitial to show"); });
        // A forced failure uses up the interstitial, which makes room for a new load. A refusal
        // for another reason, such as a card already open, leaves the slot as it was.
        if (settings.showFails) interstitial_ = Slot::Empty;
        return;
    }
    // Emptied as the card opens, not when it closes, so the next interstitial can load while this
    // one is on screen.
    interstitial_ = Slot::Empty;
    card->Open(AdFormat::Interstitial, settings.interstitialSeconds, settings.choice, settings.closeAfterSeconds);
    Post([](AdListener& l) { l.OnInterstitialOpened(); });
    Post([](AdListener& l) { l.OnInterstitialShowSucceeded(); });
    Impression(AdFormat::Interstitial);
}

// --- Rewarded ---

engine::Routine LocalAdProvider::LoadRewardedAfter() {
    co_await engine::WaitForSecondsRealtime(settings.loadSeconds);
    // An unfilled rewarded video is asked for again after another load time.
    while (!Fills()) co_await engine::WaitForSecondsRealtime(settings.loadSeconds);
    rewarded_ = Slot::Ready;
}

void LocalAdProvider::ShowRewardedVideo() {
    if (rewarded_ != Slot::Ready || CardOpen() || settings.showFails || !card) {
        // The slot is left alone even when showFails is set, so a Ready video stays available
        // after the failed show.
        Post([](AdListener& l) { l.OnRewardedShowFailed("no rewarded video to show"); });
        return;
    }
    rewarded_ = Slot::Empty;
    card->Open(AdFormat::RewardedVideo, settings.rewardedSeconds, settings.choice, settings.closeAfterSeconds);
    Post([](AdListener& l) { l.OnRewardedOpened(); });
    Impression(AdFormat::RewardedVideo);
}

// --- Card ---

void LocalAdProvider::CardWatched(AdCard& c) {
    // The reward is queued when the card reports it watched. As the queue keeps its order, a
    // reward posted before the close also reaches the listener before it, even within one frame. A
    // watched interstitial posts nothing.
    if (c.Format() == AdFormat::RewardedVideo) Post([](AdListener& l) { l.OnRewarded(); });
}

void LocalAdProvider::CardClosed(AdCard& c) {
    if (c.Format() == AdFormat::RewardedVideo) {
        Post([](AdListener& l) { l.OnRewardedClosed(); });
        // This is the only refill after a show. Starting it at the close means no second rewarded
        // video loads while the first is on screen.
        rewarded_ = Slot::Loading;
        StartRoutine(LoadRewardedAfter());
    } else {
        Post([](AdListener& l) { l.OnInterstitialClosed(); });
    }
}

void LocalAdProvider::CardClicked(AdCard& c) {
    engine::Log::Debug("ads: the house ad was clicked");
    if (c.Format() == AdFormat::RewardedVideo) {
        Post([](AdListener& l) { l.OnRewardedClicked(); });
    } else {
        Post([](AdListener& l) { l.OnInterstitialClicked(); });
    }
}

void LocalAdProvider::Impression(AdFormat format) {
    ImpressionData data{kNetwork, kInstance, std::string(AdFormatName(format)), settings.revenue};
    // The data is captured by copy because the closure runs after this function has returned.
    Post([data](AdListener& l) { l.OnImpression(data); });
}

// --- Banner ---

void LocalAdProvider::LoadBanner() {
    if (!initialized_) return;
    StartRoutine(LoadBannerAfter());
}

engine::Routine LocalAdProvider::LoadBannerAfter() {
    co_await engine::WaitForSecondsRealtime(settings.loadSeconds);
    if (settings.bannerFails) {
        Post([](AdListener& l) { l.OnBannerLoadFailed("no fill"); });
        co_return;
    }
    bannerLoaded_ = true;
    // Applies the latest wish: DisplayBanner called during the load only sets bannerWanted_, and
    // the strip appears here. A HideBanner in the meantime keeps it hidden.
    if (banner) banner->SetActive(bannerWanted_);
    Post([](AdListener& l) { l.OnBannerLoaded(); });
}

void LocalAdProvider::DisplayBanner() {
    bannerWanted_ = true;
    if (bannerLoaded_ && banner) banner->SetActive(true);
}

void LocalAdProvider::HideBanner() {
    bannerWanted_ = false;
    if (banner) banner->SetActive(false);
}

void LocalAdProvider::BannerClicked() { Post([](AdListener& l) { l.OnBannerClicked(); }); }

void LocalAdProvider::OnApplicationPause(bool paused) {
    if (paused) ++pauses_;
}

}  // namespace trailshot
