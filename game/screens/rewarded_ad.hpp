#pragma once
// The finish screens' way to a rewarded ad: through the ad controller, whose reward runs only
// after a granted reward. A world without the ad service (tools, bare test scenes) grants at once.

#include <functional>

namespace trailshot {

void ShowRewardedAd(std::function<void()> reward);

}  // namespace trailshot
