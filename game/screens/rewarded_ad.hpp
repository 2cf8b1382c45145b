#pragma once
// The finish's way to a rewarded ad: the reward runs only after a granted reward. Until the ad
// controller is in the scene, the reward is granted at once (a stand-in behind the same call).

#include <functional>

namespace trailshot {

void ShowRewardedAd(std::function<void()> reward);

}  // namespace trailshot
