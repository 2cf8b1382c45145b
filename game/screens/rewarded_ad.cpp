#include "game/screens/rewarded_ad.hpp"

namespace trailshot {

void ShowRewardedAd(std::function<void()> reward) {
    if (reward) reward();
}

}  // namespace trailshot
