#pragma once
// The seam between the ad policy and whatever serves the advertisements: on a phone the ad
// mediation SDK, on the desktop the game's own house ads (LocalAdProvider). The policy
// (IronsourceController) speaks only to this interface and hears back through AdListener, always
// on the main loop and never from inside one of its own calls (answers come in a later frame).

#include "engine/core/component.hpp"

#include <string>

namespace trailshot {

enum class AdFormat { Interstitial, RewardedVideo, Banner };
std::string_view AdFormatName(AdFormat format);  // "interstitial", "rewarded_video", "banner"

// What an impression with revenue reports.
struct ImpressionData {
    std::string adNetwork;   // the network that served the ad
    std::string instanceId;  // the ad instance
    std::string adUnit;      // the format's name
    double revenue = 0;      // in US dollars
};

// What an ad SDK tells the policy. Every handler runs on the main loop.
class AdListener {
public:
    virtual ~AdListener() = default;
    virtual void OnInitCompleted() {}
    virtual void OnImpression(const ImpressionData&) {}

    virtual void OnInterstitialReady() {}
    virtual void OnInterstitialLoadFailed(const std::string& error) {}
    virtual void OnInterstitialShowFailed(const std::string& error) {}
    virtual void OnInterstitialOpened() {}
    virtual void OnInterstitialShowSucceeded() {}
    virtual void OnInterstitialClicked() {}
    virtual void OnInterstitialClosed() {}

    virtual void OnRewardedOpened() {}
    virtual void OnRewarded() {}
    virtual void OnRewardedClosed() {}
    virtual void OnRewardedShowFailed(const std::string& error) {}
    virtual void OnRewardedClicked() {}

    virtual void OnBannerLoaded() {}
    virtual void OnBannerLoadFailed(const std::string& error) {}
    virtual void OnBannerClicked() {}
};

// The ad SDK's operations the policy uses. A component, so it lives with the persistent ad
// objects and can keep its own timers.
class AdProvider : public engine::Component {
public:
    void SetListener(AdListener* listener) { listener_ = listener; }

    // Starts the SDK with the application key; OnInitCompleted follows.
    virtual void Init(const std::string& appKey) = 0;
    virtual void LoadBanner() = 0;  // standard size, bottom of the screen
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual void OnApplicationPause(bool paused) = 0;

protected:
    AdListener* Listener() const { return listener_; }

private:
    AdListener* listener_ = nullptr;  // the policy sets it again in every copy that runs
};

}  // namespace trailshot
