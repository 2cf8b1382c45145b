/*
 * Wraps a plain callable as an engine action for the ad controller; an empty one returns early,
 * since calling an empty std::function throws.
 */
#include "game/screens/rewarded_ad.hpp"

#include "engine/core/action.hpp"
#include "game/services/ironsource_controller.hpp"

namespace trailshot {

void ShowRewardedAd(std::function<void()> reward) {
    if (!reward) return;
    if (IronsourceController* ads = IronsourceController::ins) {
        ads->ShowRewardedAd(engine::Action::Lambda(std::move(reward)));
        return;
    }
    reward();
}

}  // namespace trailshot
