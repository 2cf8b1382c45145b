#pragma once
// The desktop's ad SDK: the game's own house advertisements. Loads take a short real-time delay
// and fill or fail as the settings say; shows open the full-screen ad card; the banner is a thin
// strip at the bottom of the screen. Every answer reaches the listener in a later frame, on the
// main loop, as an SDK's callbacks would.

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/util/random.hpp"
#include "game/services/ad_provider.hpp"
#include "game/services/services_setup.hpp"

#include <functional>
#include <string>
#include <vector>

namespace trailshot {

class AdCard;

class LocalAdProvider : public engine::ComponentOf<LocalAdProvider, AdProvider> {
public:
    LocalAdSettings settings;
    engine::Ref<AdCard> card;
    engine::Ref<engine::Object> banner;  // the strip at the bottom

    void Init(const std::string& appKey) override;
    void LoadBanner() override;
    void DisplayBanner() override;
    void HideBanner() override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return interstitial_ == Slot::Ready; }
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() const override { return rewarded_ == Slot::Ready; }
    void ShowRewardedVideo() override;
    void OnApplicationPause(bool paused) override;

    // From the card.
    void CardWatched(AdCard& card);
    void CardClosed(AdCard& card);
    void CardClicked(AdCard& card);
    // The banner strip's button.
    void BannerClicked();

    bool BannerVisible() const { return banner && banner->ActiveSelf(); }
    bool CardOpen() const;
    int Pauses() const { return pauses_; }

    void Update() override;

private:
    enum class Slot { Empty, Loading, Ready };
    using Delivery = std::function<void(AdListener&)>;

    void Post(Delivery delivery);
    bool Fills();
    engine::Routine LoadInterstitialAfter();
    engine::Routine LoadRewardedAfter();
    engine::Routine LoadBannerAfter();
    void Impression(AdFormat format);

    bool initialized_ = false;
    Slot interstitial_ = Slot::Empty;
    Slot rewarded_ = Slot::Empty;
    bool bannerLoaded_ = false;
    bool bannerWanted_ = false;
    int interstitialLoadsFailed_ = 0;
    int pauses_ = 0;
    engine::Random random_{0x0ad5'0000'0000'0001ull};
    std::vector<Delivery> pending_, delivering_;
};

}  // namespace trailshot
