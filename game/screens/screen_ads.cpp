/*
 * Forwards both calls to the ad controller when one exists; without it, the reward runs at once
 * and the count request does nothing.
 */
#include "game/screens/screen_ads.hpp"

#include "game/services/ironsource_controller.hpp"

namespace trailshot {

void ShowRewardedAdOrGrant(engine::Action reward) {
    if (IronsourceController* ads = IronsourceController::ins) {
        ads->ShowRewardedAd(std::move(reward));
        return;
    }
    reward.Run();
}

void StartAdCount() {
    if (IronsourceController* ads = IronsourceController::ins) ads->StartCount();
}

}  // namespace trailshot
